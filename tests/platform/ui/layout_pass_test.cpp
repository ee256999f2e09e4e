// The layout pass keeps its results while nothing it reads has changed: these cases change
// one thing between passes and check that the element's local position (read through its
// world position, which no pass of its own recomputes) comes out as a fresh layout would.
#include <functional>
#include <string>
#include <vector>

#include "platform/tween/tween.h"
#include "platform/ui/ui_fixture.h"

namespace engine {
namespace {

using testing::UiTest;

class LayoutPassTest : public UiTest {
  public:
    // Canvas (1080 x 1920, reference 1080 x 1920) > Panel (the canvas inset by 340 x 760 on
    // each side: 400 x 400 at the centre) > Box (100 x 100 hanging from the panel's top-right
    // corner by its own), and Other (300 x 300 at the lower-left corner). Box's pivot starts
    // at (740, 1160) in pixels.
    void Build() {
        canvas_ = &MakeCanvas("Canvas");
        panel_ = &GameObject::CreateWith<RectTransform>("Panel", &canvas_->transform());
        Rt(*panel_).SetAnchors({0, 0}, {1, 1});
        Rt(*panel_).SetSizeDelta({-680, -1520});
        box_ = &GameObject::CreateWith<RectTransform>("Box", &panel_->transform());
        RectTransform& box = Rt(*box_);
        box.SetAnchors({1, 1}, {1, 1});
        box.SetPivot({1, 1});
        box.SetSizeDelta({100, 100});
        box.SetAnchoredPosition({0, 0});
        other_ = &MakeBox("Other", *canvas_, {0, 0, 300, 300});
    }

    static void Pass() { CanvasSystem::current().ForceUpdateCanvases(); }

    GameObject* canvas_ = nullptr;
    GameObject* panel_ = nullptr;
    GameObject* box_ = nullptr;
    GameObject* other_ = nullptr;
};

TEST_F(LayoutPassTest, ElementFollowsEveryChangeBetweenPasses) {
    using Step = std::function<void(LayoutPassTest&)>;
    struct Case {
        std::string name;
        std::vector<Step> steps;  // a pass after each
        Vector2 box;              // Box's pivot in pixels after the last pass
    };
    // The panel grows to 400 x 880 around (540, 1200).
    const Step tallScreen = [](LayoutPassTest&) { Screen::SetResolution(1080, 2400); };
    const Case cases[] = {
        {"nothing changes", {[](LayoutPassTest&) {}}, {740, 1160}},
        {"screen size", {tallScreen}, {740, 1640}},
        // Fit by height: factor 1.25, the canvas 864 x 1920 units, the panel 184 x 400.
        {"scaler match",
         {tallScreen,
          [](LayoutPassTest& t) {
              t.canvas_->GetComponent<CanvasScaler>()->SetMatchWidthOrHeight(1);
          }},
         {655, 1450}},
        // Skipped by the passes while inactive: placed for the new screen once active.
        {"object activated",
         {[](LayoutPassTest& t) { t.box_->SetActive(false); }, tallScreen,
          [](LayoutPassTest& t) { t.box_->SetActive(true); }},
         {740, 1640}},
        {"canvas enabled",
         {[](LayoutPassTest& t) { t.panel_->AddComponent<Canvas>().SetEnabled(false); }, tallScreen,
          [](LayoutPassTest& t) { t.panel_->GetComponent<Canvas>()->SetEnabled(true); }},
         {740, 1640}},
        {"moved to another parent",
         {[](LayoutPassTest& t) { t.box_->transform().SetParent(&t.other_->transform(), false); }},
         {300, 300}},
        // A direct write (as a tween of the local position makes) becomes the anchored
        // position at the next pass, so a later resize of the parent keeps the offset.
        {"local position written, then the parent resized",
         {[](LayoutPassTest& t) {
              Transform& box = t.box_->transform();
              box.SetLocalPosition(box.localPosition() + Vector3(10, 20, 0));
          },
          [](LayoutPassTest& t) {
              Rt(*t.panel_).SetSizeDelta({-480, -1320});
          }},
         {850, 1280}},
        {"parent resized by a tween",
         {[](LayoutPassTest& t) {
             Tween::To([&t] { return Rt(*t.panel_).sizeDelta().x; },
                       [&t](float x) {
                           Rt(*t.panel_).SetSizeDelta({x, x - 840});
                       },
                       -480.0f, 0.1f);
             t.Step(30);
         }},
         {840, 1260}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::SetResolution(1080, 1920);
        Build();
        Pass();
        for (const Step& step : c.steps) {
            step(*this);
            Pass();
        }
        const Vector3 p = box_->transform().position();
        EXPECT_NEAR(p.x, c.box.x, 0.01f);
        EXPECT_NEAR(p.y, c.box.y, 0.01f);
        Destroy(*canvas_);
        Step();
    }
}

}  // namespace
}  // namespace engine
