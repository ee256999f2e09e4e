/*
 * Builds the zoo in code, from the light, camera and ground up to the plots, animal figures and
 * screen panels. BuildZooScene runs once from top to bottom, and its order matters: the camera
 * controller and LandManager come first, because later steps store pointers to what they build in
 * the manager's fields. The helpers above it build one piece each and hand back the object or
 * component their caller has to keep. No game rule is decided here: button clicks are forwarded to
 * the LandController or LandManager, and most controls start hidden for those classes to show.
 */
#include "scenes/zoo_scene.h"

#include <fmt/format.h>

#include "content/game_content.h"
#include "content/zoo_content.h"
#include "core/game_sounds.h"
#include "core/player_pref_manager.h"
#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "scenes/animal_model.h"
#include "scenes/chest_panel.h"
#include "scenes/panel_parts.h"
#include "scenes/ui_builder.h"
#include "zoo/animals_ai_controller.h"
#include "zoo/land_camera_controller.h"
#include "zoo/land_controller.h"
#include "zoo/land_manager.h"
#include "zoo/world_anchor.h"

namespace scenes {

using namespace engine;
using namespace parts;
using namespace parts::palette;

namespace {

// The plots' tap colliders live on their own layer, so a tap never selects through anything else.
constexpr int kLandLayer = 8;
// The camera looks down at this pitch; a flight to a plot stands this high over it.
constexpr float kCameraPitch = 55;
constexpr float kFlightHeight = 24;
// A flight aims a little in front of the plot, so the plot stands above the plot panel.
constexpr float kFlightAimAhead = -4;

// Position and rotation are local to the parent, so a whole plot can be moved as one. The size
// goes into the mesh and not into the transform's scale, so anything parented to the piece is not
// stretched. Only a renderer is added, no collider, which keeps scenery out of the way of taps.
GameObject& Solid(const std::string& name, Transform& parent, PrimitiveType type, Vector3 size,
                  Color color, Vector3 position, Vector3 euler = {0, 0, 0}) {
    GameObject& go = GameObject::Create(name, &parent);
    go.transform().SetLocalPosition(position);
    go.transform().SetLocalEulerAngles(euler);
    go.AddComponent<MeshRenderer>(Mesh{type, size}, Material::Create(color, name));
    return go;
}

// Where the camera stands to show a point of the ground, at a height.
Vector3 CameraOver(Vector3 ground, float height) {
    // At pitch p, a camera at height h meets the ground h / tan(p) ahead of itself, so it has to
    // stand that far back along z. At 55 degrees and height 24 this is 24 / 1.428, about 16.8
    // units. The result is only right for a camera that looks along +z at kCameraPitch, as the
    // main camera is set up to do.
    const float back = height / std::tan(glm::radians(kCameraPitch));
    return ground + Vector3(0, height, -back);
}

// The point given is the foot of the trunk, and every measure scales with size. At size 1 the
// trunk reaches from 0 to 1.2 and the cone from 1.0 to 3.2, so they overlap by 0.2 and no gap
// shows between them.
void Tree(Transform& parent, const std::string& name, Vector3 at, float size, Color leaves) {
    Solid(name + "Trunk", parent, PrimitiveType::Cylinder, {0.3f * size, 1.2f * size, 0.3f * size},
          {0.45f, 0.3f, 0.18f, 1}, at + Vector3(0, 0.6f * size, 0));
    Solid(name + "Leaves", parent, PrimitiveType::Cone, {1.6f * size, 2.2f * size, 1.6f * size},
          leaves, at + Vector3(0, 2.1f * size, 0));
}

// Draws a square fence reaching half to each side of the parent's origin.
void Fence(Transform& parent, float half, Color wood) {
    for (int side = 0; side < 4; ++side) {
        // Sides 0 and 1 run along x at z = -half and z = +half; sides 2 and 3 run along z at x =
        // -half and x = +half. The parity of side picks the sign, and side < 2 picks the axis.
        const bool alongX = side < 2;
        const float s = side % 2 == 0 ? -half : half;
        const Vector3 at = alongX ? Vector3(0, 0.45f, s) : Vector3(s, 0.45f, 0);
        const Vector3 size =
            alongX ? Vector3(2 * half, 0.14f, 0.14f) : Vector3(0.14f, 0.14f, 2 * half);
        Solid(fmt::format("Rail{}", side), parent, PrimitiveType::Box, size, wood, at);
        Solid(fmt::format("RailLow{}", side), parent, PrimitiveType::Box, size, wood,
              at - Vector3(0, 0.25f, 0));
        // Five posts a side, a quarter of its length apart: for half = 5 they stand at -5, -2.5,
        // 0, 2.5 and 5. Both ends are included, so each corner gets a post from both sides that
        // meet there, in the same place.
        for (int k = 0; k <= 4; ++k) {
            const float t = -half + k * half / 2;
            const Vector3 post = alongX ? Vector3(t, 0.4f, s) : Vector3(s, 0.4f, t);
            Solid(fmt::format("Post{}_{}", side, k), parent, PrimitiveType::Box,
                  {0.22f, 0.8f, 0.22f}, wood, post);
        }
    }
}

// The look of a plot at a level: bare fenced ground when locked, then grass, trees, a pond,
// flowers and at level 3 a golden statue.
GameObject& PlotLook(Transform& plot, int level, float half, Color theme) {
    GameObject& look = GameObject::Create(fmt::format("Look{}", level), &plot);
    Transform& t = look.transform();
    const Color dirt{0.55f, 0.42f, 0.3f, 1};
    const Color ground = level == 0 ? dirt : theme;
    // The slab is 0.2 thick and centred at 0.1, so its top is at 0.2. The trees below, and the
    // animals' spots in BuildPlot, use 0.2 as their ground height; a thicker slab means changing
    // those too.
    Solid("Ground", t, PrimitiveType::Box, {2 * half, 0.2f, 2 * half}, ground, {0, 0.1f, 0});
    Fence(t, half, level == 0 ? Color{0.5f, 0.4f, 0.32f, 1} : Color{0.72f, 0.5f, 0.28f, 1});
    if (level == 0) {
        // The rocks stand at x = -2.5, -0.7, 1.1 and 2.9, with z alternating between -1.8 and 1.5
        // so that they don't form a line.
        for (int k = 0; k < 4; ++k)
            Solid(fmt::format("Rock{}", k), t, PrimitiveType::Sphere, {0.7f, 0.4f, 0.6f},
                  {0.5f, 0.5f, 0.52f, 1}, {-2.5f + 1.8f * k, 0.25f, (k % 2 ? 1.5f : -1.8f)});
        return look;
    }
    // The leaves are a darker shade of the plot's own theme, with green reduced least, so trees
    // stand out from the ground of the same colour. The theme {0.45, 0.78, 0.35} gives about
    // {0.27, 0.59, 0.19}.
    const Color leaves{theme.r * 0.6f, theme.g * 0.75f, theme.b * 0.55f, 1};
    Tree(t, "TreeA", {-half + 1.2f, 0.2f, half - 1.2f}, 0.9f, leaves);
    // The checks use >= and not ==, so a higher level keeps what the lower ones had and adds to
    // it. The positions are measured from the edges through half, which keeps these pieces inside
    // the fence.
    if (level >= 2) {
        Tree(t, "TreeB", {half - 1.2f, 0.2f, half - 1.4f}, 1.1f, leaves);
        Solid("Pond", t, PrimitiveType::Cylinder, {3.2f, 0.06f, 2.2f}, {0.3f, 0.62f, 0.9f, 1},
              {half - 2.4f, 0.24f, -half + 2.0f});
        Solid("Trough", t, PrimitiveType::Box, {1.6f, 0.4f, 0.6f}, {0.6f, 0.42f, 0.25f, 1},
              {-half + 1.6f, 0.4f, -half + 1.2f});
    }
    if (level >= 3) {
        Tree(t, "TreeC", {-half + 1.2f, 0.2f, -half + 3.6f}, 1.2f, leaves);
        const Color petals[] = {{1, 0.4f, 0.6f, 1}, {1, 0.9f, 0.3f, 1}, {0.7f, 0.5f, 1, 1}};
        // Six flowers one unit apart, from x = -2.5 to 2.5 along the back fence; k % 3 goes
        // through the three petal colours twice.
        for (int k = 0; k < 6; ++k)
            Solid(fmt::format("Flower{}", k), t, PrimitiveType::Sphere, Vector3(0.35f),
                  petals[k % 3], {-2.5f + k, 0.35f, half - 0.6f});
        Solid("Pedestal", t, PrimitiveType::Cylinder, {1.2f, 0.5f, 1.2f}, {0.9f, 0.88f, 0.82f, 1},
              {0, 0.45f, half - 1.6f});
        Solid("Statue", t, PrimitiveType::Sphere, {0.9f, 1.1f, 0.9f}, {1, 0.8f, 0.2f, 1},
              {0, 1.25f, half - 1.6f});
    }
    look.SetActive(false);
    return look;
}

// A world-pinned control of a plot, on the plots' UI layer.
GameObject& Pinned(const std::string& name, Transform& layer, Transform& plot, Vector3 offset,
                   Vector2 size) {
    GameObject& go = MakeRect(name, layer, {0.5f, 0.5f}, {0, 0}, size);
    auto& anchor = go.AddComponent<WorldAnchor>();
    anchor._target = &plot;
    anchor._offset = offset;
    return go;
}

// Makes a dark frame with a green fill inside it and returns the fill, so the caller can show
// progress with SetFillAmount.
Image& Bar(const std::string& name, Transform& parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject& back = Panel(name + "Back", parent, anchor, pos, size, kPanelDark);
    // Taking 12 off both measures and centring leaves a border of 6 on each side: a 260 x 44 bar
    // gets a fill of 248 x 32.
    GameObject& f = MakeRect(name, back.transform(), {0.5f, 0.5f}, {0, 0}, size - Vector2(12, 12));
    Image& fill = AddImage(f, Sprite::Of(SpriteShape::Rect), kGreen);
    // A Filled image shows a part of itself by its fill amount while its rectangle keeps its size.
    // It starts at 0, so the bar is empty until progress is written.
    fill.SetType(ImageType::Filled);
    fill.SetFillMethod(FillMethod::Horizontal);
    fill.SetFillAmount(0);
    return fill;
}

// Builds one plot with its looks, tap area, animal spots and camera point, plus its pinned
// controls, which live under worldUi and not under the plot. The returned LandController holds
// pointers to all the parts it has to drive.
LandController& BuildPlot(const LandDataRef& data, float x, Transform& worldUi) {
    static const Color themes[] = {{0.45f, 0.78f, 0.35f, 1},
                                   {0.86f, 0.76f, 0.4f, 1},
                                   {0.28f, 0.66f, 0.38f, 1},
                                   {0.85f, 0.93f, 0.97f, 1},
                                   {0.62f, 0.45f, 0.38f, 1}};
    const float half = 5;
    GameObject& plot = GameObject::Create(fmt::format("Land{}", data->ID));
    // The plot is moved to its place before its parts are made. Parts set by local position would
    // follow a later move anyway, but PointCamMoveTo is placed in world space and would end up in
    // the wrong place.
    plot.transform().SetPosition({x, 0, 0});
    Transform& p = plot.transform();
    LandController& land = plot.AddComponent<LandController>();
    land._landData = data;
    // The index in Object3D is the plot's level, 0 for locked up to 3. The theme is picked by ID %
    // 5, so an ID of 5 would take the first theme again.
    for (int level = 0; level < 4; ++level)
        land.Object3D[level] = &PlotLook(p, level, half, themes[data->ID % 5]);

    GameObject& tap = GameObject::Create("TapCollider", &p);
    tap.SetLayer(kLandLayer);
    tap.transform().SetLocalPosition({0, 0.5f, 0});
    // The box covers the whole 10 x 10 plot and is 1 high, resting on y = 0. As a trigger it
    // reports hits without physically blocking anything that crosses the plot.
    tap.AddComponent<BoxCollider>(Vector3(2 * half, 1, 2 * half)).SetIsTrigger(true);

    GameObject& center = GameObject::Create("CenterLand", &p);
    center.transform().SetLocalPosition({0, 0.2f, 0});
    land._centerLandPos = &center.transform();
    // 5 - 1.6 leaves a radius of 3.4 around the centre, clear of the fence. The spawn spots below
    // all lie inside it; the farthest, at (-2.6, -1), is about 2.8 from the centre.
    land._radiusLand = half - 1.6f;
    const Vector3 spots[] = {{-2.6f, 0.2f, -1},   {2.6f, 0.2f, -1},   {0, 0.2f, -2.6f},
                             {-1.4f, 0.2f, 1.6f}, {1.4f, 0.2f, 1.6f}, {0, 0.2f, 0.4f}};
    for (size_t i = 0; i < std::size(spots); ++i) {
        GameObject& spot = GameObject::Create(fmt::format("Spot{}", i), &p);
        spot.transform().SetLocalPosition(spots[i]);
        land._posSpawn.emplace_back(&spot.transform());
    }
    GameObject& camPoint = GameObject::Create("PointCamMoveTo", &p);
    // Set in world space, hence the x of the plot in the argument. The camera aims at z = -4 and
    // stands about 16.8 behind that, so the point ends up near (x, 24, -20.8).
    camPoint.transform().SetPosition(CameraOver({x, 0, kFlightAimAhead}, kFlightHeight));
    land._pointCamMoveTo = &camPoint.transform();

    // The plot's own controls, standing over it.
    const std::string id = std::to_string(data->ID);
    // The click handlers capture this Ref and test it before the call, so a click that comes after
    // the controller is gone does nothing.
    Ref<LandController> ref(&land);
    // The holder is what gets pinned and later shown or hidden; the button, icon and price are its
    // children and follow it. The other pinned controls are built the same way, so it is the
    // holder that the controller's field points to.
    GameObject& unlock = Pinned("Unlock" + id, worldUi, p, {0, 1.5f, 0}, {300, 130});
    engine::Button& btnUnlock = Button("BtnUnlockLand" + id, unlock.transform(), {0.5f, 0.5f},
                                       {0, 0}, {300, 130}, kGreen, "", [ref] {
                                           if (ref) ref->BtnUnlock_Click();
                                       });
    Icon("Lock", btnUnlock.transform(), {0, 0.5f}, {55, 0}, 70, SpriteShape::Lock, Color::White());
    land._txtUnlockCoin =
        &Label("TxtUnlockCoin", btnUnlock.transform(), {0.5f, 0.5f}, {35, 22}, {210, 60}, "", 44);
    Label("Caption", btnUnlock.transform(), {0.5f, 0.5f}, {35, -28}, {210, 44}, "UNLOCK", 32);
    land._btnUnlock = &unlock;

    // Pinned at -half, the plot's near edge as the camera sees it. The speed-up button and time
    // bar use the same point, so the three would cover each other if shown together without an
    // offset.
    GameObject& levelUp = Pinned("LevelUp" + id, worldUi, p, {0, 1.5f, -half}, {280, 120});
    engine::Button& btnLevelUp = Button("BtnLevelupLand" + id, levelUp.transform(), {0.5f, 0.5f},
                                        {0, 0}, {280, 120}, kBlue, "", [ref] {
                                            if (ref) ref->BtnLevelup_Click();
                                        });
    Icon("Up", btnLevelUp.transform(), {0, 0.5f}, {50, 0}, 64, SpriteShape::Arrow, Color::White())
        .SetSprite([] {
            Sprite s = Sprite::Of(SpriteShape::Arrow);
            s.angle = 90;
            return s;
        }());
    land._txtLevelUpCoin =
        &Label("TxtLevelUpCoin", btnLevelUp.transform(), {0.5f, 0.5f}, {35, 0}, {190, 100}, "", 46);
    land._btnLevelUp = &levelUp;

    GameObject& speedUp = Pinned("SpeedUp" + id, worldUi, p, {0, 1.5f, -half}, {130, 130});
    // Shifted 170 to the right within its holder, it spans 110 to 230 and so sits at the right end
    // of the time bar, which ends at 130, and leaves the middle with the countdown free.
    IconButton("BtnSpeedupLand" + id, speedUp.transform(), {0.5f, 0.5f}, {170, 0}, {120, 120},
               kOrange, SpriteShape::Video, [ref] {
                   if (ref) ref->BtnSpeedup_Click();
               });
    land._btnSpeedUp = &speedUp;

    GameObject& bar = Pinned("TimeBar" + id, worldUi, p, {0, 1.5f, -half}, {260, 90});
    land._imgLoadBar = &Bar("LoadBar", bar.transform(), {0.5f, 0.5f}, {0, -20}, {260, 44});
    land._txtTimeLevelUp =
        &Label("TxtTimeLevelUp", bar.transform(), {0.5f, 0.5f}, {0, 28}, {260, 50}, "", 38);
    land._timeBarObj = &bar;

    GameObject& lock = Pinned("ImgLock" + id, worldUi, p, {0, 1.5f, 0}, {420, 200});
    Panel("Back", lock.transform(), {0.5f, 0.5f}, {0, 0}, {420, 200}, {0.1f, 0.12f, 0.2f, 0.82f});
    Icon("Lock", lock.transform(), {0.5f, 1}, {0, -50}, 70, SpriteShape::Lock, kGold);
    land._txtUnlockInfo =
        &Label("TxtUnlockInfo", lock.transform(), {0.5f, 0.5f}, {0, -30}, {400, 110}, "", 30);
    land._txtUnlockInfo->SetWrap(true);
    land._imgLock = &lock;

    // Pinned at the far edge, away from the buttons. It is not in the list hidden below, but its
    // text is empty, so nothing is seen until a level is written.
    GameObject& levelTag = Pinned("Level" + id, worldUi, p, {0, 1, half}, {200, 60});
    land._txtLevel = &AddText(levelTag, "", 36, Color::White(), TextAnchor::MiddleCenter);

    // Everything starts hidden; the plot shows what its stored level calls for.
    for (GameObject* go : {&unlock, &levelUp, &speedUp, &bar, &lock})
        go->SetActive(false);
    return land;
}

// Builds one animal: the root carries the agent and the AI, the model hangs beneath it. The figure
// is returned inactive, so nothing walks about until it is switched on.
AnimalsAIController& BuildAnimalFigure(const content::AnimalContent& a,
                                       const content::ZooAnimal* zoo) {
    const int32_t id = a.entry->CharacterInfo.ID;
    GameObject& root = GameObject::Create(fmt::format("ZooAnimal{:02}", id));
    auto& agent = root.AddComponent<NavMeshAgent>();
    agent.SetSpeed(1.4f);
    agent.SetAcceleration(4);
    agent.SetAngularSpeed(240);
    agent.SetStoppingDistance(0.2f);
    auto& ai = root.AddComponent<AnimalsAIController>();
    ai._iD = id;
    ai._agent = &agent;
    // zoo may be null when an animal has no zoo entry. It then counts as one that walks and has an
    // idle cost of 0.
    ai._isMove = zoo ? zoo->IsMove : true;
    ai._idleCost = zoo ? zoo->IdleCost : 0;
    ModelOptions options;
    options.ragdoll = false;
    // This reads _isMove, so the field has to be set first. An animal that stays in place gets the
    // preview form of the model, one that walks does not.
    options.preview = !ai._isMove;
    options.scale = 0.7f;
    BuildAnimalModel(a.look, a.entry->CharacterInfo.Name, &root.transform(), options);
    root.SetActive(false);
    return ai;
}

// Only describes the notice; its objects are made when build runs on a new root, so nothing
// appears in the scene here.
Prefab NoCoinPrefab() {
    Prefab prefab;
    prefab.name = "NoCoinNotice";
    // build casts the root's transform to RectTransform with a static_cast, which is not checked
    // at run time. The cast is valid only because this function supplies that type; keep the two
    // together.
    prefab.makeTransform = [] { return std::make_unique<RectTransform>(); };
    prefab.build = [](GameObject& root) {
        auto& rt = static_cast<RectTransform&>(root.transform());
        rt.SetAnchors({0.5f, 0.55f}, {0.5f, 0.55f});
        rt.SetSizeDelta({820, 150});
        rt.SetAnchoredPosition({0, 0});
        AddImage(root, Sprite::RoundedRect(60, {820, 150}), {0.1f, 0.1f, 0.16f, 0.92f})
            .SetType(ImageType::Sliced);
        Icon("Coin", root.transform(), {0, 0.5f}, {90, 0}, 80, SpriteShape::Coin, kGold);
        Label("Text", root.transform(), {0.5f, 0.5f}, {40, 0}, {660, 140}, "Not enough coins!", 52);
    };
    return prefab;
}

// The plot panel at the bottom of the screen.
void BuildLandPanel(LandManager& lm, Transform& root) {
    Ref<LandManager> ref(&lm);
    // Anchored to the bottom centre of the screen. With its centre at 330 and a height of 520, it
    // covers 70 to 590 above the edge.
    GameObject& panel = Panel("LandPanel", root, {0.5f, 0}, {0, 330}, {1020, 520}, kPanel, true);
    Transform& p = panel.transform();
    lm._landPanel = &panel;
    GameObject& avatarFrame = Panel("AvatarFrame", p, {0, 1}, {150, -150}, {220, 220}, kCard);
    lm._imgAvatar = &Icon("ImgAvatar", avatarFrame.transform(), {0.5f, 0.5f}, {0, 0}, 170,
                          SpriteShape::Home, kGreen);
    GameObject& avatarLock = Panel("ImgAvatarLock", avatarFrame.transform(), {0.5f, 0.5f}, {0, 0},
                                   {220, 220}, kCardLocked);
    Icon("Lock", avatarLock.transform(), {0.5f, 0.5f}, {0, 0}, 120, SpriteShape::Lock,
         Color::White());
    lm._imgAvatarLock = &avatarLock;
    lm._txtLandNameAndLevel = &Label("TxtLandNameAndLevel", p, {0, 1}, {610, -85}, {700, 90}, "",
                                     58, TextAnchor::MiddleLeft);
    GameObject& rate = MakeRect("Rate", p, {0, 1}, {610, -175}, {700, 70});
    Icon("Coin", rate.transform(), {0, 0.5f}, {30, 0}, 56, SpriteShape::Coin, kGold);
    lm._txtCoinPerMinute = &Label("TxtCoinPerMinute", rate.transform(), {0.5f, 0.5f}, {40, 0},
                                  {620, 70}, "", 46, TextAnchor::MiddleLeft, kGold);

    // Locked plot.
    GameObject& lock = Layer("LockPanel", p);
    lm._lockPanel = &lock;
    lm._txtLockInfo =
        &Label("TxtLockInfo", lock.transform(), {0.5f, 0.5f}, {0, -40}, {940, 110}, "", 38);
    lm._txtLockInfo->SetWrap(true);
    engine::Button& unlock =
        Button("BtnUnlock", lock.transform(), {0.5f, 0}, {0, 95}, {520, 140}, kGreen, "", [ref] {
            if (ref) ref->BtnUnlock_Click();
        });
    Icon("Coin", unlock.transform(), {0, 0.5f}, {80, 0}, 70, SpriteShape::Coin, kGold);
    lm._txtCoinUnlock =
        &Label("TxtCoinUnlock", unlock.transform(), {0.5f, 0.5f}, {20, 25}, {360, 80}, "", 54);
    Label("Caption", unlock.transform(), {0.5f, 0.5f}, {20, -35}, {360, 50}, "UNLOCK", 34);
    lm._btnUnlock = &unlock;

    // Unlocked plot.
    GameObject& level = Layer("LevelPanel", p);
    lm._levelPanel = &level;
    Transform& l = level.transform();
    // Placed directly on the level layer and not in one of its two inner layers, so the bonus line
    // stays visible whichever of those is shown.
    lm._txtAnimalBonus.emplace_back(&Label("TxtAnimalBonus", l, {0, 1}, {610, -245}, {700, 60}, "",
                                           38, TextAnchor::MiddleLeft));
    GameObject& normal = Layer("NomalPanel", l);
    lm._nomalpanel = &normal;
    GameObject& levelUp =
        MakeRect("LevelUpHolder", normal.transform(), {0.5f, 0}, {0, 95}, {520, 140});
    engine::Button& btnLevelUp = Button("BtnLevelUp", levelUp.transform(), {0.5f, 0.5f}, {0, 0},
                                        {520, 140}, kBlue, "", [ref] {
                                            if (ref) ref->BtnLevelUp_Click();
                                        });
    Icon("Coin", btnLevelUp.transform(), {0, 0.5f}, {80, 0}, 70, SpriteShape::Coin, kGold);
    lm._txtCoinLevelUp =
        &Label("TxtCoinLevelUp", btnLevelUp.transform(), {0.5f, 0.5f}, {20, 25}, {360, 80}, "", 54);
    Label("Caption", btnLevelUp.transform(), {0.5f, 0.5f}, {20, -35}, {360, 50}, "LEVEL UP", 34);
    lm._btnLevelUp = &levelUp;

    // Takes the place of the normal layer while a level-up is running. Its bar and button use the
    // strip where the level-up button stands, so the two layers should not be shown together.
    GameObject& uping = Layer("LevelupingPanel", l);
    lm._levelupingPanel = &uping;
    Transform& u = uping.transform();
    lm._txtTimeLeftToLV = &Label("TxtTimeLeftToLV", u, {0.5f, 0}, {-130, 205}, {640, 50}, "", 36,
                                 TextAnchor::MiddleLeft);
    lm._imgTimeLevelupBar = &Bar("TimeLevelupBar", u, {0.5f, 0}, {-130, 140}, {640, 60});
    // Same centre and size as the bar's frame, so the time is read over the fill.
    lm._txtTimelevelUp = &Label("TxtTimelevelUp", u, {0.5f, 0}, {-130, 140}, {640, 60}, "", 40);
    GameObject& speed = MakeRect("SpeedUpHolder", u, {0.5f, 0}, {340, 130}, {260, 140});
    engine::Button& btnSpeed = Button("BtnSpeedUpk", speed.transform(), {0.5f, 0.5f}, {0, 0},
                                      {260, 140}, kOrange, "", [ref] {
                                          if (ref) ref->BtnSpeedUpk_Click();
                                      });
    Icon("Video", btnSpeed.transform(), {0, 0.5f}, {60, 0}, 70, SpriteShape::Video, Color::White());
    // Fixed text, not taken from any data: if the time that a speed-up saves is changed, this
    // caption has to be changed by hand.
    Label("Caption", btnSpeed.transform(), {0.5f, 0.5f}, {35, 0}, {170, 120}, "-15m", 46);
    lm._btnSpeedUp = &speed;
    panel.SetActive(false);

    // Tutorial hands on the panel's unlock and level-up buttons.
    GameObject& handUnlock = Hand("TutorialLand1Unlock", p, {0.5f, 0}, {60, 95});
    handUnlock.SetActive(false);
    lm._tutorialLand1Unlock = &handUnlock;
    GameObject& handLevelUp = Hand("TutorialLand1Levelup", p, {0.5f, 0}, {60, 95});
    handLevelUp.SetActive(false);
    lm._tutorialLand1Levelup = &handLevelUp;
}

}  // namespace

void BuildZooScene() {
    const content::GameContent& c = content::Content();
    const content::ZooContent& zoo = content::Zoo();

    RenderSettings::SetFog(false);
    RenderSettings::SetSkyboxColor({0.62f, 0.84f, 0.96f, 1});
    RenderSettings::SetAmbientLight({0.6f, 0.62f, 0.68f, 1});
    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({55, -35, 0});
    auto& light = sun.AddComponent<Light>(LightType::Directional);
    light.SetIntensity(1.05f);
    light.SetColor({1, 0.97f, 0.9f, 1});
    light.SetShadows(LightShadows::Soft);

    // The camera rig: the camera itself, looking down over the row of plots.
    GameObject& mainCamera = GameObject::Create("Main Camera");
    mainCamera.SetTag("MainCamera");
    auto& camera = mainCamera.AddComponent<Camera>();
    camera.SetFieldOfView(50);
    camera.SetFarClipPlane(300);
    mainCamera.transform().SetPosition(zoo.camera.startPosition);
    // The same pitch that CameraOver uses for its distance. With another angle here, a flight to a
    // plot would no longer look at the point it was worked out for.
    mainCamera.transform().SetEulerAngles({kCameraPitch, 0, 0});
    auto& cameraCtrl = mainCamera.AddComponent<LandCameraController>();
    cameraCtrl._cameraTranform = &mainCamera.transform();
    cameraCtrl._limitZoomCam = zoo.camera.limitZoomCam;
    cameraCtrl._limitPosXCam = zoo.camera.limitPosXCam;
    cameraCtrl._limitPosZCam = zoo.camera.limitPosZCam;
    cameraCtrl._moveSensivity = zoo.camera.moveSensivity;
    cameraCtrl._zoomSensivily = zoo.camera.zoomSensivily;
    GameObject& tutTarget = GameObject::Create("PostTutLand1");
    tutTarget.transform().SetPosition(zoo.camera.tutorialTarget);
    cameraCtrl._postTutLand1 = &tutTarget.transform();

    // The walkable ground, a path along the plots and a few trees around.
    GameObject& world = GameObject::Create("ZooGround");
    Transform& w = world.transform();
    // The distance from the first plot's centre to the last one's, hence the count minus one. It
    // relies on the IDs running from 0, since a plot stands at ID * landSpacing; span / 2 is then
    // the middle of the row.
    const float span = zoo.landSpacing * (content::ZooContent::kLandCount - 1);
    Solid("Grass", w, PrimitiveType::Plane, {span + 80, 1, 90}, {0.5f, 0.76f, 0.4f, 1},
          {span / 2, 0, 0});
    // The path covers z from -8.8 to -6.2, in front of the fences at z = -5, and runs 8 units past
    // the outer plots' centres. Its top lies just above the grass, so the two surfaces don't
    // flicker through each other.
    Solid("Path", w, PrimitiveType::Box, {span + 16, 0.05f, 2.6f}, {0.86f, 0.78f, 0.6f, 1},
          {span / 2, 0.03f, -7.5f});
    for (int k = 0; k < 12; ++k) {
        // Dividing by 11 spreads the 12 trees evenly from x = -10 to span + 10, both ends
        // included. Depth cycles through 11, 12.5 and 14 and size alternates between 1.2 and 1.5,
        // which breaks up the row; all stand behind the plots, whose back edge is at z = 5.
        const float x = -10 + k * (span + 20) / 11;
        Tree(w, fmt::format("Edge{}", k), {x, 0, 11 + (k % 3) * 1.5f}, 1.2f + (k % 2) * 0.3f,
             {0.25f, 0.55f, 0.3f, 1});
    }

    // Scene singletons.
    GameObject& managerGo = GameObject::Create("LandManager");
    LandManager& lm = managerGo.AddComponent<LandManager>();
    lm._cameraCtrl = &cameraCtrl;
    // Must name the same layer that BuildPlot gives the tap colliders, which is why both use
    // kLandLayer.
    lm._layerLand = LayerMask::GetMask({kLandLayer});
    auto& sound = managerGo.AddComponent<AudioSource>();
    sound.SetClip(GameSounds::Get().unlock);
    lm._soundLevelup = &sound;

    // The plots' own controls sit on a canvas under the zoo's panels.
    GameObject& worldCanvas = MakeCanvas("LandWorldCanvas", 5);
    // The list follows the order of zoo.lands, while the place on the ground comes from the ID.
    // The two agree only as long as the lands are listed by ascending ID.
    for (const LandDataRef& data : zoo.lands)
        lm._listLandCtrl.emplace_back(
            &BuildPlot(data, data->ID * zoo.landSpacing, worldCanvas.transform()));

    // Goes through the game's animals and not the zoo's entries, so each animal gets exactly one
    // figure, including those for which the zoo has no data.
    for (const content::AnimalContent& a : c.animals)
        lm._listEnemy.emplace_back(&BuildAnimalFigure(a, zoo.Animal(a.entry->CharacterInfo.ID)));

    // The screen canvas: coins, back, chest, the plot panel and the tutorial.
    GameObject& canvasGo = MakeCanvas("ZooCanvas", 10);
    Transform& root = canvasGo.transform();
    lm._canvasTranform = &root;
    lm._noCoin = NoCoinPrefab();
    Ref<LandManager> ref(&lm);

    GameObject& coinBar = Panel("CoinBar", root, {1, 1}, {-220, -90}, {380, 110}, kPanelDark);
    Icon("Coin", coinBar.transform(), {0, 0.5f}, {60, 0}, 80, SpriteShape::Coin, kGold);
    lm._txtCoin =
        &Label("TxtCoin", coinBar.transform(), {0.5f, 0.5f}, {35, 0}, {280, 100}, "0", 56);
    Label("Title", root, {0.5f, 1}, {0, -210}, {700, 100}, "MY ZOO", 80).SetOutlineWidth(4);
    engine::Button& back = IconButton("CloseScene", root, {0, 1}, {110, -90}, {150, 120}, kOrange,
                                      SpriteShape::Home, [ref] {
                                          if (ref) ref->CloseScene_Click();
                                      });
    back.gameObject().AddComponent<engine::BackButton>();

    BuildLandPanel(lm, root);

    GameObject& chestHolder = MakeRect("ChestHolder", root, {1, 0}, {-120, 700}, {180, 180});
    // Made without a click handler; the button's object is handed to BuildChestIdlePanel at the
    // end. The manager gets the holder instead, so hiding the holder hides the button without
    // touching the button's own state.
    engine::Button& chestButton =
        IconButton("BtnChest", chestHolder.transform(), {0.5f, 0.5f}, {0, 0}, {180, 180}, kGold,
                   SpriteShape::Chest, nullptr);
    lm._btnChestIdle = &chestHolder;
    chestHolder.SetActive(false);

    // The first visit: a hint that flies the camera to plot 0.
    GameObject& hint = Layer("GameTutGotoLand1", root);
    Panel("Bubble", hint.transform(), {0.5f, 0.5f}, {0, 300}, {860, 200}, kPanelDark);
    Label("Text", hint.transform(), {0.5f, 0.5f}, {0, 300}, {820, 180},
          "Welcome to your zoo! Unlock your first land", 48)
        .SetWrap(true);
    Button("TutorialGotoland1", hint.transform(), {0.5f, 0.5f}, {0, 60}, {520, 150}, kGreen,
           "LET'S GO", [ref] {
               if (ref) ref->TutorialGotoland1_Click();
           });
    Hand("Hand", hint.transform(), {0.5f, 0.5f}, {80, 40});
    hint.SetActive(false);
    lm._gameTutGotoLand1 = &hint;

    // Comes last because it needs both the canvas root and the chest button made above.
    BuildChestIdlePanel(root, chestButton.gameObject(), true);
}

}  // namespace scenes
