/*
 * Checks the draw list that the canvas system builds: a layer for each visible canvas, holding
 * items whose pixels, tints and fill settings are already worked out. The draw list tests build a
 * small hierarchy through the fixture, call BuildDrawList and compare the layers. A list is a
 * snapshot, so it is built again after a change of pointer or group state. The remaining tests
 * need no canvas and check the clamping of the fill amount and the names of sprite shapes.
 */
#include <set>
#include <string>
#include <vector>

#include "platform/ui/ui_fixture.h"

namespace engine {
namespace {

using testing::ExpectRectNear;
using testing::UiTest;

// Keeps the order of the items, so comparing the result checks what is drawn and also what lies on
// top of what.
std::vector<std::string> Names(const UiCanvasDraw& layer) {
    std::vector<std::string> out;
    for (const UiDrawItem& item : layer.items)
        out.push_back(item.graphic->name());
    return out;
}

void ExpectColorNear(const Color& a, const Color& b) {
    EXPECT_NEAR(a.r, b.r, 1e-4f);
    EXPECT_NEAR(a.g, b.g, 1e-4f);
    EXPECT_NEAR(a.b, b.b, 1e-4f);
    EXPECT_NEAR(a.a, b.a, 1e-4f);
}

using DrawListTest = UiTest;

// Top is made first yet comes last in the list, since order 2 beats order 0. Within Hud the order
// is depth first: Panel, its child Icon, then the later sibling Badge.
TEST_F(DrawListTest, CanvasesBottomFirstAndElementsBackToFront) {
    auto& top = MakeCanvas("Top", 2);
    MakeImage("Dim", top, {0, 0, 1080, 1920});
    auto& hud = MakeCanvas("Hud", 0);
    auto& panel = MakeImage("Panel", hud, {0, 0, 500, 500});
    MakeImage("Icon", panel, {10, 10, 50, 50});
    MakeImage("Hidden", panel, {10, 10, 50, 50}).SetActive(false);
    MakeImage("Badge", hud, {0, 0, 50, 50});
    MakeBox("Empty", hud, {0, 0, 50, 50}).AddComponent<Text>();  // no text: nothing to draw

    const UiDrawList list = CanvasSystem::current().BuildDrawList();
    // Fatal on purpose: the lines below index the list.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].canvas->name(), "Hud");
    EXPECT_EQ(Names(list[0]), (std::vector<std::string>{"Panel", "Icon", "Badge"}));
    EXPECT_EQ(list[1].canvas->name(), "Top");
    EXPECT_EQ(list[1].sortingOrder, 2);
}

TEST_F(DrawListTest, ItemsCarryPixelsTintsAndGroupAlpha) {
    Screen::SetResolution(540, 960);  // scale factor 0.5
    auto& canvas = MakeCanvas("Canvas");
    auto& panel = MakeBox("Panel", canvas, {0, 0, 1080, 1920});
    auto& group = panel.AddComponent<CanvasGroup>();
    group.SetAlpha(0.5f);
    int clicks = 0;
    // The rectangle is in canvas units. At factor 0.5 it covers 50..250 by 100..150 pixels, which
    // is why the press at (100, 120) below lands on it.
    Button& button = MakeButton("BtnPlay", panel, {100, 200, 400, 100}, &clicks);
    button.GetComponent<Image>()->SetColor({1, 0.5f, 0, 0.8f});
    auto& label = MakeBox("Label", button.gameObject(), {0, 0, 400, 100});
    Text& text = label.AddComponent<Text>();
    text.SetText("PLAY");
    text.SetFontSize(60);
    text.SetOutlineWidth(4);
    auto& gone = MakeImage("Gone", panel, {0, 0, 10, 10});
    gone.GetComponent<Image>()->SetAlpha(0);

    // Returns a copy, so an item found earlier stays usable after the list is rebuilt. A missing
    // name is a non-fatal failure, because gtest's fatal macros need a function returning void;
    // the blank item lets the test go on.
    auto find = [](const UiDrawList& list, const std::string& name) {
        for (const UiDrawItem& item : list[0].items) {
            if (item.graphic->name() == name) return item;
        }
        ADD_FAILURE() << name << " not drawn";
        return UiDrawItem{};
    };
    UiDrawList list = CanvasSystem::current().BuildDrawList();
    EXPECT_EQ(list[0].items.size(), 2u);  // "Gone" has no alpha
    const UiDrawItem play = find(list, "BtnPlay");
    ExpectRectNear(play.rect, {50, 100, 200, 50});
    EXPECT_NEAR(play.pixelScale.x, 0.5f, 1e-5f);
    ExpectColorNear(play.color, {1, 0.5f, 0, 0.4f});  // alpha times the group's
    const UiDrawItem label0 = find(list, "Label");
    EXPECT_EQ(label0.text, "PLAY");
    // Text sizes are scaled to pixels like the rectangle: 60 * 0.5 = 30, and the outline 4 * 0.5 =
    // 2.
    EXPECT_NEAR(label0.fontSize, 30, 1e-4f);
    EXPECT_NEAR(label0.outlineWidth, 2, 1e-4f);

    // Pressed: the button's own graphic takes the pressed tint, its label does not.
    PointerDown({100, 120});
    Step();
    list = CanvasSystem::current().BuildDrawList();
    const Color pressed = button.colors().pressedColor;
    // The tint multiplies each channel of the image's colour (1, 0.5, 0, 0.8) and the group's 0.5
    // applies on top, so the alpha is 0.4 * pressed.a.
    ExpectColorNear(find(list, "BtnPlay").color,
                    {pressed.r, 0.5f * pressed.g, 0, 0.4f * pressed.a});
    ExpectColorNear(find(list, "Label").color, {1, 1, 1, 0.5f});
    PointerUp({100, 120});
    Step();

    group.SetInteractable(false);
    // No frame runs between the change and this rebuild, so the disabled tint has to show at once.
    list = CanvasSystem::current().BuildDrawList();
    const Color disabled = button.colors().disabledColor;
    EXPECT_NEAR(find(list, "BtnPlay").color.a, 0.8f * 0.5f * disabled.a, 1e-4f);
}

TEST_F(DrawListTest, ImageDetailsArriveResolved) {
    auto& canvas = MakeCanvas("Canvas");
    auto& icon = MakeImage("Icon", canvas, {100, 100, 400, 200});
    Image& image = *icon.GetComponent<Image>();
    image.SetSprite(Sprite::Of(SpriteShape::Heart, {100, 100}));
    // The 100 by 100 sprite fits the 400 by 200 box at the smaller ratio, min(4, 2) = 2, so it is
    // drawn 200 by 200.
    image.SetPreserveAspect(true);
    image.SetFillAmount(0.25f);  // not a filled image: drawn whole
    auto& bar = MakeImage("Bar", canvas, {0, 0, 100, 20});
    Image& fill = *bar.GetComponent<Image>();
    // The type decides whether the fill amount counts: Bar keeps its 0.25, while Icon with the
    // same amount is reported as 1.
    fill.SetType(ImageType::Filled);
    fill.SetFillMethod(FillMethod::Horizontal);
    fill.SetFillOrigin(FillOrigin::Top);  // no meaning across: reads as left
    fill.SetFillAmount(0.25f);
    auto& spinner = MakeImage("Spinner", canvas, {500, 500, 100, 100});
    spinner.transform().SetLocalEulerAngles({0, 0, 90});

    const UiDrawList list = CanvasSystem::current().BuildDrawList();
    const auto& items = list[0].items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].sprite.shape, SpriteShape::Heart);
    ExpectRectNear(items[0].rect, {100, 100, 200, 200});  // square, at the pivot's side
    EXPECT_EQ(items[0].fillAmount, 1.0f);
    EXPECT_EQ(items[1].fillAmount, 0.25f);
    EXPECT_EQ(items[1].fillOrigin, FillOrigin::Left);
    EXPECT_NEAR(items[2].rotation, 90, 1e-3f);
    // Turned about its lower-left pivot: the bottom-left corner stays, the rest swings left.
    EXPECT_NEAR(items[2].corners[3].x, 500, 1e-3f);
    // Corner 3 is the bottom-right one: its offset (100, 0) from the pivot turns into (0, 100),
    // which puts it at (500, 600).
    EXPECT_NEAR(items[2].corners[3].y, 600, 1e-3f);
}

TEST(ImageTest, FillAmountIsClampedToZeroOne) {
    testing::World world;
    Image& image = GameObject::CreateWith<RectTransform>("Bar").AddComponent<Image>();
    struct Case {
        float set, read;
    };
    for (const Case& c :
         {Case{-0.5f, 0}, Case{0, 0}, Case{0.3f, 0.3f}, Case{1, 1}, Case{1.7f, 1}}) {
        image.SetFillAmount(c.set);
        EXPECT_EQ(image.fillAmount(), c.read) << c.set;
    }
}

TEST(SpriteTest, EveryShapeHasItsOwnNameThatParsesBack) {
    std::set<std::string_view> seen;
    // Relies on the shapes being numbered from 0 without gaps up to Count, so a shape added before
    // Count is covered with no change here.
    for (int32_t i = 0; i < static_cast<int32_t>(SpriteShape::Count); ++i) {
        const auto shape = static_cast<SpriteShape>(i);
        const std::string_view name = SpriteShapeName(shape);
        // The set holds views, not copies, so the names must live longer than the loop step that
        // fetched them.
        EXPECT_TRUE(seen.insert(name).second) << "duplicate " << name;
        // The parser returns an optional, and an empty one is unequal to a shape, so a failed
        // parse fails here too.
        EXPECT_EQ(ParseSpriteShape(name), shape) << name;
    }
    EXPECT_FALSE(ParseSpriteShape("dragon").has_value());
}

}  // namespace
}  // namespace engine
