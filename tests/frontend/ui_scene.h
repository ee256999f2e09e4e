// Builds UI the way the game does, for the window tests and the frame benchmark: a main menu
// (top bar with counters, a title, a reward panel with a bar, a big button, a bottom row of
// round buttons) and a sheet of every sprite shape.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/ui.h"

namespace frontend::testing {

using engine::Color;
using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Sprite;
using engine::SpriteShape;
using engine::Vector2;

// Builds two UI scenes out of a few small helpers: a main menu and a sheet with one cell per
// sprite shape. MakeCanvas makes a root scaled from a 1080 x 1920 reference, Place adds children
// by centre and size, and AddImage, AddText and Icon put graphics on them. The positions are
// therefore in reference units with y pointing up, not in screen pixels. BuildMenu hands back the
// objects a test needs through MenuScene, while BuildShapeSheet returns the cell centres. Rt
// relies on the object having been created with a RectTransform, since its cast is unchecked.
inline RectTransform& Rt(GameObject& go) {
    return static_cast<RectTransform&>(go.transform());
}

// Matching at 0.5 weighs width and height equally, so on a screen of another aspect the canvas is
// not exactly 1080 x 1920 units. Elements that must cover it have to stretch.
inline GameObject& MakeCanvas(const std::string& name, int32_t order = 0) {
    auto& go = GameObject::CreateWith<RectTransform>(name);
    go.AddComponent<engine::Canvas>().SetSortingOrder(order);
    auto& scaler = go.AddComponent<engine::CanvasScaler>();
    scaler.SetReferenceResolution({1080, 1920});
    scaler.SetMatchWidthOrHeight(0.5f);
    return go;
}

// An element placed by its centre, relative to an anchor point of its parent (0-1).
inline GameObject& Place(const std::string& name, GameObject& parent, Vector2 anchor,
                         Vector2 centre, Vector2 size) {
    auto& go = GameObject::CreateWith<RectTransform>(name, &parent.transform());
    RectTransform& rt = Rt(go);
    // With both anchors on one point the size delta is the element's full size, whatever the
    // parent measures. The central pivot set next makes the anchored position its centre.
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(centre);
    return go;
}

// Returns the image so that callers can go on to set its fill or turn off raycasts. The default
// type is Sliced, which suits the rounded panels and buttons; icons pass Simple.
inline engine::Image& AddImage(GameObject& go, Sprite sprite, Color color,
                               engine::ImageType type = engine::ImageType::Sliced) {
    auto& image = go.AddComponent<engine::Image>();
    image.SetSprite(sprite);
    image.SetColor(color);
    image.SetType(type);
    return image;
}

// The text is centred both ways in its rect, so moving the rect's centre moves the label. An
// outline width of 0 means no outline, and the outline colour then has no effect.
inline engine::Text& AddText(GameObject& go, const std::string& text, int32_t size, Color color,
                             bool bold = true, float outline = 0, Color outlineColor = {}) {
    auto& label = go.AddComponent<engine::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetBold(bold);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    label.SetOutlineWidth(outline);
    label.SetOutlineColor(outlineColor);
    return label;
}

// A square, unsliced image that ignores raycasts, so an icon lying on a button does not take the
// press meant for the button.
inline GameObject& Icon(const std::string& name, GameObject& parent, Vector2 anchor, Vector2 centre,
                        float size, Sprite sprite, Color color) {
    auto& go = Place(name, parent, anchor, centre, {size, size});
    AddImage(go, sprite, color, engine::ImageType::Simple).SetRaycastTarget(false);
    return go;
}

// Colours of the menu (the tests look for some of them).
inline constexpr Color kSky{0.47f, 0.80f, 0.98f};
inline constexpr Color kPanel{1.0f, 0.96f, 0.88f};
inline constexpr Color kPlay{0.36f, 0.82f, 0.30f};
inline constexpr Color kInk{0.24f, 0.16f, 0.42f};

// Filled in by BuildMenu; the pointers are null until then. They only refer to objects in the
// scene and do not keep them alive.
struct MenuScene {
    GameObject* panel = nullptr;
    engine::Button* play = nullptr;
    int playClicks = 0;
};

// Adds elements from back to front: the sky and hills come before the bars, panel and buttons that
// lie over them.
inline void BuildMenu(MenuScene& scene) {
    auto& canvas = MakeCanvas("MenuCanvas");
    auto& sky = Place("Sky", canvas, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    // The fixed size given above fits only the reference aspect; stretching makes the sky cover
    // the canvas on other screens too.
    Rt(sky).StretchToParent();
    AddImage(sky, Sprite::Of(SpriteShape::Rect), kSky).SetRaycastTarget(false);
    // Soft hills at the bottom.
    AddImage(Place("HillBack", canvas, {0.2f, 0}, {0, 60}, {1400, 700}),
             Sprite::Of(SpriteShape::Circle), {0.55f, 0.86f, 0.45f}, engine::ImageType::Simple)
        .SetRaycastTarget(false);
    // Centred 40 below the bottom edge and 600 high, it shows only its top 260 units. The back
    // hill reaches 410, so it stays visible behind this one.
    AddImage(Place("HillFront", canvas, {0.85f, 0}, {0, -40}, {1300, 600}),
             Sprite::Of(SpriteShape::Circle), {0.45f, 0.78f, 0.38f}, engine::ImageType::Simple)
        .SetRaycastTarget(false);

    // Top bar: coins and gems in dark pills, a settings button.
    auto& coins = Place("Coins", canvas, {0, 1}, {230, -90}, {360, 100});
    // A radius of 50 is half the pill's height of 100, which makes the ends fully round. The alpha
    // of 0.55 lets the sky show through.
    AddImage(coins, Sprite::RoundedRect(50), {0.16f, 0.1f, 0.3f, 0.55f});
    // Anchored to the middle of the pill's left end. At 110 wide and centred 20 units in, the coin
    // sticks out 35 units past that end.
    Icon("CoinIcon", coins, {0, 0.5f}, {20, 0}, 110, Sprite::Of(SpriteShape::Coin),
         {1.0f, 0.78f, 0.15f});
    AddText(Place("CoinText", coins, {0.5f, 0.5f}, {30, 0}, {260, 90}), "12,450", 52,
            Color::White(), true, 4, {0.16f, 0.1f, 0.3f});
    auto& gems = Place("Gems", canvas, {0, 1}, {640, -90}, {300, 100});
    AddImage(gems, Sprite::RoundedRect(50), {0.16f, 0.1f, 0.3f, 0.55f});
    Icon("GemIcon", gems, {0, 0.5f}, {20, 0}, 100, Sprite::Of(SpriteShape::Gem),
         {0.35f, 0.85f, 1.0f});
    AddText(Place("GemText", gems, {0.5f, 0.5f}, {30, 0}, {200, 90}), "85", 52, Color::White(),
            true, 4, {0.16f, 0.1f, 0.3f});
    auto& settings = Place("BtnSettings", canvas, {1, 1}, {-100, -90}, {130, 130});
    AddImage(settings, Sprite::Of(SpriteShape::Circle), {0.55f, 0.45f, 0.95f});
    settings.AddComponent<engine::Button>();
    Sprite gear = Sprite::Of(SpriteShape::Gear);
    gear.points = 8;
    Icon("Gear", settings, {0.5f, 0.5f}, {0, 4}, 80, gear, Color::White());

    // Title.
    AddText(Place("Title", canvas, {0.5f, 1}, {0, -300}, {1000, 180}), "LEVEL 4", 130,
            Color::White(), true, 10, kInk);

    // The reward panel: its middle stays clear (the tests read its colour there).
    auto& panel = Place("Panel", canvas, {0.5f, 0.5f}, {0, 120}, {900, 820});
    AddImage(panel, Sprite::RoundedRect(60), kPanel);
    scene.panel = &panel;
    // Centred on the panel's top edge, so half of its 130 units stand above the panel.
    auto& ribbon = Place("Ribbon", panel, {0.5f, 1}, {0, 0}, {640, 130});
    AddImage(ribbon, Sprite::RoundedRect(40), {1.0f, 0.42f, 0.45f});
    AddText(Place("RibbonText", ribbon, {0.5f, 0.5f}, {0, 4}, {600, 120}), "Daily Reward", 64,
            Color::White(), true, 5, {0.62f, 0.14f, 0.26f});
    // The three icons share a row 230 below the panel's top. The 170 high ones end at 315, short
    // of the middle at 410, which keeps the centre clear; the bar below reaches only 225 up from
    // the bottom.
    Icon("Chest", panel, {0.5f, 1}, {-230, -230}, 170, Sprite::Of(SpriteShape::Chest),
         {0.86f, 0.52f, 0.22f});
    Icon("Star", panel, {0.5f, 1}, {0, -230}, 170, Sprite::Star(5), {1.0f, 0.8f, 0.15f});
    Icon("Heart", panel, {0.5f, 1}, {230, -230}, 160, Sprite::Of(SpriteShape::Heart),
         {1.0f, 0.35f, 0.45f});
    auto& track = Place("BarTrack", panel, {0.5f, 0}, {0, 190}, {740, 70});
    AddImage(track, Sprite::RoundedRect(35), {0.86f, 0.8f, 0.72f});
    // The fill is 16 units smaller than its track both ways, leaving a rim of 8 all round. Its
    // radius is 8 less as well, 27 against 35, so the curves run parallel.
    auto& fill = Place("BarFill", track, {0.5f, 0.5f}, {0, 0}, {724, 54});
    auto& fillImage =
        AddImage(fill, Sprite::RoundedRect(27), {0.3f, 0.8f, 0.35f}, engine::ImageType::Filled);
    fillImage.SetFillMethod(engine::FillMethod::Horizontal);
    fillImage.SetFillOrigin(engine::FillOrigin::Left);
    // Kept in step by hand with the label below: 13 / 20 = 0.65.
    fillImage.SetFillAmount(0.65f);
    AddText(Place("BarText", track, {0.5f, 0.5f}, {0, 0}, {700, 70}), "13 / 20", 44, Color::White(),
            true, 3, {0.1f, 0.35f, 0.15f});
    auto& caption = Place("Caption", panel, {0.5f, 0}, {0, 80}, {800, 70});
    AddText(caption, "Win 7 more fights to open the chest", 38, kInk, false);

    // The big button.
    auto& play = Place("BtnPlay", canvas, {0.5f, 0.5f}, {0, -470}, {620, 190});
    AddImage(play, Sprite::RoundedRect(60), kPlay);
    auto& button = play.AddComponent<engine::Button>();
    // Captures the caller's MenuScene by reference, so that object must live as long as the button
    // can be clicked.
    button.onClick().AddListener([&scene] { ++scene.playClicks; });
    scene.play = &button;
    Icon("PlayIcon", play, {0, 0.5f}, {120, 8}, 90, Sprite::Of(SpriteShape::Play), Color::White());
    AddText(Place("PlayText", play, {0.5f, 0.5f}, {40, 10}, {400, 150}), "PLAY", 96, Color::White(),
            true, 6, {0.12f, 0.45f, 0.12f});

    // Bottom row of round buttons.
    const SpriteShape shapes[] = {SpriteShape::Home, SpriteShape::Shield, SpriteShape::Trophy,
                                  SpriteShape::Crown, SpriteShape::Paw};
    const Color colors[] = {{1.0f, 0.62f, 0.2f},
                            {0.4f, 0.55f, 1.0f},
                            {1.0f, 0.78f, 0.2f},
                            {0.9f, 0.4f, 0.9f},
                            {0.3f, 0.78f, 0.75f}};
    // Both arrays are read by i, so another button needs an entry in each as well as a higher
    // bound here.
    for (int i = 0; i < 5; ++i) {
        // The centres run from -400 to 400 in steps of 200. Buttons 170 wide leave gaps of 30, and
        // the outer edges at 485 stay inside the half width of 540.
        auto& b = Place("BtnNav" + std::to_string(i), canvas, {0.5f, 0}, {(i - 2) * 200.0f, 150},
                        {170, 170});
        AddImage(b, Sprite::RoundedRect(48), colors[i]);
        b.AddComponent<engine::Button>();
        Icon("NavIcon" + std::to_string(i), b, {0.5f, 0.5f}, {0, 8}, 100, Sprite::Of(shapes[i]),
             Color::White());
    }
}

// Every shape on a grid of cells, 6 across; returns each cell's centre in canvas units from
// the bottom left (1080 x 1920 reference).
inline std::vector<Vector2> BuildShapeSheet() {
    auto& canvas = MakeCanvas("SheetCanvas");
    auto& back = Place("Back", canvas, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    Rt(back).StretchToParent();
    AddImage(back, Sprite::Of(SpriteShape::Rect), {0.98f, 0.96f, 0.92f});
    std::vector<Vector2> centres;
    // Relies on the shapes being numbered from 0 without gaps and on Count coming last; a new
    // shape added before it gets a cell without a change here.
    const int count = static_cast<int>(SpriteShape::Count);
    const Color palette[] = {{0.95f, 0.35f, 0.4f}, {1.0f, 0.7f, 0.15f}, {0.3f, 0.75f, 0.35f},
                             {0.3f, 0.55f, 1.0f},  {0.65f, 0.4f, 0.9f}, {0.2f, 0.7f, 0.75f}};
    for (int i = 0; i < count; ++i) {
        const auto shape = static_cast<SpriteShape>(i);
        // The remainder picks the column and the quotient the row, counted from the top: shape 7
        // is column 1, row 1, centred at (282, 1570). The last column is centred at 970, so its
        // cell ends at 1045, inside 1080.
        const Vector2 centre{110.0f + static_cast<float>(i % 6) * 172.0f,
                             1800.0f - static_cast<float>(i / 6) * 230.0f};
        // Pushed in enum order, so a shape's value is also its index in the result.
        centres.push_back(centre);
        Sprite sprite = Sprite::Of(shape);
        // These shapes get extra settings on top of Sprite::Of, so the sheet also exercises corner
        // radius, thickness, points, angle and the slash.
        if (shape == SpriteShape::RoundedRect) sprite.cornerRadius = 30;
        if (shape == SpriteShape::Ring) sprite.thickness = 22;
        if (shape == SpriteShape::Gear) sprite.points = 8;
        if (shape == SpriteShape::Arrow || shape == SpriteShape::Chevron) sprite.angle = 90;
        if (shape == SpriteShape::Speaker) sprite.slashed = true;
        // Anchoring to the canvas's bottom left corner lets the returned centre serve directly as
        // the position.
        auto& cell = Place("Cell" + std::to_string(i), canvas, {0, 0}, centre, {150, 150});
        AddImage(cell, sprite, palette[i % 6], engine::ImageType::Simple);
        // The label spans 80 to 120 units below the cell's centre, just under the cell's lower
        // edge at 75 and clear of the next row, whose cells start at 155. Its width equals the
        // column step, so neighbouring label boxes meet without overlapping.
        AddText(
            Place("Name" + std::to_string(i), canvas, {0, 0}, centre - Vector2{0, 100}, {172, 40}),
            std::string(engine::SpriteShapeName(shape)), 24, {0.3f, 0.28f, 0.35f}, false);
    }
    // Fills: radial ring, a vertical bar, a clipped coin.
    auto& ring = Place("RadialFill", canvas, {0, 0}, {200, 200}, {220, 220});
    // This ring and the three samples after it sit in a row at y 200 and are not in the returned
    // list, which holds the shape cells only.
    auto& ringImage =
        AddImage(ring, Sprite::Ring(30), {0.3f, 0.55f, 1.0f}, engine::ImageType::Filled);
    ringImage.SetFillMethod(engine::FillMethod::Radial360);
    ringImage.SetFillOrigin(engine::FillOrigin::Top);
    // A share of 0.7 is 252 of the 360 degrees, measured from the top.
    ringImage.SetFillAmount(0.7f);
    auto& bar = Place("VerticalFill", canvas, {0, 0}, {450, 200}, {80, 260});
    auto& barImage =
        AddImage(bar, Sprite::RoundedRect(40), {0.95f, 0.35f, 0.4f}, engine::ImageType::Filled);
    barImage.SetFillMethod(engine::FillMethod::Vertical);
    barImage.SetFillOrigin(engine::FillOrigin::Bottom);
    // Fills the lowest 104 of the bar's 260 units.
    barImage.SetFillAmount(0.4f);
    auto& coin = Place("CoinFill", canvas, {0, 0}, {650, 200}, {200, 200});
    auto& coinImage = AddImage(coin, Sprite::Of(SpriteShape::Coin), {1.0f, 0.78f, 0.15f},
                               engine::ImageType::Filled);
    coinImage.SetFillMethod(engine::FillMethod::Horizontal);
    // No fill origin is set for the coin, so the side that stays visible follows the image's
    // default.
    coinImage.SetFillAmount(0.5f);
    auto& outlined = Place("Outlined", canvas, {0, 0}, {880, 200}, {200, 200});
    Sprite heart = Sprite::Of(SpriteShape::Heart);
    // The heart in the grid keeps its default thickness; this one sets it, so the sheet shows the
    // same shape both ways.
    heart.thickness = 14;
    AddImage(outlined, heart, {0.95f, 0.35f, 0.4f}, engine::ImageType::Simple);
    return centres;
}

}  // namespace frontend::testing
