#include <string>
#include <vector>

#include "platform/ui/ui_fixture.h"

namespace engine {
namespace {

using DestroyedElementsTest = testing::UiTest;

// Names of the objects whose graphics the draw list holds.
std::vector<std::string> Drawn() {
    std::vector<std::string> out;
    for (const UiCanvasDraw& layer : CanvasSystem::current().BuildDrawList()) {
        for (const UiDrawItem& item : layer.items)
            out.push_back(item.graphic->name());
    }
    return out;
}

// A popup destroyed this frame lives in the tree until the frame ends; for the UI it is gone at
// once, even the part of it that sorts on a layer of its own, and a part moved out from under
// it before the end lives on.
TEST_F(DestroyedElementsTest, WhatIsMarkedForDestructionIsNeitherDrawnNorHitNorListed) {
    GameObject& canvas = MakeCanvas("Canvas");
    int clicks = 0;
    MakeButton("Under", canvas, {0, 0, 400, 400}, &clicks);
    GameObject& popup = MakeBox("Popup", canvas, {0, 0, 1080, 1920});
    GameObject& layer = MakeBox("Layer", popup, {0, 0, 1080, 1920});
    Canvas& own = layer.AddComponent<Canvas>();
    own.SetOverrideSorting(true);
    own.SetSortingOrder(5);
    MakeButton("PopupButton", layer, {0, 0, 400, 400}, &clicks);
    GameObject& kept = MakeImage("Kept", popup, {600, 0, 100, 100});
    Step();
    ASSERT_EQ(HitAt({200, 200}), "PopupButton");

    Destroy(popup);
    kept.transform().SetParent(&canvas.transform());
    EXPECT_TRUE(layer.isDestroyRequested()) << "below a destroyed object";
    EXPECT_FALSE(kept.isDestroyRequested()) << "moved out from under it";
    EXPECT_EQ(HitAt({200, 200}), "Under");
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Under", "Kept"}));
    EXPECT_EQ(EventSystem::InteractableControlNames(), std::vector<std::string>{"Under"});
    EXPECT_FALSE(EventSystem::FindControl("PopupButton"));

    Ref<GameObject> keptRef(&kept);
    Step();
    EXPECT_TRUE(keptRef) << "survives the frame's end";
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Under", "Kept"}));
}

}  // namespace
}  // namespace engine
