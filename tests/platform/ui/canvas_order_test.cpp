// Canvases of equal sorting order draw in hierarchy order: parents before their children,
// siblings in sibling order, whatever their depths.
#include <string>
#include <vector>

#include "ui_fixture.h"

namespace engine {
namespace {

using CanvasHierarchyOrderTest = testing::UiTest;

TEST_F(CanvasHierarchyOrderTest, EqualOrdersDrawInHierarchyOrder) {
    GameObject& first = MakeCanvas("First");
    GameObject& second = MakeCanvas("Second");
    auto layer = [](const std::string& name, GameObject& parent) -> GameObject& {
        auto& go = GameObject::CreateWith<RectTransform>(name, &parent.transform());
        go.AddComponent<Canvas>().SetOverrideSorting(true);
        return go;
    };
    GameObject& holder = GameObject::CreateWith<RectTransform>("Holder", &first.transform());
    GameObject& deep = layer("Deep", holder);  // two levels below the first root
    GameObject& near = layer("Near", first);   // one level, after Holder
    GameObject& inSecond = layer("InSecond", second);
    auto names = [] {
        std::vector<std::string> out;
        for (Canvas* c : CanvasSystem::current().SortedCanvases())
            out.push_back(c->gameObject().name());
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"First", "Deep", "Near", "Second", "InSecond"}));

    near.transform().SetSiblingIndex(0);  // now before Holder, so before Deep
    EXPECT_EQ(names(), (std::vector<std::string>{"First", "Near", "Deep", "Second", "InSecond"}));

    deep.GetComponent<Canvas>()->SetSortingOrder(-1);  // below every other
    inSecond.GetComponent<Canvas>()->SetSortingOrder(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"Deep", "First", "Near", "Second", "InSecond"}));
    EXPECT_EQ(inSecond.GetComponent<Canvas>()->renderOrder(), 4);
}

}  // namespace
}  // namespace engine
