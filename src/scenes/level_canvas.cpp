/*
 * Builds a level's whole interface in code, one function per panel. Each function creates its
 * objects under the canvas root, binds the buttons to the owning controller and stores the parts
 * that change during play in that controller's fields. BuildLevelCanvas copies the content data
 * first and then calls the builders in drawing order, since later siblings cover earlier ones.
 * Most panels are built in full and then deactivated, while the start panel stays active. Small
 * helpers at the top give the panels their shared look and decide which images take taps.
 */
#include "scenes/level_canvas.h"

#include <fmt/format.h>

#include "core/bind.h"
#include "core/player_pref_manager.h"
#include "panels/booster_controller.h"
#include "panels/safe_screen_ui_control.h"
#include "panels/tutorial_manager.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "scenes/side_panels.h"
#include "scenes/ui_builder.h"
#include "ui/canvas_manager.h"
#include "ui/ui_effects.h"

namespace scenes {

using namespace engine;
using Kovex::Base::Bind;

namespace {

// ---- Palette ----
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kInk{0.13f, 0.15f, 0.25f, 1};
constexpr Color kPanel{1, 0.98f, 0.94f, 1};
constexpr Color kPanelDark{0.11f, 0.15f, 0.3f, 0.88f};
// The alpha below 1 lets the scene show through the shade behind a panel.
constexpr Color kDim{0.02f, 0.03f, 0.08f, 0.62f};
constexpr Color kGreen{0.29f, 0.78f, 0.33f, 1};
constexpr Color kOrange{1, 0.6f, 0.12f, 1};
constexpr Color kRed{0.92f, 0.26f, 0.26f, 1};
constexpr Color kBlue{0.2f, 0.58f, 1, 1};
constexpr Color kPurple{0.58f, 0.38f, 0.95f, 1};
constexpr Color kGold{1, 0.8f, 0.18f, 1};
constexpr Color kGrey{0.62f, 0.66f, 0.72f, 1};
constexpr Color kBarBack{0.05f, 0.07f, 0.15f, 0.8f};

// The cast is unchecked, so the object must have been created with a RectTransform; a plain
// Transform here would be undefined behaviour.
RectTransform& Rt(GameObject& go) {
    return static_cast<RectTransform&>(go.transform());
}

// Raycast is off unless asked for, so a decorative panel doesn't catch taps meant for what lies
// under it. Cards that must block taps pass true.
GameObject& Panel(const std::string& name, Transform& parent, Vector2 anchor, Vector2 pos,
                  Vector2 size, Color color, float radius, bool raycast = false) {
    GameObject& go = MakeRect(name, parent, anchor, pos, size);
    AddImage(go, Sprite::RoundedRect(radius, size), color, raycast).SetType(ImageType::Sliced);
    return go;
}

// The aspect ratio is kept, so a sprite in a rect of other proportions is fitted inside it and not
// stretched.
Image& Icon(const std::string& name, Transform& parent, Sprite sprite, Vector2 anchor, Vector2 pos,
            Vector2 size, Color color) {
    GameObject& go = MakeRect(name, parent, anchor, pos, size);
    Image& image = AddImage(go, sprite, color);
    image.SetPreserveAspect(true);
    return image;
}

// This overload creates the shape at the rect's own size, so the picture fills the rect. Use the
// Sprite overload when the sprite needs extra settings first, as the gear and the slashed switch
// icons do.
Image& Icon(const std::string& name, Transform& parent, SpriteShape shape, Vector2 anchor,
            Vector2 pos, Vector2 size, Color color) {
    return Icon(name, parent, Sprite::Of(shape, size), anchor, pos, size, color);
}

// Text wraps at the rect's width, so a longer string breaks into lines instead of running over its
// neighbours; the height has to allow for that.
Text& Label(const std::string& name, Transform& parent, Vector2 anchor, Vector2 pos, Vector2 size,
            const std::string& text, int32_t font, Color color = kWhite,
            TextAnchor align = TextAnchor::MiddleCenter) {
    GameObject& go = MakeRect(name, parent, anchor, pos, size);
    Text& t = AddText(go, text, font, color, align);
    t.SetWrap(true);
    return t;
}

// A horizontal bar: a dark back and a fill image on it (returned).
Image& Bar(const std::string& name, Transform& parent, Vector2 anchor, Vector2 pos, Vector2 size,
           Color fill, FillOrigin origin = FillOrigin::Left, Image** behind = nullptr,
           Color behindColor = kWhite) {
    // A corner radius of half the height gives the bar round ends. The fill is 10 units smaller
    // each way, leaving a dark rim of 5: a 330 by 56 bar holds a 320 by 46 fill.
    GameObject& back = Panel(name, parent, anchor, pos, size, kBarBack, size.y / 2);
    const Vector2 inner{size.x - 10, size.y - 10};
    auto make = [&](const std::string& n, Color c) -> Image& {
        GameObject& go = MakeRect(n, back.transform(), {0.5f, 0.5f}, {0, 0}, inner);
        Image& image = AddImage(go, Sprite::RoundedRect(inner.y / 2, inner), c);
        image.SetType(ImageType::Filled);
        image.SetFillMethod(FillMethod::Horizontal);
        image.SetFillOrigin(origin);
        // Bars start full. Callers that need an empty one, such as the shield and the skill bar,
        // set the amount to 0 afterwards.
        image.SetFillAmount(1);
        return image;
    };
    // The second bar is made before the main fill and so lies beneath it: with the same origin and
    // size, it shows only where it reaches past the main fill.
    if (behind) *behind = &make(name + "Shield", behindColor);
    Image& f = make(name + "Fill", fill);
    // A soft shine over the top half.
    GameObject& shine = MakeRect(name + "Shine", back.transform(), {0.5f, 0.5f},
                                 {0, inner.y * 0.22f}, {inner.x - inner.y, inner.y * 0.28f});
    // The shine hangs on the back and not on the fill, so it keeps its full length while the fill
    // shrinks.
    AddImage(shine, Sprite::RoundedRect(inner.y * 0.14f, {inner.x, inner.y * 0.28f}),
             {1, 1, 1, 0.22f})
        .SetType(ImageType::Sliced);
    return f;
}

// The shade stretches over its parent and takes taps by default, which keeps the buttons beneath
// it from being pressed while a panel is open. Overlays that must let input through pass false.
GameObject& Dim(const std::string& name, Transform& parent, Color color = kDim,
                bool raycast = true) {
    GameObject& go = MakeStretched(name, parent);
    AddImage(go, Sprite::Of(SpriteShape::Rect), color, raycast);
    return go;
}

// Owner and method share the type T, so one helper serves both the canvas manager and the booster
// controller.
template <class T>
void OnClick(Button& button, T* owner, void (T::*method)()) {
    button.onClick().AddListener(Bind(owner, method));
}

// A square tile button with an icon and a caption under it.
Button& TileButton(const std::string& name, Transform& parent, Vector2 anchor, Vector2 pos,
                   float size, Color color, SpriteShape icon, const std::string& caption) {
    // The button gets an empty caption because the text goes in a separate label near the lower
    // edge, with the icon above the middle.
    Button& b = MakeButton(name, parent, anchor, pos, {size, size}, color, "");
    // A darker lip under the face, so the tile reads as pressable.
    Icon(name + "Icon", b.transform(), icon, {0.5f, 0.58f}, {0, 0}, {size * 0.52f, size * 0.52f},
         kWhite);
    // Sized to fit the longest caption ("Missions") inside the tile, outlined to read on any face.
    Label(name + "Caption", b.transform(), {0.5f, 0}, {0, 30}, {size - 12, 50}, caption, 32)
        .SetOutlineWidth(3);
    return b;
}

// A wide button with an optional icon on the left and a label.
Button& WideButton(const std::string& name, Transform& parent, Vector2 anchor, Vector2 pos,
                   Vector2 size, Color color, const std::string& label, int32_t font,
                   std::optional<SpriteShape> icon = std::nullopt) {
    // With an icon, the button's own caption stays empty and a separate label is placed further
    // right. For a 640 by 170 button the icon is about 105 units square and centred 105 from the
    // left edge, and the label is 470 wide and shifted right by 51. Without an icon, the button
    // draws the caption itself.
    Button& b = MakeButton(name, parent, anchor, pos, size, color, icon ? "" : label, font);
    if (icon) {
        Icon(name + "Icon", b.transform(), *icon, {0, 0.5f}, {size.y * 0.62f, 0},
             {size.y * 0.62f, size.y * 0.62f}, kWhite);
        Label(name + "Label", b.transform(), {0.5f, 0.5f}, {size.y * 0.3f, 0},
              {size.x - size.y, size.y}, label, font);
    }
    return b;
}

Sprite Ring(float thickness, float diameter) {
    Sprite s = Sprite::Ring(thickness, {diameter, diameter});
    return s;
}

// ---- Start panel ----

void BuildStartPanel(CanvasManager& cm, Transform& root, const LevelCanvasInput& in) {
    const int32_t n = PlayerPrefManager::LevelID();
    // Six levels make a world, so integer division turns scene indexes 0 to 5 into world 0 and 6
    // to 11 into world 1.
    const int32_t world = in.sceneIndex / 6;
    GameObject& panel = MakeStretched("StartPanel", root);
    // The image is invisible but takes raycasts, so a tap on any free part of the screen starts
    // the level. The buttons added below are its children, lie above it and take their own taps.
    AddImage(panel, Sprite::Of(SpriteShape::Rect), Color::Clear(), true);
    Button& start = panel.AddComponent<Button>();
    // The button covers the whole screen, so a press must not tint or scale it.
    start.SetTransition(SelectableTransition::None);
    OnClick(start, &cm, &CanvasManager::StartPanel_Click);
    cm._startPanel = &panel;
    Transform& p = panel.transform();

    // World title on a ribbon.
    GameObject& ribbon = Panel("WorldRibbon", p, {0.5f, 0.855f}, {0, 0}, {700, 150}, kOrange, 60);
    Panel("WorldRibbonLip", ribbon.transform(), {0.5f, 0}, {0, 8}, {660, 16},
          {0.85f, 0.42f, 0.05f, 1}, 8);
    Icon("WorldStarL", ribbon.transform(), SpriteShape::Star, {0, 0.5f}, {-10, 10}, {110, 110},
         kGold);
    Icon("WorldStarR", ribbon.transform(), SpriteShape::Star, {1, 0.5f}, {10, 10}, {110, 110},
         kGold);
    Text& worldName =
        Label("WorldName", ribbon.transform(), {0.5f, 0.5f}, {0, 6}, {640, 130}, "WORLD 1", 92);
    worldName.SetOutlineWidth(5);
    // The text is registered with the manager, which can replace the "WORLD 1" set here.
    cm._listWorldName.emplace_back(&worldName);

    // The world's six levels as a path of nodes.
    GameObject& map = MakeRect("LevelMap", p, {0.5f, 0.75f}, {0, 0}, {900, 200});
    Panel("MapPath", map.transform(), {0.5f, 0.5f}, {0, 0}, {780, 18}, {1, 1, 1, 0.6f}, 9);
    // The position inside the world, 0 to 5, comes from the saved level number, while the world
    // itself comes from the scene index.
    const int32_t current = n % 6;
    for (int32_t i = 0; i < 6; ++i) {
        // The nodes are 150 apart and symmetric about the centre: -375, -225, -75, 75, 225 and
        // 375.
        const float x = -375.0f + 150.0f * static_cast<float>(i);
        const bool done = i < current;
        const bool here = i == current;
        const float d = here ? 132.0f : 100.0f;
        GameObject& node =
            MakeRect(fmt::format("LevelNode{}", i), map.transform(), {0.5f, 0.5f}, {x, 0}, {d, d});
        // Levels before the current one are green with a check, the current one is orange, larger
        // and pulsing, and later ones are pale with dark numbers.
        const Color face = done ? kGreen : here ? kOrange : Color{0.93f, 0.94f, 0.97f, 1};
        AddImage(node, Sprite::Of(SpriteShape::Circle), face);
        Icon("Rim", node.transform(), Ring(8, d), {0.5f, 0.5f}, {0, 0}, {d, d}, {1, 1, 1, 0.9f});
        if (done) {
            Icon("Done", node.transform(), SpriteShape::Check, {0.5f, 0.5f}, {0, 0},
                 {d * 0.55f, d * 0.55f}, kWhite);
        } else {
            // The number keeps counting after 36 levels. With a saved level of 38 and scene index
            // 2, the world is 0 and node 2 is current, so it reads 0 + 2 + 1 + 36 = 39, one more
            // than the saved zero-based level. The 64-bit sum avoids overflow at very high levels.
            Label("Number", node.transform(), {0.5f, 0.5f}, {0, 0}, {d, d},
                  std::to_string(int64_t{world} * 6 + i + 1 + int64_t{n / 36} * 36), here ? 58 : 44,
                  here ? kWhite : kInk);
        }
        if (here) node.AddComponent<UiPulse>().amplitude = 0.07f;
        if (i == 4) {
            Icon("Boss", node.transform(), SpriteShape::Crown, {0.5f, 1}, {0, 34}, {80, 64}, kGold);
        }
        // Gift marks are appended for nodes 1, 3 and 4 in that order, so list entries 0, 1 and 2
        // stand for those nodes and not for the node index itself.
        if (i == 1 || i == 3 || i == 4) {
            Image& gift = Icon(fmt::format("GiftMark{}", i), node.transform(), SpriteShape::Chest,
                               {0.5f, 0}, {0, -40}, {70, 60}, {1, 0.45f, 0.55f, 1});
            cm._giftUIInListMap.emplace_back(&gift.gameObject());
        }
    }

    // The call to play.
    Text& tap = Label("TapToPlay", p, {0.5f, 0.31f}, {0, 0}, {900, 140}, "TAP TO PLAY", 96);
    tap.SetOutlineWidth(6);
    tap.gameObject().AddComponent<UiPulse>().amplitude = 0.05f;
    Image& hand =
        Icon("TapHand", p, SpriteShape::Hand, {0.5f, 0.31f}, {300, -110}, {150, 150}, kWhite);
    auto& bob = hand.gameObject().AddComponent<UiFloat>();
    bob.direction = {-30, 30};
    bob.period = 1.0f;

    // Auto-attack switch.
    GameObject& autoRow =
        Panel("AutoAttackRow", p, {0.5f, 0.225f}, {0, 0}, {520, 110}, kPanelDark, 55);
    GameObject& box =
        Panel("CbAutoAttack", autoRow.transform(), {0, 0.5f}, {70, 0}, {84, 84}, kWhite, 20, true);
    Toggle& toggle = box.AddComponent<Toggle>();
    Image& check =
        Icon("Check", box.transform(), SpriteShape::Check, {0.5f, 0.5f}, {0, 0}, {64, 64}, kGreen);
    toggle.SetGraphic(&check);
    // The switch is set off without notifying, and before the listener is attached, so building
    // the panel never reports a change to the manager.
    toggle.SetIsOnWithoutNotify(false);
    // The handler holds a checked reference, so a change that arrives after the manager is gone is
    // ignored.
    toggle.onValueChanged().AddListener([ref = Ref<CanvasManager>(&cm)](bool on) {
        if (ref) ref->CbAutoAttack_ChangeValue(on);
    });
    Label("AutoAttackLabel", autoRow.transform(), {0.5f, 0.5f}, {50, 0}, {380, 100}, "Auto attack",
          52, kWhite, TextAnchor::MiddleLeft);

    // Bottom row: collection, workshop, zoo, missions, idle chest.
    // Bottom row: kept clear of the home indicator on phones that have one.
    GameObject& bottom = MakeRect("BottomRow", p, {0.5f, 0.095f}, {0, 0}, {1000, 200});
    bottom.AddComponent<SafeScreenUIControl>();
    Transform& row = bottom.transform();
    // The five tiles share this centre anchor and stand 200 apart. At 180 wide they leave gaps of
    // 20 and span 980 of the row's 1000 units.
    const Vector2 at{0.5f, 0.5f};
    Button& shop =
        TileButton("BtnOpenShop", row, at, {-400, 0}, 180, kBlue, SpriteShape::Paw, "Animals");
    OnClick(shop, &cm, &CanvasManager::BtnOpenShop_Click);
    // The collection tutorials read this field, _btnStartHybrid and _btnLand to pin their hints
    // over the tiles, so the start panel has to be built before those tutorials.
    cm._btnStartZoo = &shop.gameObject();
    Button& hybrid = TileButton("BtnOpenHybrid", row, at, {-200, 0}, 180, kPurple,
                                SpriteShape::Lightning, "Hybrid");
    OnClick(hybrid, &cm, &CanvasManager::BtnOpenHybrid_Click);
    cm._btnStartHybrid = &hybrid.gameObject();
    Button& land =
        TileButton("btnOpenLandIdleScene", row, at, {0, 0}, 180, kGreen, SpriteShape::Home, "Zoo");
    OnClick(land, &cm, &CanvasManager::btnOpenLandIdleScene_Click);
    cm._btnLand = &land.gameObject();
    Button& mission = TileButton("BtnStartPanelMission", row, at, {200, 0}, 180, kOrange,
                                 SpriteShape::Trophy, "Missions");
    OnClick(mission, &cm, &CanvasManager::BtnStartPanelMission_Click);
    cm._btnStartMission = &mission.gameObject();
    GameObject& dot = MakeRect("NotifiMission", mission.transform(), {1, 1}, {-18, -18}, {52, 52});
    AddImage(dot, Sprite::Of(SpriteShape::Circle), kRed);
    Icon("Mark", dot.transform(), SpriteShape::Exclamation, {0.5f, 0.5f}, {0, 0}, {30, 30}, kWhite);
    cm._imgNotifiMission = &dot;
    // The idle chest belongs to the zoo's chest panel, which binds it.
    Button& chest =
        TileButton("BtnChest", row, at, {400, 0}, 180, kGold, SpriteShape::Chest, "Chest");
    cm._btnChestIdle = &chest.gameObject();

    // Settings, top right.
    Button& settings =
        MakeButton("BtnStartPanelSetting", p, {1, 1}, {-95, -75}, {120, 120}, kPanelDark, "");
    Sprite gear = Sprite::Of(SpriteShape::Gear, {90, 90});
    // The tooth count is set on the sprite before the icon is made from it, which is why this icon
    // can't use the shape overload.
    gear.points = 8;
    Icon("Gear", settings.transform(), gear, {0.5f, 0.5f}, {0, 0}, {84, 84}, kWhite);
    OnClick(settings, &cm, &CanvasManager::BtnStartPanelSetting_Click);
}

// ---- Combat HUD ----

void FighterIcon(const std::string& name, Transform& parent, Vector2 pos, Color ring, Image*& out) {
    // The frame is 170 across and the face 142, so a coloured ring 14 units wide remains visible
    // and marks the side. The frame's name ends in "Frame", which the lookup in BuildCombatHud
    // depends on.
    GameObject& frame = MakeRect(name + "Frame", parent, {0.5f, 0.5f}, pos, {170, 170});
    AddImage(frame, Sprite::Of(SpriteShape::Circle), ring);
    GameObject& face = MakeRect(name + "Face", frame.transform(), {0.5f, 0.5f}, {0, 0}, {142, 142});
    // A mid-blue face, so that both near-white and near-black icons show on it.
    AddImage(face, Sprite::Of(SpriteShape::Circle), Color{0.6f, 0.71f, 0.88f, 1});
    // The caller receives the inner picture, not the frame, so changing its sprite leaves the ring
    // and the face as they are. The paw is what shows until then.
    out = &Icon(name, face.transform(), SpriteShape::Paw, {0.5f, 0.5f}, {0, 0}, {100, 100}, kInk);
}

void BuildCombatHud(CanvasManager& cm, Transform& root, const LevelCanvasInput& in) {
    GameObject& hud = MakeStretched("CombatUI", root);
    cm._combatUI = &hud;
    Transform& h = hud.transform();

    GameObject& top = Panel("FightBar", h, {0.5f, 0.866f}, {0, 0}, {1030, 230}, kPanelDark, 50);
    Transform& t = top.transform();
    // FighterIcon fills these through its reference parameters, and they are then stored in the
    // manager's fields.
    Image* playerIcon = nullptr;
    Image* enemyIcon = nullptr;
    FighterIcon("PlayerIcon", t, {-405, 12}, kGreen, playerIcon);
    FighterIcon("EnemyIcon", t, {405, 12}, kRed, enemyIcon);
    cm._playerIcon = playerIcon;
    cm._enemyIcon = enemyIcon;
    Image* shield = nullptr;
    // Bar returns the health fill and writes the shield's image through the pointer. The two share
    // one back, so they line up exactly.
    cm._playerHPBar = &Bar("PlayerHPBar", t, {0.5f, 0.5f}, {-148, 42}, {330, 56}, kGreen,
                           FillOrigin::Left, &shield, {0.55f, 0.85f, 1, 1});
    cm._playerHPFakeBar = shield;
    // Bars are made full, so the shield is emptied here; otherwise the fighter would seem to start
    // with one.
    cm._playerHPFakeBar->SetFillAmount(0);
    cm._enemyHPBar =
        &Bar("EnemyHPBar", t, {0.5f, 0.5f}, {148, 42}, {330, 56}, kRed, FillOrigin::Right);
    Icon("PlayerHeart", t, SpriteShape::Heart, {0.5f, 0.5f}, {-300, 42}, {50, 50}, kRed);
    Icon("EnemyHeart", t, SpriteShape::Heart, {0.5f, 0.5f}, {300, 42}, {50, 50}, kRed);
    cm._specialSkillBar = &Bar("SpecialSkillBar", t, {0.5f, 0.5f}, {-148, -26}, {330, 34}, kPurple);
    cm._specialSkillBar->SetFillAmount(0);
    Icon("SkillIcon", t, SpriteShape::Lightning, {0.5f, 0.5f}, {-300, -26}, {40, 40}, kGold);
    Text& vs = Label("Versus", t, {0.5f, 0.5f}, {0, -30}, {150, 110}, "VS", 76, kGold);
    vs.SetOutlineWidth(5);

    // One marker per enemy, lit when that enemy is beaten.
    const int32_t count = std::max(1, in.enemyCount);
    // The count is at least 1, so the row never has zero width, even when the level reports no
    // enemies.
    GameObject& row = MakeRect("EnemyStatus", h, {0.5f, 0.8f}, {0, 0}, {90.0f * count, 90});
    for (int32_t i = 0; i < count; ++i) {
        // This centres the row for any count: three slots land at -90, 0 and 90, and two at -45
        // and 45.
        const float x = (static_cast<float>(i) - (count - 1) * 0.5f) * 90.0f;
        GameObject& slot = MakeRect(fmt::format("EnemySlot{}", i), row.transform(), {0.5f, 0.5f},
                                    {x, 0}, {72, 72});
        AddImage(slot, Sprite::Of(SpriteShape::Circle), kPanelDark);
        Icon("Paw", slot.transform(), SpriteShape::Paw, {0.5f, 0.5f}, {0, 0}, {44, 44},
             {1, 1, 1, 0.7f});
        // The green disc has the slot's full size and is made after the paw, so activating it
        // covers the paw completely. List index i matches enemy slot i.
        GameObject& beaten = MakeRect("Beaten", slot.transform(), {0.5f, 0.5f}, {0, 0}, {72, 72});
        AddImage(beaten, Sprite::Of(SpriteShape::Circle), kGreen);
        Icon("Check", beaten.transform(), SpriteShape::Check, {0.5f, 0.5f}, {0, 0}, {46, 46},
             kWhite);
        beaten.SetActive(false);
        cm._enemyStatus.emplace_back(&beaten);
    }
    // A run has no enemy fighter: the bar shows the fighter's side only.
    if (in.level && in.level->isNewControll) {
        // The enemy's parts are hidden and not left out, so the manager's fields still point at
        // real objects. The names must match those given above: "EnemyIconFrame" comes from
        // FighterIcon's suffix, and "EnemyHPBar" is the bar's back, which takes its fill with it.
        row.SetActive(false);
        for (const char* part : {"EnemyIconFrame", "EnemyHPBar", "EnemyHeart", "Versus"}) {
            if (Transform* found = t.Find(part)) found->gameObject().SetActive(false);
        }
    }

    // Combat effects: one pops up at a time on a hit.
    const char* words[] = {"POW!", "BAM!", "WHAM!", "SMASH!"};
    // Colours and places run parallel to the words, and the loop below takes four of each. A fifth
    // word needs an entry in all three arrays and a new loop bound.
    const Color colours[] = {kGold, kOrange, {1, 0.4f, 0.5f, 1}, {0.5f, 0.9f, 1, 1}};
    // The pop grows a word to about 1.45 times its size: placed so that even "SMASH!" stays on
    // the screen at its largest.
    const Vector2 places[] = {{-150, 0}, {140, 60}, {-100, 120}, {120, -40}};
    for (int i = 0; i < 4; ++i) {
        Text& word = Label(fmt::format("CombatEffect{}", i), h, {0.5f, 0.62f}, places[i],
                           {560, 190}, words[i], 112, colours[i]);
        word.SetOutlineWidth(8);
        word.SetOutlineColor({0.25f, 0.05f, 0.1f, 0.9f});
        // The state name given to the controller has to match the one set on the pop component, or
        // the scaling would not follow the animation.
        auto& animator = word.gameObject().AddComponent<Animator>(UiPopController("Show", 0.35f));
        auto& pop = word.gameObject().AddComponent<UiStatePop>();
        pop.animator = &animator;
        pop.state = "Show";
        pop.amplitude = 0.45f;
        // Each word starts hidden, and the list stores its Animator, through which the manager can
        // reach the object.
        word.gameObject().SetActive(false);
        cm._combatEffect.emplace_back(&animator);
    }

    // The special skill, for a video.
    Button& skill =
        MakeButton("BtnSpecialSkill", h, {0.83f, 0.16f}, {0, 0}, {230, 230}, kPurple, "");
    skill.gameObject().AddComponent<UiPulse>().amplitude = 0.05f;
    Icon("Bolt", skill.transform(), SpriteShape::Lightning, {0.5f, 0.58f}, {0, 0}, {120, 120},
         kGold);
    Label("SkillLabel", skill.transform(), {0.5f, 0}, {0, 40}, {230, 60}, "SKILL", 46);
    GameObject& badge = MakeRect("VideoBadge", skill.transform(), {1, 1}, {-20, -20}, {80, 80});
    AddImage(badge, Sprite::Of(SpriteShape::Circle), kRed);
    Icon("Video", badge.transform(), SpriteShape::Video, {0.5f, 0.5f}, {0, 0}, {50, 50}, kWhite);
    OnClick(skill, &cm, &CanvasManager::BtnSpecialSkill_Click);
    // The skill button begins hidden even inside the HUD, so showing the HUD doesn't show it; it
    // has to be activated on its own.
    skill.gameObject().SetActive(false);
    cm._btnSpecialSkill = &skill.gameObject();

    hud.SetActive(false);
}

void BuildBossImage(CanvasManager& cm, Transform& root) {
    GameObject& banner = MakeRect("BossFightImage", root, {0.5f, 0.6f}, {0, 0}, {1080, 300});
    AddImage(banner, Sprite::Of(SpriteShape::Rect), {0.6f, 0.05f, 0.1f, 0.85f});
    Text& text = Label("BossFightText", banner.transform(), {0.5f, 0.5f}, {0, 0}, {1000, 260},
                       "BOSS FIGHT!", 150, kGold);
    text.SetOutlineWidth(8);
    Icon("CrownL", banner.transform(), SpriteShape::Crown, {0, 0.5f}, {90, 90}, {130, 100}, kGold);
    Icon("CrownR", banner.transform(), SpriteShape::Crown, {1, 0.5f}, {-90, 90}, {130, 100}, kGold);
    // The pop component sits on the banner itself, so text and crowns grow together with the
    // background.
    banner.AddComponent<UiPopIn>().from = 0.4f;
    banner.SetActive(false);
    cm._imgBossFight = &banner;
}

// ---- Coins ----

void BuildCoinBar(CanvasManager& cm, Transform& root) {
    GameObject& bar = Panel("CoinBar", root, {0, 1}, {230, -75}, {360, 96}, kPanelDark, 48);
    Image& coin =
        Icon("CoinIcon", bar.transform(), SpriteShape::Coin, {0, 0.5f}, {50, 0}, {92, 92}, kGold);
    // The animation sits on the coin picture alone, so the bar and its number stay still while the
    // coin pops. "CoinAni" must be the same in the controller and in the pop component.
    auto& animator = coin.gameObject().AddComponent<Animator>(UiPopController("CoinAni", 0.25f));
    auto& pop = coin.gameObject().AddComponent<UiStatePop>();
    pop.animator = &animator;
    pop.state = "CoinAni";
    pop.amplitude = 0.3f;
    cm._coinAni = &animator;
    cm._coinTranform = &coin.transform();
    Text& amount = Label("CoinText", bar.transform(), {0.5f, 0.5f}, {40, 0}, {250, 90}, "0", 56,
                         kWhite, TextAnchor::MiddleCenter);
    // The coin text goes into a list, so more than one label can show the player's coins.
    cm._listTextCoin.emplace_back(&amount);
}

void BuildCoinFly(CanvasManager& cm, Transform& root, int32_t coins) {
    GameObject& layer = MakeStretched("PanelCoin", root);
    // Transparent and without raycasts, so the layer never blocks a button while coins fly over
    // the screen.
    AddImage(layer, Sprite::Of(SpriteShape::Rect), Color::Clear(), false);
    GameObject& holder = MakeRect("CoinHolder", layer.transform(), {0.5f, 0.5f}, {0, 0}, {10, 10});
    for (int32_t i = 0; i < coins; ++i) {
        // Coins are scattered in a spiral: each turns 2.4 radians (about 137 degrees) from the one
        // before and lies 9 units further out, which spreads them without lining up. Coin 1 has
        // radius 29 and lands near (-21, 20).
        const float a = static_cast<float>(i) * 2.4f;
        const float r = 20.0f + 9.0f * static_cast<float>(i);
        Image& c = Icon(fmt::format("Coin{}", i), holder.transform(), SpriteShape::Coin,
                        {0.5f, 0.5f}, {r * std::cos(a), r * std::sin(a)}, {76, 76}, kGold);
        // The coins are hidden one by one as well as through the layer, so activating the layer
        // alone shows nothing and each coin can be released separately.
        c.gameObject().SetActive(false);
    }
    layer.SetActive(false);
    // The stored transform is the layer's; the coins are one level deeper, under "CoinHolder".
    cm._panelCoinTraform = &layer.transform();
}

// ---- Settings ----

void SwitchButton(const std::string& name, Transform& parent, Vector2 pos, SpriteShape shape,
                  const std::string& caption, GameObject*& on, GameObject*& off, Text*& status,
                  Button*& button) {
    // The button is transparent because its two faces carry the colour. Both faces are left active
    // here, so whoever receives them must show one and hide the other.
    button = &MakeButton(name, parent, {0.5f, 0.5f}, pos, {200, 200}, Color::Clear(), "");
    GameObject& onFace = MakeStretched("On", button->transform());
    AddImage(onFace, Sprite::RoundedRect(60, {200, 200}), kGreen).SetType(ImageType::Sliced);
    Icon("Icon", onFace.transform(), shape, {0.5f, 0.5f}, {0, 0}, {120, 120}, kWhite);
    GameObject& offFace = MakeStretched("Off", button->transform());
    AddImage(offFace, Sprite::RoundedRect(60, {200, 200}), kGrey).SetType(ImageType::Sliced);
    Sprite slashed = Sprite::Of(shape, {120, 120});
    // The off icon is the same shape with a slash through it, so one shape argument serves both
    // faces.
    slashed.slashed = true;
    Icon("Icon", offFace.transform(), slashed, {0.5f, 0.5f}, {0, 0}, {120, 120}, kWhite);
    on = &onFace;
    off = &offFace;
    // The caption hangs on the card and not on the button: its centre is 150 below the button's,
    // which leaves it clear of the 200-unit face.
    status = &Label(name + "Status", parent, {0.5f, 0.5f}, {pos.x, pos.y - 150}, {300, 70}, caption,
                    48, kInk);
}

void BuildSettings(CanvasManager& cm, Transform& root) {
    GameObject& panel = Dim("SettingPanel", root);
    GameObject& box =
        Panel("SettingBox", panel.transform(), {0.5f, 0.5f}, {0, 0}, {820, 760}, kPanel, 60, true);
    // The card pops in; the shade covers the whole screen from the first frame, so a quick
    // second tap cannot reach the buttons beneath it.
    box.AddComponent<UiPopIn>();
    Transform& b = box.transform();
    GameObject& header = Panel("Header", b, {0.5f, 1}, {0, -10}, {600, 130}, kBlue, 55);
    Label("Title", header.transform(), {0.5f, 0.5f}, {0, 0}, {580, 120}, "SETTINGS", 72);
    // These have no value until the two SwitchButton calls below fill them through reference
    // parameters, so nothing may use them before that.
    GameObject *musicOn, *musicOff, *soundOn, *soundOff;
    Text *musicStatus, *soundStatus;
    Button *music, *sound;
    // The saved settings choose the first captions here, at build time; later changes go through
    // the stored status texts.
    const bool m = PlayerPrefManager::MusicStatus();
    const bool s = PlayerPrefManager::SoundStatus();
    SwitchButton("BtnSettingMusic", b, {-180, 60}, SpriteShape::MusicNote,
                 m ? "Music On" : "Music Off", musicOn, musicOff, musicStatus, music);
    SwitchButton("BtnSettingSound", b, {180, 60}, SpriteShape::Speaker,
                 s ? "Sound On" : "Sound Off", soundOn, soundOff, soundStatus, sound);
    OnClick(*music, &cm, &CanvasManager::BtnSettingMusic_Click);
    OnClick(*sound, &cm, &CanvasManager::BtnSettingSound_Click);
    cm._musicOn = musicOn;
    cm._musicOff = musicOff;
    cm._soundOn = soundOn;
    cm._sounOff = soundOff;
    cm._musicStatus = musicStatus;
    cm._soundStatus = soundStatus;
    Button& close = MakeButton("BtnSettingClose", b, {1, 1}, {-30, -30}, {120, 120}, kRed, "");
    Icon("Cross", close.transform(), SpriteShape::Cross, {0.5f, 0.5f}, {0, 0}, {64, 64}, kWhite);
    OnClick(close, &cm, &CanvasManager::BtnSettingClose_Click);
    close.gameObject().AddComponent<BackButton>();
    Label("Version", b, {0.5f, 0}, {0, 70}, {700, 60}, "Zoo Fight", 40, kGrey);
    // Deactivated once fully built, like the other panels, so the stored references are valid
    // before it is first shown.
    panel.SetActive(false);
    cm._settingPanel = &panel;
}

// ---- Win panel ----

void BuildSpinMeter(CanvasManager& cm, Transform& parent) {
    GameObject& meter = MakeRect("SpinMeter", parent, {0.5f, 0.5f}, {0, -20}, {600, 600});
    Transform& m = meter.transform();
    struct Segment {
        float from, to;
        Color color;
        const char* label;
    };
    // Angles are the pointer's turn about z, counter-clockwise from straight up.
    const Segment segments[] = {{100, 140, {0.35f, 0.7f, 1, 1}, "x2"},
                                {40, 100, kGreen, "x3"},
                                {0, 40, kOrange, "x4"},
                                {-20, 0, kRed, "x5"}};
    // Each arc is a ring filled counter-clockwise from the top by its share of the circle, then
    // turned to its start angle. For "x3", 60 of 360 degrees gives a fill of about 0.167, and a
    // turn of 40 makes it cover 40 to 100. The four ranges join without gaps from -20 to 140, so a
    // changed edge must be changed in its neighbour too.
    for (const Segment& seg : segments) {
        GameObject& arc =
            MakeRect(std::string("Arc") + seg.label, m, {0.5f, 0.5f}, {0, 0}, {560, 560});
        Image& image = AddImage(arc, Ring(90, 560), seg.color);
        image.SetType(ImageType::Filled);
        image.SetFillMethod(FillMethod::Radial360);
        image.SetFillOrigin(FillOrigin::Top);
        image.SetFillClockwise(false);
        image.SetFillAmount((seg.to - seg.from) / 360.0f);
        arc.transform().SetLocalEulerAngles({0, 0, seg.from});
        // The label sits at the middle of its range, 235 units out. Sine is negated because
        // counter-clockwise from the top leads left: "x3" has its middle at 70 degrees and lands
        // near (-221, 80), while "x5" at -10 lands on the right, near (41, 231).
        const float mid = (seg.from + seg.to) * 0.5f * math::kDeg2Rad;
        Label(std::string("Label") + seg.label, m, {0.5f, 0.5f},
              {-235 * std::sin(mid), 235 * std::cos(mid)}, {120, 80}, seg.label, 50);
    }
    // The pivot is a small rect at the meter's centre. The needle is 300 long and offset by 150,
    // so its tail lies on the pivot, and turning the pivot sweeps the tip round the arcs.
    GameObject& pivot = MakeRect("SpinPoint", m, {0.5f, 0.5f}, {0, 0}, {10, 10});
    GameObject& needle = MakeRect("Needle", pivot.transform(), {0.5f, 0.5f}, {0, 150}, {70, 300});
    AddImage(needle, Sprite::Arrow(90, {70, 300}), kWhite);
    GameObject& hub = MakeRect("Hub", m, {0.5f, 0.5f}, {0, 0}, {70, 70});
    AddImage(hub, Sprite::Of(SpriteShape::Circle), kInk);
    // The pivot is what the manager turns, not the needle. Its z angle uses the same scale as the
    // segment table above, so 70 degrees points at "x3".
    cm._spinPoint = &pivot.transform();
}

void BuildWinPanel(CanvasManager& cm, Transform& root, const LevelCanvasInput& in) {
    GameObject& panel = Dim("WinPanel", root, {0.02f, 0.05f, 0.12f, 0.72f});
    Transform& w = panel.transform();
    Text& title =
        Label("VictoryTitle", w, {0.5f, 0.85f}, {0, 0}, {1000, 180}, "VICTORY!", 140, kGold);
    title.SetOutlineWidth(8);
    title.gameObject().AddComponent<UiPopIn>().from = 0.5f;
    Icon("StarL", w, SpriteShape::Star, {0.5f, 0.85f}, {-430, 10}, {110, 110}, kGold);
    Icon("StarR", w, SpriteShape::Star, {0.5f, 0.85f}, {430, 10}, {110, 110}, kGold);

    // The reward: an egg that becomes the animal when the bar fills.
    GameObject& reward = MakeRect("RewardAnimal", w, {0.5f, 0.68f}, {0, 0}, {420, 420});
    Transform& r = reward.transform();
    // Created first among the reward's children so that the rays lie behind the frame, the egg and
    // the animal.
    GameObject& rays = MakeRect("ClaimEffect", r, {0.5f, 0.5f}, {0, 0}, {520, 520});
    AddImage(rays, Sprite::Star(12, {520, 520}), {1, 0.9f, 0.4f, 0.45f});
    rays.AddComponent<Autorotate>().rotationSpeed = {0, 0, 40};
    rays.SetActive(false);
    cm._effectClaimAnimal = &rays;
    GameObject& frame = MakeRect("RewardFrame", r, {0.5f, 0.5f}, {0, 0}, {330, 330});
    AddImage(frame, Sprite::Of(SpriteShape::Circle), {1, 1, 1, 0.18f});
    GameObject& egg = MakeRect("Egg", r, {0.5f, 0.5f}, {0, 0}, {200, 250});
    AddImage(egg, Sprite::Of(SpriteShape::Circle), {1, 0.96f, 0.86f, 1});
    Icon("EggSpot1", egg.transform(), SpriteShape::Circle, {0.5f, 0.5f}, {-40, 40}, {50, 50},
         {0.55f, 0.8f, 1, 1});
    Icon("EggSpot2", egg.transform(), SpriteShape::Circle, {0.5f, 0.5f}, {45, -20}, {36, 36},
         {1, 0.6f, 0.7f, 1});
    Icon("EggQuestion", egg.transform(), SpriteShape::Question, {0.5f, 0.5f}, {0, -10}, {90, 90},
         {0.95f, 0.7f, 0.3f, 1});
    egg.AddComponent<UiPulse>().amplitude = 0.04f;
    // Egg and animal picture share the same centre. The egg starts visible and the animal hidden,
    // so the manager changes one into the other by switching both.
    cm._imgEgg = &egg;
    GameObject& animal = MakeRect("RawRewardAnimal", r, {0.5f, 0.5f}, {0, 0}, {400, 400});
    RawImage& raw = animal.AddComponent<RawImage>();
    // Without a claim texture the picture is still created, just with no texture set, so the
    // stored reference stays valid. The texture is passed as id, width and height, not as an
    // owning object.
    if (in.claimTexture)
        raw.SetTexture(
            {in.claimTexture->id(), in.claimTexture->width(), in.claimTexture->height()});
    animal.SetActive(false);
    cm._imgRaw_RewardAnimal = &animal;

    GameObject& barRoot = MakeRect("RewardBar", w, {0.5f, 0.563f}, {0, 0}, {640, 70});
    cm._imgRewardAnimalbar =
        &Bar("RewardBarBack", barRoot.transform(), {0.5f, 0.5f}, {0, 0}, {640, 70}, kOrange);
    Label("RewardBarText", barRoot.transform(), {0.5f, 0.5f}, {0, 0}, {600, 70}, "NEW ANIMAL", 40);

    // The level's coins.
    GameObject& coins = Panel("RewardCoins", w, {0.5f, 0.507f}, {0, 0}, {360, 90}, kPanelDark, 45);
    // This label and the one on the collect button both go into _txtRewardCoins, so the two show
    // the same reward when the list is written.
    Icon("Coin", coins.transform(), SpriteShape::Coin, {0, 0.5f}, {55, 0}, {76, 76}, kGold);
    cm._txtRewardCoins.emplace_back(
        &Label("RewardCoinsText", coins.transform(), {0.5f, 0.5f}, {35, 0}, {240, 90}, "0", 58));

    // The meter is a 600-unit square hung in an area 360 high, so it reaches past the area's
    // edges. The area positions the meter and does not clip it.
    BuildSpinMeter(cm, *&MakeRect("SpinArea", w, {0.5f, 0.348f}, {0, 0}, {600, 360}).transform());

    // Watch a video for the multiplied coins.
    Button& next =
        MakeButton("BtnWinPanel_AdsReward", w, {0.5f, 0.178f}, {0, 0}, {640, 170}, kGreen, "");
    next.gameObject().AddComponent<UiPulse>().amplitude = 0.03f;
    GameObject& vid = MakeRect("VideoBadge", next.transform(), {0, 0.5f}, {95, 0}, {110, 110});
    AddImage(vid, Sprite::Of(SpriteShape::Circle), {0, 0, 0, 0.25f});
    Icon("Video", vid.transform(), SpriteShape::Video, {0.5f, 0.5f}, {0, 0}, {70, 70}, kWhite);
    // The multiplied amount has a field of its own, apart from the plain reward texts, because it
    // depends on where the pointer stands.
    cm._txtCoinAdsReward =
        &Label("AdsRewardText", next.transform(), {0.5f, 0.5f}, {30, 0}, {300, 150}, "0", 84);
    Icon("Coin", next.transform(), SpriteShape::Coin, {1, 0.5f}, {-80, 0}, {90, 90}, kGold);
    OnClick(next, &cm, &CanvasManager::BtnWinPanel_AdsReward_Click);
    cm._btnNext = &next;

    // Or just take the coins.
    GameObject& collectGo = MakeRect("BtnWinPanel_Collect", w, {0.5f, 0.088f}, {0, 0}, {520, 100});
    // Second to the video button, yet plainly a button: a solid dark pill, white text.
    AddImage(collectGo, Sprite::RoundedRect(50, {520, 100}), {0.10f, 0.13f, 0.25f, 0.88f}, true)
        .SetType(ImageType::Sliced);
    Button& collect = collectGo.AddComponent<Button>();
    Label("CollectLabel", collectGo.transform(), {0.5f, 0.5f}, {-82, 0}, {260, 100}, "Collect", 54,
          kWhite, TextAnchor::MiddleRight);
    Icon("Coin", collectGo.transform(), SpriteShape::Coin, {0.5f, 0.5f}, {95, 0}, {60, 60}, kGold);
    cm._txtRewardCoins.emplace_back(&Label("CollectCoins", collectGo.transform(), {0.5f, 0.5f},
                                           {202, 0}, {140, 100}, "0", 54, kWhite,
                                           TextAnchor::MiddleLeft));
    OnClick(collect, &cm, &CanvasManager::BtnWinPanel_Collect_Click);
    // The collect button starts hidden, so at first the panel offers the video button alone; the
    // manager holds the object to reveal it later.
    collectGo.SetActive(false);
    cm._txtCollect = &collectGo;

    // The full bar's offer: take the animal for a video. Its shade dims the panel's own
    // buttons, which take no press while the offer is up.
    GameObject& offer = Dim("GetAnimalPanel", w);
    GameObject& box = Panel("GetAnimalBox", offer.transform(), {0.5f, 0.3f}, {0, 0}, {900, 560},
                            kPanel, 60, true);
    box.AddComponent<UiPopIn>();
    Label("GetAnimalTitle", box.transform(), {0.5f, 1}, {0, -80}, {820, 110}, "A NEW FRIEND!", 72,
          kOrange);
    Label("GetAnimalText", box.transform(), {0.5f, 1}, {0, -180}, {820, 90},
          "Watch a video to take it home", 44, kInk);
    Button& take = WideButton("BtnWinPanel_AdGetAnimal", box.transform(), {0.5f, 0}, {0, 230},
                              {560, 150}, kGreen, "GET IT!", 70, SpriteShape::Video);
    take.gameObject().AddComponent<UiPulse>().amplitude = 0.04f;
    OnClick(take, &cm, &CanvasManager::BtnWinPanel_AdGetAnimal_Click);
    GameObject& noGo =
        MakeRect("BtnWinPanel_NoThankGetAnimal", box.transform(), {0.5f, 0}, {0, 80}, {400, 90});
    // An invisible image that takes raycasts gives the text-only button a press area of its full
    // 400 by 90 rect.
    AddImage(noGo, Sprite::Of(SpriteShape::Rect), Color::Clear(), true);
    Button& no = noGo.AddComponent<Button>();
    Label("NoThanks", noGo.transform(), {0.5f, 0.5f}, {0, 0}, {400, 90}, "No, thanks", 48, kGrey);
    OnClick(no, &cm, &CanvasManager::BtnWinPanel_NoThankGetAnimal_Click);
    // The refusal starts hidden inside the offer, so opening the offer doesn't show it; it has to
    // be switched on separately.
    noGo.SetActive(false);
    cm._txtNothankGetAnimal = &noGo;
    offer.SetActive(false);
    cm._getAnimalPanel = &offer;

    panel.SetActive(false);
    cm._winPanel = &panel;
}

// ---- Lose panel ----

void BuildLosePanel(CanvasManager& cm, Transform& root) {
    GameObject& panel = Dim("LosePanel", root, {0.08f, 0.02f, 0.05f, 0.72f});
    Transform& l = panel.transform();
    Text& title = Label("DefeatTitle", l, {0.5f, 0.76f}, {0, 0}, {1000, 180}, "DEFEATED", 140,
                        {1, 0.45f, 0.45f, 1});
    title.SetOutlineWidth(8);
    title.gameObject().AddComponent<UiPopIn>().from = 0.5f;
    GameObject& heart = MakeRect("BrokenHeart", l, {0.5f, 0.58f}, {0, 0}, {300, 300});
    AddImage(heart, Sprite::Of(SpriteShape::Heart), {0.55f, 0.55f, 0.6f, 1});
    // The crack is a child of the heart, so it moves, scales and hides along with it.
    Icon("Crack", heart.transform(), SpriteShape::Lightning, {0.5f, 0.5f}, {0, 0}, {120, 220},
         {0.25f, 0.2f, 0.25f, 1});
    Label("ReviveHint", l, {0.5f, 0.46f}, {0, 0}, {900, 80}, "Come back with half your health!", 46,
          kWhite);

    Button& revive = WideButton("BtnLosePanelRevive", l, {0.5f, 0.35f}, {0, 0}, {640, 170}, kGreen,
                                "REVIVE", 80, SpriteShape::Video);
    revive.gameObject().AddComponent<UiPulse>().amplitude = 0.04f;
    OnClick(revive, &cm, &CanvasManager::BtnLosePanelRevive_Click);

    Button& replay = WideButton("BtnLosePanel_Replay", l, {0.5f, 0.2f}, {0, 0}, {600, 130},
                                {0.35f, 0.42f, 0.6f, 1}, "Replay world", 50, SpriteShape::Replay);
    OnClick(replay, &cm, &CanvasManager::BtnLosePanel_Replay_Click);
    // Replay starts hidden beside the visible revive button and must be activated through
    // _btnRestart.
    replay.gameObject().SetActive(false);
    cm._btnRestart = &replay.gameObject();

    panel.SetActive(false);
    cm._losePanel = &panel;
}

// ---- Boosters ----

void BoosterCard(const std::string& key, Transform& parent, float x, SpriteShape shape, Color tint,
                 const std::string& amount, const std::string& what, Button*& buy,
                 GameObject*& used) {
    // The key names the card and its button, for example "CardHP" and "BtnBuyHP". The amount and
    // description are captions only: changing them here doesn't change what the booster gives.
    GameObject& card = Panel("Card" + key, parent, {0.5f, 0.5f}, {x, 10}, {290, 520}, kWhite, 40);
    Transform& c = card.transform();
    GameObject& disc = MakeRect("Disc", c, {0.5f, 1}, {0, -125}, {190, 190});
    AddImage(disc, Sprite::Of(SpriteShape::Circle), {tint.r, tint.g, tint.b, 0.2f});
    Icon("Icon", disc.transform(), shape, {0.5f, 0.5f}, {0, 0}, {130, 130}, tint);
    Label("Amount", c, {0.5f, 1}, {0, -270}, {280, 90}, amount, 72, tint);
    Label("What", c, {0.5f, 1}, {0, -335}, {280, 60}, what, 40, kInk);
    buy = &WideButton("BtnBuy" + key, c, {0.5f, 0}, {0, 80}, {260, 110}, kGreen, "FREE", 40,
                      SpriteShape::Video);
    // The mark has the same anchor, offset and size as the buy button and is made after it, so
    // once shown it covers the button exactly. Moving one means moving the other.
    GameObject& mark = Panel("Used", c, {0.5f, 0}, {0, 80}, {260, 110}, kGold, 40);
    Icon("Check", mark.transform(), SpriteShape::Check, {0, 0.5f}, {60, 0}, {70, 70}, kWhite);
    Label("Active", mark.transform(), {0.5f, 0.5f}, {30, 0}, {160, 100}, "ON", 50);
    mark.SetActive(false);
    used = &mark;
}

void BuildBoosters(CanvasManager& cm, Transform& root) {
    GameObject& panel = Dim("BoosterPanel", root);
    // The controller lives on the panel object itself, and that object is deactivated at the end,
    // so the controller is inactive whenever the panel is hidden.
    BoosterController& booster = panel.AddComponent<BoosterController>();
    Transform& p = panel.transform();
    GameObject& box =
        Panel("BoosterBox", p, {0.5f, 0.5f}, {0, 0}, {1000, 1080}, {0.96f, 0.93f, 1, 1}, 60, true);
    box.AddComponent<UiPopIn>();
    Transform& b = box.transform();
    GameObject& header = Panel("Header", b, {0.5f, 1}, {0, -20}, {700, 150}, kPurple, 60);
    Label("Title", header.transform(), {0.5f, 0.5f}, {0, 0}, {680, 140}, "POWER UP!", 84);
    Icon("Gift", b, SpriteShape::Chest, {0.5f, 1}, {-420, -40}, {130, 110}, kRed);
    Label("Subtitle", b, {0.5f, 1}, {0, -210}, {900, 70}, "Watch a video for a free booster", 44,
          kInk);
    // BoosterCard assigns these six through its reference parameters, so the three calls must come
    // before the bindings and fields below.
    Button *coin, *hp, *atk;
    GameObject *coinUsed, *hpUsed, *atkUsed;
    BoosterCard("Coin", b, -320, SpriteShape::Coin, {0.95f, 0.65f, 0.05f, 1}, "+250", "COINS", coin,
                coinUsed);
    BoosterCard("HP", b, 0, SpriteShape::Heart, kRed, "+100", "HEALTH", hp, hpUsed);
    BoosterCard("ATK", b, 320, SpriteShape::Sword, {0.95f, 0.45f, 0.1f, 1}, "+25", "ATTACK", atk,
                atkUsed);
    // The booster buttons call the booster controller and not the canvas manager, which keeps only
    // the panel's object.
    OnClick(*coin, &booster, &BoosterController::BtnBuyCoin_Click);
    OnClick(*hp, &booster, &BoosterController::BtnBuyHP_Click);
    OnClick(*atk, &booster, &BoosterController::BtnBuyATK_Click);
    booster._btnBuyCoin = coin;
    booster._btnBuyHp = hp;
    booster._btnBuyATK = atk;
    booster._btnCoinUsed = coinUsed;
    booster._btnHpUsed = hpUsed;
    booster._btnAtkUsed = atkUsed;
    Button& close = WideButton("BtnBoosterClose", b, {0.5f, 0}, {0, 100}, {560, 140}, kOrange,
                               "FIGHT!", 72, SpriteShape::Sword);
    OnClick(close, &booster, &BoosterController::BtnBoosterClose_Click);
    close.gameObject().AddComponent<BackButton>();
    panel.SetActive(false);
    cm._boosterPanel = &panel;
}

// ---- Tutorial hints ----

void SwipeHint(const std::string& name, Transform& parent, bool up, GameObject*& out) {
    GameObject& hint = MakeStretched(name, parent);
    Transform& h = hint.transform();
    Image& arrow = Icon("Arrow", h, Sprite::Arrow(up ? 90 : -90, {180, 360}), {0.5f, 0.42f},
                        {-120, 0}, {180, 360}, {1, 1, 1, 0.85f});
    (void)arrow;
    // The hand starts 120 units to the side the swipe comes from, and its movement points the
    // opposite way: up starts at -120 and moves by +260, down the reverse.
    Image& hand = Icon("Hand", h, SpriteShape::Hand, {0.5f, 0.42f}, {60, up ? -120.0f : 120.0f},
                       {200, 200}, kWhite);
    auto& move = hand.gameObject().AddComponent<UiFloat>();
    move.direction = {0, up ? 260.0f : -260.0f};
    move.period = 1.1f;
    GameObject& tag = Panel("Tip", h, {0.5f, 0.25f}, {0, 0}, {860, 150}, kPanelDark, 60);
    Text& text = Label("TipText", tag.transform(), {0.5f, 0.5f}, {0, 0}, {820, 140},
                       up ? "Swipe UP to attack!" : "Swipe DOWN to dodge!", 64,
                       up ? kGold : Color{0.55f, 0.85f, 1, 1});
    text.SetOutlineWidth(5);
    out = &hint;
}

void BuildTutorialControl(Transform& root, TutorialManager& tutorial) {
    // The hints lie over the fight but take no taps: the swipes go to the fighter.
    GameObject& overlay = Dim("TutorialControl", root, {0, 0, 0, 0.35f}, false);
    GameObject *up, *down;
    SwipeHint("TutorialSwipeUp", overlay.transform(), true, up);
    SwipeHint("TutorialSwipeDown", overlay.transform(), false, down);
    // The upward hint stays active inside the hidden overlay, so showing the overlay presents the
    // attack swipe first, and the dodge hint has to be switched on by the tutorial.
    down->SetActive(false);
    overlay.SetActive(false);
    tutorial._tutorialControl = &overlay;
    tutorial._tutorialSwipeUp = up;
    tutorial._tutorialSwipeDown = down;
}

void BuildRunnerHint(CanvasManager& cm, Transform& root) {
    // Unlike the swipe overlay, this shade takes taps: the whole screen is one button, and a press
    // anywhere on it calls the manager's handler.
    GameObject& panel = Dim("TutorialNewControlpanel", root, {0, 0, 0, 0.55f});
    Button& button = panel.AddComponent<Button>();
    button.SetTransition(SelectableTransition::None);
    OnClick(button, &cm, &CanvasManager::TutorialNewControlpanel_Click);
    Transform& p = panel.transform();
    Image& hand = Icon("Hand", p, SpriteShape::Hand, {0.5f, 0.45f}, {-160, 0}, {200, 200}, kWhite);
    auto& move = hand.gameObject().AddComponent<UiFloat>();
    // The hand starts 160 left of centre with a sideways offset of 320, so its path is centred on
    // the screen.
    move.direction = {320, 0};
    Label("Text", p, {0.5f, 0.3f}, {0, 0}, {900, 150}, "Drag left and right to steer", 60, kGold);
    Label("Tap", p, {0.5f, 0.22f}, {0, 0}, {900, 90}, "Tap to start", 46);
    panel.SetActive(false);
    cm._tutorialNewCotrolPanel = &panel;
}

}  // namespace

// Returns a recipe and builds nothing yet. The canvas manager and the idle chest's controller each
// hold one, so both show the same notice.
Prefab NoAdsNoticePrefab() {
    Prefab prefab;
    prefab.name = "NoAdsNotice";
    // The root has to be created with a RectTransform, because the build step casts it to one
    // without a check.
    prefab.makeTransform = [] { return std::make_unique<RectTransform>(); };
    prefab.build = [](GameObject& root) {
        RectTransform& rt = Rt(root);
        // Both anchors are the same point, so the size delta is the notice's real size whatever
        // the parent's dimensions.
        rt.SetAnchors({0.5f, 0.3f}, {0.5f, 0.3f});
        rt.SetSizeDelta({920, 170});
        rt.SetAnchoredPosition({0, 0});
        AddImage(root, Sprite::RoundedRect(60, {920, 170}), {0.1f, 0.1f, 0.16f, 0.92f})
            .SetType(ImageType::Sliced);
        Icon("Video", root.transform(), SpriteShape::Video, {0, 0.5f}, {100, 0}, {90, 90},
             {1, 0.55f, 0.5f, 1});
        Label("Text", root.transform(), {0.5f, 0.5f}, {50, 0}, {740, 150},
              "No video available right now. Try again soon!", 44);
        root.AddComponent<UiPopIn>();
    };
    return prefab;
}

// The level and its content must be set, since both are read without a test. The tutorial object
// is filled in as the hints are built and must exist beforehand.
CanvasManager& BuildLevelCanvas(const LevelCanvasInput& in, TutorialManager& tutorial) {
    GameObject& canvasGo = MakeCanvas("LevelCanvas", 10);
    CanvasManager& cm = canvasGo.AddComponent<CanvasManager>();
    cm._canvasScaler = canvasGo.GetComponent<CanvasScaler>();
    Transform& root = canvasGo.transform();
    const content::GameContent& c = *in.content;

    for (const content::AnimalContent& a : c.animals)
        cm._listItemCharData.push_back(a.entry);
    // Timings and reward bounds are copied before any panel is built, so the manager already has
    // its data when the builders start to attach parts to it.
    cm._timeHideShadowPanel = c.canvas.timeHideShadowPanel;
    cm._timeCoinAni = c.canvas.timeCoinAni;
    cm._timeDisCoinPlay = c.canvas.timeDisCoinPlay;
    cm._spinTimeAni = c.canvas.spinTimeAni;
    cm._timeShowBtnCollect = c.canvas.timeShowBtnCollect;
    cm._timeShowRestart = c.canvas.timeShowRestart;
    cm._startValueReward = in.level->startValueReward;
    cm._endValueReward = in.level->endValueReward;
    cm._noAdsObject = NoAdsNoticePrefab();
    cm._3dObjectWinClaimParrent = in.claimStage;

    // The call order is the stacking order. The HUD comes first so that panels and hints cover it,
    // and the settings come late so that they open over the others. Moving a call changes what
    // hides what.
    BuildCombatHud(cm, root, in);
    BuildBossImage(cm, root);
    BuildStartPanel(cm, root, in);
    BuildTutorialControl(root, tutorial);
    BuildBoosters(cm, root);
    BuildWinPanel(cm, root, in);
    BuildLosePanel(cm, root);
    // Runs after the start panel and the win and lose panels, so the manager's references to their
    // objects are already set when the side panels and tutorials need them.
    BuildCanvasSidePanels(cm, root, in, tutorial);
    BuildRunnerHint(cm, root);
    BuildSettings(cm, root);
    // The coin bar stays above every panel and shade built before it.
    BuildCoinBar(cm, root);

    // This full-screen shade is opaque and left active, so it covers the interface as soon as the
    // canvas exists, until the manager fades or hides it. It takes no raycasts, so it hides the
    // panels without blocking taps.
    GameObject& shade = Dim("ShadowPanel", root, {0.02f, 0.03f, 0.08f, 1}, false);
    cm._shadowPanel = &shade;
    // Built last so that the flying coins pass above every panel and the coin bar. The content
    // sets how many there are; with zero, the layer exists but stays empty.
    BuildCoinFly(cm, root, c.canvas.flyingCoins);
    return cm;
}

}  // namespace scenes
