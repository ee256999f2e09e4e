/*
 * Checks how layout in canvas units becomes screen pixels, from the canvas scale factor through
 * anchors, pivot, size, scale and rotation to the final rectangle. The tests set a resolution,
 * build a canvas and compare screen rectangles with values worked out by hand for a 1080 by 1920
 * reference. Most results are read right after a change with no frame in between, so positions
 * must not lag behind the properties they come from. The same transform is also driven from the
 * other end, through offsets, local position and world position.
 */
#include <cmath>
#include <functional>

#include "platform/ui/ui_fixture.h"

namespace engine {
namespace {

using testing::ExpectRectNear;
using testing::UiTest;

using CanvasScalerTest = UiTest;

TEST_F(CanvasScalerTest, FactorBlendsWidthAndHeightRatiosLogarithmically) {
    struct Case {
        int width, height;
        float match;
        float factor;
    };
    const Case cases[] = {
        {1080, 1920, 0.0f, 1.0f},      {1080, 1920, 1.0f, 1.0f},
        {540, 960, 0.3f, 0.5f},         // same aspect: any match
        {1080, 2400, 0.0f, 1.0f},       // taller phone, fit the width
        {1080, 2400, 1.0f, 1.25f},      // fit the height
        {1080, 2400, 0.5f, 1.118034f},  // geometric mean of 1 and 1.25
        {1920, 1080, 0.0f, 1.777778f}, {1920, 1080, 1.0f, 0.5625f},
        {1920, 1080, 0.5f, 1.0f},
    };
    auto& canvas = MakeCanvas("Canvas");
    auto& scaler = *canvas.GetComponent<CanvasScaler>();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " match " << c.match);
        // One canvas serves all the cases, and no frame runs before the reads, so the factor has
        // to follow the new resolution and match at once.
        Screen::SetResolution(c.width, c.height);
        scaler.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(scaler.scaleFactor(), c.factor, 1e-4f);
        EXPECT_NEAR(canvas.GetComponent<Canvas>()->scaleFactor(), c.factor, 1e-4f);
        // The root canvas covers the screen in canvas units.
        const Rect r = Rt(canvas).rect();
        // The canvas is larger than the screen in its own units when the factor is below 1: at
        // 540x960 it is 1080 by 1920 units, and 1080 * 0.5 = 540.
        EXPECT_NEAR(r.width * c.factor, static_cast<float>(c.width), 0.05f);
        EXPECT_NEAR(r.height * c.factor, static_cast<float>(c.height), 0.05f);
        ExpectRectNear(Rt(canvas).screenRect(),
                       {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}, 0.05f);
    }
}

TEST_F(CanvasScalerTest, MatchIsClampedAndCanvasWithoutScalerIsUnscaled) {
    auto& canvas = MakeCanvas("Canvas");
    auto& scaler = *canvas.GetComponent<CanvasScaler>();
    scaler.SetMatchWidthOrHeight(3);
    EXPECT_EQ(scaler.matchWidthOrHeight(), 1.0f);
    Screen::SetResolution(540, 960);
    // At this resolution the enabled scaler gives 0.5, so reading 1 shows that the disabled one is
    // ignored.
    scaler.SetEnabled(false);
    EXPECT_EQ(canvas.GetComponent<Canvas>()->scaleFactor(), 1.0f);
    // A nested canvas uses its root's factor.
    scaler.SetEnabled(true);
    // Has no scaler of its own, so the 0.5 can only come from the root.
    auto& inner = GameObject::CreateWith<RectTransform>("Inner", &canvas.transform());
    EXPECT_NEAR(inner.AddComponent<Canvas>().scaleFactor(), 0.5f, 1e-5f);
}

using RectTransformTest = UiTest;

TEST_F(RectTransformTest, ScreenRectFollowsAnchorsPivotSizeAndScaleFactor) {
    struct Case {
        const char* name;
        int screenW, screenH;
        std::function<void(RectTransform&)> setup;
        Rect screen;
    };
    const Case cases[] = {
        {"centred by default",
         1080,
         1920,
         [](RectTransform& rt) {
             // The centre is (540, 960), so the lower-left corner is at (540 - 100, 960 - 50) =
             // (440, 910).
             rt.SetSizeDelta({200, 100});
         },
         {440, 910, 200, 100}},
        {"top-right corner, inset",
         1080,
         1920,
         [](RectTransform& rt) {
             rt.SetAnchors({1, 1}, {1, 1});
             rt.SetPivot({1, 1});
             rt.SetSizeDelta({100, 50});
             // The pivot is the box's own top-right corner, placed at (1070, 1900); taking off the
             // size gives (970, 1850).
             rt.SetAnchoredPosition({-10, -20});
         },
         {970, 1850, 100, 50}},
        {"stretched with offsets",
         1080,
         1920,
         [](RectTransform& rt) {
             // The first pair moves the lower-left corner and the second the upper-right: the box
             // runs from (10, 20) to (1050, 1880).
             rt.StretchToParent({10, 20}, {-30, -40});
         },
         {10, 20, 1040, 1860}},
        {"bottom strip: width from anchors, height from size",
         1080,
         1920,
         [](RectTransform& rt) {
             rt.SetAnchors({0, 0}, {1, 0});
             rt.SetPivot({0.5f, 0});
             // Where the anchors are apart, the size is added to their span: 1080 - 100 = 980
             // wide. Where they coincide it is the size itself, 300.
             rt.SetSizeDelta({-100, 300});
         },
         {50, 0, 980, 300}},
        {"half-size screen halves pixels",
         540,
         960,
         [](RectTransform& rt) {
             // The size halves to 100 by 50 around the centre (270, 480), giving (220, 455).
             rt.SetSizeDelta({200, 100});
         },
         {220, 455, 100, 50}},
        {"wider screen fitted by width keeps the top anchor",
         1080,
         2400,
         [](RectTransform& rt) {
             rt.SetAnchors({0.5f, 1}, {0.5f, 1});
             rt.SetPivot({0.5f, 1});
             // The width sets the factor to 1, so the box keeps its size and hangs from the top
             // edge: 2400 - 100 = 2300.
             rt.SetSizeDelta({200, 100});
         },
         {440, 2300, 200, 100}},
        {"own scale about the pivot",
         1080,
         1920,
         [](RectTransform& rt) {
             rt.SetPivot({0, 0});
             rt.SetSizeDelta({200, 100});
             // The pivot is the lower-left corner and stays at the screen centre, while the size
             // becomes 200 * 0.5 by 100 * 2.
             rt.SetLocalScale({0.5f, 2, 1});
         },
         {540, 960, 100, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::SetResolution(c.screenW, c.screenH);
        auto& canvas = MakeCanvas("Canvas");
        auto& go = GameObject::CreateWith<RectTransform>("Box", &canvas.transform());
        c.setup(Rt(go));
        ExpectRectNear(Rt(go).screenRect(), c.screen);
        // Each case gets its own canvas, and the old one is given a frame to go away before the
        // next is made.
        Destroy(canvas);
        Step();
    }
}

TEST_F(RectTransformTest, AncestorScaleAndRotationCarryChildren) {
    auto& canvas = MakeCanvas("Canvas");
    auto& panel = GameObject::CreateWith<RectTransform>("Panel", &canvas.transform());
    Rt(panel).SetSizeDelta({400, 200});                          // centred: 340..740 x 860..1060
    auto& child = MakeBox("Child", panel, {300, 150, 100, 50});  // its top-right quarter
    ExpectRectNear(Rt(child).screenRect(), {640, 1010, 100, 50});

    // A pop-in tween scales the panel about its pivot (the screen centre).
    Rt(panel).SetLocalScale({0.5f, 0.5f, 1});
    // The child's corner lies (100, 50) from the panel's pivot; halved, that is (50, 25), so it
    // moves to (590, 985).
    ExpectRectNear(Rt(child).screenRect(), {590, 985, 50, 25});
    Rt(panel).SetLocalScale({0, 0, 1});
    // A scale of zero squashes the panel to a point and cannot be inverted, so there is no local
    // point to return.
    EXPECT_FALSE(Rt(child).ScreenToLocalPoint({540, 960}).has_value());

    // A quarter turn: the child's bottom-left corner swings from (+100, +50) to (-50, +100).
    Rt(panel).SetLocalScale({1, 1, 1});
    Rt(panel).SetLocalEulerAngles({0, 0, 90});
    const auto corners = Rt(child).screenCorners();
    EXPECT_NEAR(corners[0].x, 490, 0.01f);
    EXPECT_NEAR(corners[0].y, 1060, 0.01f);
    // The screen rectangle is the upright box around the turned corners. The child's offsets
    // 100..200 by 50..100 become -100..-50 by 100..200, so it is now 50 wide and 100 high.
    ExpectRectNear(Rt(child).screenRect(), {440, 1060, 50, 100});
    EXPECT_TRUE(Rt(child).ContainsScreenPoint({465, 1110}));
    EXPECT_FALSE(Rt(child).ContainsScreenPoint({640, 1010}));  // where it was unturned
}

TEST_F(RectTransformTest, OffsetsAndSizeHelpersAgreeWithTheRectangle) {
    auto& canvas = MakeCanvas("Canvas");
    auto& go = GameObject::CreateWith<RectTransform>("Box", &canvas.transform());
    RectTransform& rt = Rt(go);
    rt.SetAnchors({0.25f, 0.5f}, {0.75f, 0.5f});
    // Off centre on purpose, so that a mistake in allowing for the pivot would shift the edges.
    rt.SetPivot({0.2f, 0.6f});
    rt.SetOffsetMin({10, -30});
    // Moving the upper-right corner must leave the lower-left one where the line above put it; the
    // reads below check both.
    rt.SetOffsetMax({-20, 50});
    EXPECT_NEAR(rt.offsetMin().x, 10, 1e-3f);
    EXPECT_NEAR(rt.offsetMin().y, -30, 1e-3f);
    EXPECT_NEAR(rt.offsetMax().x, -20, 1e-3f);
    EXPECT_NEAR(rt.offsetMax().y, 50, 1e-3f);
    // Anchors span 270..810 across; the offsets move the edges in.
    ExpectRectNear(rt.screenRect(), {280, 930, 510, 80});
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    EXPECT_NEAR(rt.rect().width, 300, 1e-3f);
    // The anchors span half of 1080, so a width of 300 needs a size delta of 300 - 540 = -240.
    EXPECT_NEAR(rt.sizeDelta().x, -240, 1e-3f);
}

TEST_F(RectTransformTest, WorldPositionIsThePivotInPixelsAndLocalWritesMoveTheAnchor) {
    auto& canvas = MakeCanvas("Canvas");
    auto& go = GameObject::CreateWith<RectTransform>("Coin", &canvas.transform());
    RectTransform& rt = Rt(go);
    rt.SetAnchors({1, 1}, {1, 1});
    rt.SetAnchoredPosition({-100, -100});
    EXPECT_NEAR(rt.position().x, 980, 1e-3f);
    EXPECT_NEAR(rt.position().y, 1820, 1e-3f);

    // A tween writes the local position directly: that is the new anchored position.
    rt.SetLocalPosition(rt.localPosition() + Vector3(-50, 0, 0));
    EXPECT_NEAR(rt.anchoredPosition().x, -150, 1e-3f);
    // A world move lands on screen pixels.
    rt.SetPosition({100, 200, 0});
    EXPECT_EQ(rt.screenRect().center(), Vector2(100, 200));

    // The screen grows: the anchored position holds, so it stays by the top-right corner.
    Screen::SetResolution(1080, 2400);
    Step();
    EXPECT_NEAR(rt.anchoredPosition().x, -980, 1e-3f);
    EXPECT_NEAR(rt.anchoredPosition().y, -1720, 1e-3f);
    EXPECT_NEAR(rt.position().y, 2400 - 1720, 1e-3f);
}

TEST_F(RectTransformTest, ParentResizeMovesChildrenAtOnce) {
    auto& canvas = MakeCanvas("Canvas");
    auto& panel = MakeBox("Panel", canvas, {0, 0, 200, 200});
    auto& child = GameObject::CreateWith<RectTransform>("Child", &panel.transform());
    Rt(child).SetAnchors({1, 1}, {1, 1});
    Rt(child).SetSizeDelta({20, 20});
    EXPECT_NEAR(Rt(child).position().x, 200, 1e-3f);
    // The panel grows to the right from its lower-left pivot, so its top-right corner, where the
    // child is anchored, moves from 200 to 500.
    Rt(panel).SetSizeDelta({500, 200});
    EXPECT_NEAR(Rt(child).position().x, 500, 1e-3f);  // read without a frame in between
}

}  // namespace
}  // namespace engine
