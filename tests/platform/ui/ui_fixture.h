// A world with a portrait 1080 x 1920 screen and helpers to lay out UI in pixels.
#pragma once

#include <string>

#include "platform/ui/ui.h"
#include "support/test_world.h"

namespace engine::testing {

class UiTest : public TestWorld {
  protected:
    void SetUp() override { Screen::SetResolution(1080, 1920); }
    void TearDown() override {
        TestWorld::TearDown();
        Screen::SetResolution(1080, 1920);  // the screen outlives the runtime
    }

    static RectTransform& Rt(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }

    GameObject& MakeCanvas(std::string name, int32_t sortingOrder = 0) {
        auto& go = GameObject::CreateWith<RectTransform>(std::move(name));
        go.AddComponent<Canvas>().SetSortingOrder(sortingOrder);
        go.AddComponent<CanvasScaler>();
        return go;
    }

    // An element anchored at its parent's lower-left corner, placed by its own lower-left
    // corner: with a 1080 x 1920 screen these are pixels.
    GameObject& MakeBox(std::string name, GameObject& parent, Rect r) {
        auto& go = GameObject::CreateWith<RectTransform>(std::move(name), &parent.transform());
        RectTransform& rt = Rt(go);
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetSizeDelta({r.width, r.height});
        rt.SetAnchoredPosition({r.x, r.y});
        return go;
    }

    GameObject& MakeImage(std::string name, GameObject& parent, Rect r) {
        auto& go = MakeBox(std::move(name), parent, r);
        go.AddComponent<Image>();
        return go;
    }

    // A button with an image, counting its clicks.
    Button& MakeButton(std::string name, GameObject& parent, Rect r, int* clicks) {
        auto& go = MakeImage(std::move(name), parent, r);
        auto& button = go.AddComponent<Button>();
        button.onClick().AddListener([clicks] { ++*clicks; });
        return button;
    }

    std::string HitAt(Vector2 p) {
        const UiRaycastHit hit = CanvasSystem::current().Raycast(p);
        return hit ? hit.gameObject->name() : "";
    }
};

inline void ExpectRectNear(const Rect& actual, const Rect& expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

}  // namespace engine::testing
