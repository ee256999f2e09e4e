/*
 * Builds a whole level in code from the content tables: lighting, managers, track, fighters,
 * cameras, claim stage and canvas. BuildLevelScene is the entry point; the helpers above it each
 * create one kind of object and return it, and the caller stores the result in the managers'
 * underscored fields, which is how the running game finds its parts. Order matters: the fighter
 * comes before the enemies, gift box and cameras that take its root transform, and the finish
 * before the camera parented to it. Much is built inactive, to be switched on during play.
 */
#include "scenes/level_scene.h"

#include <fmt/format.h>

#include "combat/enemy_controller.h"
#include "combat/game_manager.h"
#include "combat/giftbox_animal_controller.h"
#include "combat/player_controller.h"
#include "content/game_content.h"
#include "core/audio_manager.h"
#include "core/game_sounds.h"
#include "panels/creative_wall_controller.h"
#include "panels/safe_screen_ui_control.h"
#include "panels/tutorial_manager.h"
#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/runtime/prefab_source.h"
#include "runner/map_manager.h"
#include "runner/pool_enemy_manager.h"
#include "scenes/animal_model.h"
#include "scenes/animal_pose.h"
#include "scenes/chest_panel.h"
#include "scenes/effects.h"
#include "scenes/level_canvas.h"
#include "scenes/run_level.h"
#include "ui/canvas_manager.h"

namespace scenes {

using namespace engine;

namespace {

// Carried by the fighter's BodyChar child, which holds the collider, not by its root. The wall and
// the enemies receive this same constant to compare against.
constexpr const char* kPlayerTag = "Player";
constexpr const char* kEnemyTag = "Enemy";

// The scene's own scatter of decorations: a small generator of its own, so building a scene
// never moves the game's random sequence.
class Scatter {
  public:
    // Unsigned arithmetic wraps here, which spreads neighbouring seeds far apart: seed 1 starts at
    // 2654448106, seed 2 at 1013916571.
    explicit Scatter(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        // The low 8 bits of such a generator repeat quickly, so they are dropped. The 24 bits left
        // fit a float exactly, and the largest gives (2^24 - 1) / 2^24, so the result is in 0..1
        // and never reaches 1.
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }
    // Takes one draw per call. Nothing checks the order of a and b: if b is below a the range
    // simply runs backwards.
    float Range(float a, float b) { return a + (b - a) * Next(); }

  private:
    uint32_t state_;
};

// Gives a shape a renderer but no collider, so callers that need contact add their own to the
// returned object. Position and angles are local to the parent, and the name also names the
// material.
GameObject& Solid(const std::string& name, Transform* parent, PrimitiveType type, Vector3 size,
                  Color color, Vector3 position, Vector3 euler = {0, 0, 0}) {
    GameObject& go = GameObject::Create(name, parent);
    go.transform().SetLocalPosition(position);
    go.transform().SetLocalEulerAngles(euler);
    go.AddComponent<MeshRenderer>(Mesh{type, size}, Material::Create(color, name));
    return go;
}

// Scales brightness and leaves alpha alone. Channels are capped at 1, so 0.9 shaded by 1.15 gives
// 1 and not 1.035; nothing guards against a negative k.
Color Shade(Color c, float k) {
    return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}

// ---- The track ----

void Decorate(Transform& plane, float length, float width, Color ground, int theme, Scatter& rng) {
    const Color trunk{0.45f, 0.3f, 0.18f, 1};
    const Color leaves[3] = {
        {0.28f, 0.62f, 0.25f, 1}, {0.85f, 0.55f, 0.2f, 1}, {0.45f, 0.4f, 0.8f, 1}};
    // One decoration for every 3.2 units of length, rounded down: a plane 40 long gets 12, and one
    // shorter than 3.2 gets none but still has its fence.
    const int count = static_cast<int>(length / 3.2f);
    for (int i = 0; i < count; ++i) {
        // Sides alternate, so the two verges differ by at most one decoration.
        const float side = (i % 2 == 0) ? 1.0f : -1.0f;
        // Starts at 6.5 to clear the fence at 5.2 and stops 1 short of the ground's edge. On
        // ground 30 wide that is 6.5 to 14; a width under 15 would turn the range round and push
        // decorations towards the path.
        const float x = side * rng.Range(6.5f, width / 2 - 1);
        const float z = rng.Range(-length / 2, length / 2);
        // Splits the kinds: below 0.45 a tree, from there to 0.7 a rock, the rest a flowering
        // bush. The branches use different numbers of draws, so changing one moves every later
        // decoration in the scene.
        const float pick = rng.Next();
        const std::string name = fmt::format("Deco{}", i);
        if (pick < 0.45f) {
            GameObject& tree = GameObject::Create(name, &plane);
            tree.transform().SetLocalPosition({x, 0, z});
            const float h = rng.Range(1.6f, 2.8f);
            // The numbers treat a cylinder's y size as half its height: with h = 2 the size is 1
            // and the centre is at 1, so the trunk stands from 0 to 2.
            Solid("Trunk", &tree.transform(), PrimitiveType::Cylinder, {0.35f, h / 2, 0.35f}, trunk,
                  {0, h / 2, 0});
            // The theme indexes the leaf colours directly, so it must stay within 0..2.
            const Color leaf = Shade(leaves[theme], rng.Range(0.85f, 1.15f));
            if (theme == 1) {
                Solid("Crown", &tree.transform(), PrimitiveType::Cone, {1.8f, 2.4f, 1.8f}, leaf,
                      {0, h + 0.9f, 0});
            } else {
                Solid("Crown", &tree.transform(), PrimitiveType::Sphere,
                      Vector3(rng.Range(1.8f, 2.6f)), leaf, {0, h + 0.8f, 0});
            }
        } else if (pick < 0.7f) {
            // The draws sit inside braces, which C++ evaluates left to right, so they keep their
            // order on every compiler. Moving them into ordinary function arguments would lose
            // that guarantee and could change the layout between builds.
            Solid(name, &plane, PrimitiveType::Sphere,
                  {rng.Range(0.6f, 1.4f), rng.Range(0.4f, 0.8f), rng.Range(0.6f, 1.2f)},
                  {0.62f, 0.62f, 0.66f, 1}, {x, 0.2f, z});
        } else {
            const Color petals[3] = {
                {1, 0.45f, 0.55f, 1}, {1, 0.85f, 0.3f, 1}, {0.95f, 0.95f, 1, 1}};
            GameObject& bush = GameObject::Create(name, &plane);
            bush.transform().SetLocalPosition({x, 0, z});
            Solid("Bush", &bush.transform(), PrimitiveType::Sphere, {1.3f, 0.8f, 1.1f},
                  Shade(ground, 0.8f), {0, 0.35f, 0});
            // Adding f to i gives each bush all three petal colours, starting from a different one
            // each time: bush 4 gets colours 1, 2 and 0.
            for (int f = 0; f < 3; ++f)
                Solid(fmt::format("Flower{}", f), &bush.transform(), PrimitiveType::Sphere,
                      Vector3(0.22f), petals[(i + f) % 3],
                      {rng.Range(-0.45f, 0.45f), 0.75f, rng.Range(-0.35f, 0.35f)});
        }
    }
    // Fence posts along both edges of the path.
    for (float z = -length / 2 + 1.5f; z < length / 2; z += 3) {
        // Posts stand 3 apart and begin 1.5 in from the end. On a plane whose length is a multiple
        // of 3 the last one is also 1.5 from its end, so the spacing carries on across planes laid
        // end to end: length 30 gives ten pairs, from -13.5 to 13.5.
        for (float side : {-1.0f, 1.0f}) {
            Solid("Post", &plane, PrimitiveType::Box, {0.22f, 0.9f, 0.22f},
                  {0.95f, 0.93f, 0.88f, 1}, {side * 5.2f, 0.45f, z});
        }
    }
    for (float side : {-1.0f, 1.0f})
        Solid("Rail", &plane, PrimitiveType::Box, {0.12f, 0.12f, length}, {0.95f, 0.93f, 0.88f, 1},
              {side * 5.2f, 0.7f, 0});
}

// Makes one plane per entry of planeLengths, in the same order, each centred on its own origin. No
// plane is positioned along the track here; the list goes to the MapManager together with the
// lengths.
std::vector<Ref<Transform>> BuildTrack(const content::MapTuning& map, int theme, int sceneIndex) {
    std::vector<Ref<Transform>> planes;
    // Seeded from the scene index, so a level looks the same on every visit. The one generator
    // runs through all planes, so changing an early plane's length also reshuffles the later ones.
    Scatter rng(static_cast<uint32_t>(sceneIndex + 1));
    const Color ground = map.groundColor[theme];
    for (size_t i = 0; i < map.planeLengths.size(); ++i) {
        const float length = map.planeLengths[i];
        GameObject& plane = GameObject::Create(fmt::format("TrackPlane{}", i));
        Transform& p = plane.transform();
        // Every second plane is 5% darker, so neighbouring pieces of ground can be told apart.
        Solid("Ground", &p, PrimitiveType::Plane, {map.trackWidth, 1, length},
              Shade(ground, i % 2 == 0 ? 1.0f : 0.95f), {0, 0, 0});
        // Path and edges lie 0.01 and 0.015 above the ground, because flat surfaces at the same
        // height would flicker against each other.
        Solid("Path", &p, PrimitiveType::Plane, {9, 1, length}, {0.93f, 0.83f, 0.62f, 1},
              {0, 0.01f, 0});
        for (int s = 0; s < 2; ++s)
            Solid("PathEdge", &p, PrimitiveType::Plane, {0.35f, 1, length}, {0.8f, 0.68f, 0.46f, 1},
                  {s == 0 ? -4.5f : 4.5f, 0.015f, 0});
        Decorate(p, length, map.trackWidth, ground, theme, rng);
        planes.emplace_back(&p);
    }
    return planes;
}

// Built on the first call and then shared by every door, hence const. The one transition goes from
// Closed to Open; clearing IsOpenDoor does not lead back.
std::shared_ptr<const AnimatorController> DoorController() {
    static const auto c = [] {
        auto d = std::make_shared<AnimatorController>("FinishDoor");
        d->AddState("Closed").AddState("Open");
        d->AddBool("IsOpenDoor");
        d->AddTransition("Closed", "Open", {AnimatorCondition::If("IsOpenDoor")});
        return d;
    }();
    return c;
}

// Hands the door's animator back through the reference parameter, since the MapManager needs it
// separately from the finish object.
GameObject& BuildFinish(Animator*& doorAnimator) {
    GameObject& finish = GameObject::Create("FinishPlane");
    Transform& f = finish.transform();
    const Color white{0.97f, 0.97f, 0.97f, 1};
    const Color dark{0.15f, 0.15f, 0.2f, 1};
    // A chequered line of 10 by 2 unit tiles. Tile centres run from -4.5 to 4.5, so the line
    // covers -5 to 5, and the parity of i + row makes neighbours differ in both directions.
    for (int i = 0; i < 10; ++i) {
        for (int row = 0; row < 2; ++row) {
            Solid(fmt::format("Check{}_{}", row, i), &f, PrimitiveType::Box, {1, 0.04f, 1},
                  (i + row) % 2 == 0 ? white : dark, {-4.5f + i, 0.02f, -0.5f + row});
        }
    }
    for (float side : {-1.0f, 1.0f}) {
        Solid("Pillar", &f, PrimitiveType::Cylinder, {0.9f, 2.8f, 0.9f}, {0.95f, 0.35f, 0.3f, 1},
              {side * 5.3f, 2.8f, 0});
        Solid("PillarTop", &f, PrimitiveType::Sphere, Vector3(1.2f), {1, 0.8f, 0.2f, 1},
              {side * 5.3f, 5.9f, 0});
    }
    Solid("Banner", &f, PrimitiveType::Box, {11, 1.3f, 0.4f}, {1, 0.8f, 0.2f, 1}, {0, 5.2f, 0});
    // The flags are a little deeper than the banner and shifted by -0.05, so they stand out 0.075
    // on the -z side and stay inside it on the other, where they end at 0.175 against the banner's
    // 0.2.
    for (int i = 0; i < 5; ++i)
        Solid(fmt::format("Flag{}", i), &f, PrimitiveType::Box, {0.9f, 0.9f, 0.45f},
              i % 2 == 0 ? white : dark, {-4 + 2.0f * i, 5.2f, -0.05f});
    GameObject& door = GameObject::Create("FinishDoor", &f);
    Animator& animator = door.AddComponent<Animator>(DoorController());
    DoorPose& pose = door.AddComponent<DoorPose>();
    pose.animator = &animator;
    // An empty object at the door's outer edge serves as the hinge. The wing hangs half its 4.5
    // width inwards, so turning the hinge swings the wing about its edge and not its middle. The
    // left wing reaches from -4.6 to -0.1, and the right mirrors it.
    GameObject& leftHinge = GameObject::Create("LeftWing", &door.transform());
    leftHinge.transform().SetLocalPosition({-4.6f, 0, 0});
    Solid("Wing", &leftHinge.transform(), PrimitiveType::Box, {4.5f, 3.6f, 0.25f},
          {0.35f, 0.65f, 1, 1}, {2.25f, 1.8f, 0});
    GameObject& rightHinge = GameObject::Create("RightWing", &door.transform());
    rightHinge.transform().SetLocalPosition({4.6f, 0, 0});
    Solid("Wing", &rightHinge.transform(), PrimitiveType::Box, {4.5f, 3.6f, 0.25f},
          {0.35f, 0.65f, 1, 1}, {-2.25f, 1.8f, 0});
    pose.left = &leftHinge.transform();
    pose.right = &rightHinge.transform();
    doorAnimator = &animator;
    // Switched off last, once all children are in place; everything below it, including the finish
    // camera added later, stays inactive with it.
    finish.SetActive(false);
    return finish;
}

GameObject& BuildWall(const content::MapTuning& map) {
    GameObject& wall = GameObject::Create("CreativeWall");
    const float cols = static_cast<float>(map.wallColumns);
    const float rows = static_cast<float>(map.wallRows);
    // One trigger covers the whole wall. Rows are 0.6 high, so 5 rows give a box 3 high centred at
    // 1.5, resting on the ground. It is 0.9 deep against the bricks' 0.7, so a body touches the
    // trigger before the bricks.
    auto& trigger = wall.AddComponent<BoxCollider>(Vector3(cols, rows * 0.6f, 0.9f),
                                                   Vector3(0, rows * 0.3f, 0));
    trigger.SetIsTrigger(true);
    CreativeWallController& controller = wall.AddComponent<CreativeWallController>();
    controller._playerTag = kPlayerTag;
    const Color bricks[2] = {{0.8f, 0.35f, 0.25f, 1}, {0.7f, 0.28f, 0.22f, 1}};
    for (int r = 0; r < map.wallRows; ++r) {
        for (int c = 0; c < map.wallColumns; ++c) {
            const float shift = r % 2 == 0 ? 0.0f : 0.25f;
            // Bricks are 0.04 smaller than their 1 by 0.6 cell, which leaves visible joints and
            // keeps the colliders of one row from touching. Columns are centred on the wall: 9 of
            // them sit at -4 to 4, and odd rows move 0.25 sideways to break up the joints.
            GameObject& brick = Solid(fmt::format("Brick{}_{}", r, c), &wall.transform(),
                                      PrimitiveType::Box, {0.96f, 0.56f, 0.7f}, bricks[(r + c) % 2],
                                      {(c - (cols - 1) / 2) + shift, 0.3f + 0.6f * r, 0});
            auto& rb = brick.AddComponent<Rigidbody>();
            // Kinematic bodies ignore gravity and pushes, so the wall stands still until something
            // turns this off.
            rb.SetIsKinematic(true);
            brick.AddComponent<BoxCollider>(Vector3(0.96f, 0.56f, 0.7f));
        }
    }
    wall.SetActive(false);
    return wall;
}

// ---- Fighters ----

::CharacterInfo EnemyRecord(const content::GameContent& c, const content::EnemyContent& e) {
    ::CharacterInfo info;
    // The animal may be missing from the content; the enemy then gets a generic name and no icon,
    // while its fighting values still come from the level's own entry.
    const content::AnimalContent* animal = c.Animal(e.animal);
    info.ID = e.animal;
    info.Name = animal ? animal->entry->CharacterInfo.Name : "Enemy";
    info.CombatIcon = animal ? animal->entry->CharacterInfo.CombatIcon : nullptr;
    info.HP = e.hp;
    info.Damage = e.damage;
    info.IsRandomDeltaTimeAttack = e.isRandomDeltaTimeAttack;
    info.DeltaTimeAttack = e.deltaTimeAttack;
    info.RandomDeltaTimeAttack = e.randomDeltaTimeAttack;
    return info;
}

// An empty marker whose position is local, so it travels with its parent.
GameObject& Point(const std::string& name, Transform& parent, Vector3 at) {
    GameObject& go = GameObject::Create(name, &parent);
    go.transform().SetLocalPosition(at);
    return go;
}

// The root carries the controller and the kinematic body; the BodyChar child carries the collider
// and the models. The default, attack and dodge points hang from the root, so moving the body
// towards one of them does not move the point itself.
PlayerController& BuildFighter(const content::GameContent& c) {
    const content::FighterTuning& t = c.fighter;
    GameObject& player = GameObject::Create("Player");
    player.AddComponent<Rigidbody>().SetIsKinematic(true);
    PlayerController& pc = player.AddComponent<PlayerController>();
    Transform& root = player.transform();

    GameObject& body = GameObject::Create("BodyChar", &root);
    body.SetTag(kPlayerTag);
    // The centre is raised by half the height so that the box stands on the body's origin: a
    // height of 2 puts it at 1.
    auto& collider =
        body.AddComponent<BoxCollider>(t.bodyColliderSize, Vector3(0, t.bodyColliderSize.y / 2, 0));
    collider.SetIsTrigger(true);
    pc._bodyChar = &body.transform();
    pc._bodyCharCollider = &collider;

    // One model per animal id; the starting animal shows until the canvas hands over the
    // chosen one.
    const int32_t count = static_cast<int32_t>(c.animals.size());
    // The list is indexed by animal id, not by content order, so it is sized first and filled by
    // slot. With 10 animals the valid ids are 0 to 9; an animal outside them is skipped, and a
    // slot no animal claims stays empty.
    pc._listCharacterModel.resize(count);
    for (const content::AnimalContent& a : c.animals) {
        const int32_t id = a.entry->CharacterInfo.ID;
        if (id < 0 || id >= count) continue;
        GameObject& model = BuildAnimalModel(a.look, a.entry->CharacterInfo.Name, &body.transform(),
                                             ModelOptions{});
        model.SetActive(id == 0);
        pc._listCharacterModel[id] = &model;
        // The animator and character record come from animal 0 and so match the one model left
        // visible. Without an animal 0 no model shows and neither field is set here.
        if (id == 0) {
            pc._playerAnimator = model.GetComponent<Animator>();
            pc._characterInfo = a.entry->CharacterInfo;
        }
    }
    pc._indexChar = 0;

    pc._defaultPoint = &Point("DefaultPoint", root, {0, 0, 0}).transform();
    pc._attackPoint = &Point("AttackPoint", root, t.attackPoint).transform();
    pc._dodgePoint = &Point("DodgePoint", root, t.dodgePoint).transform();
    pc._changeCharEffect = &MakeEffect(EffectKind::ChangeChar, "ChangeCharEffect", root, {0, 1, 0});
    pc._dieEffect = &MakeEffect(EffectKind::Die, "DieEffect", root, {0, 0.6f, 0});
    // Hangs from the body, unlike the other effects around it, so that it stays on the fighter
    // when the body leaves the root's position.
    pc._effectHit = &MakeEffect(EffectKind::Hit, "EffectHit", body.transform(), {-0.7f, 1, 0.3f});
    pc._effectBoosterHP = &MakeEffect(EffectKind::BoosterHP, "EffectBoosterHP", root, {0, 0.2f, 0});
    pc._effectBoosterAtk =
        &MakeEffect(EffectKind::BoosterAtk, "EffectBoosterAtk", root, {0, 0.2f, 0});
    pc._levelUpEffect = &MakeEffect(EffectKind::LevelUp, "LevelUpEffect", root, {0, 0.2f, 0});
    // A skill's ID equals its place in the list and also picks its effect prefab, so the three
    // must change together. Skills 2, 6 and 7 attack; the other five are buffs. Each effect is a
    // hidden instance under the body.
    for (int32_t k = 0; k < 8; ++k) {
        SpecialSkill skill;
        skill.ID = k;
        skill.Type = (k == 2 || k == 6 || k == 7) ? SpecialType::ATTACK : SpecialType::BUFF;
        GameObject& effect = InstantiateCopyable(SkillEffectPrefab(k), &body.transform());
        effect.SetActive(false);
        skill.EffectGO = &effect;
        pc._specialSkill.push_back(skill);
    }

    pc._isNewControll = false;
    pc._maxSpecialSkillValue = t.maxSpecialSkillValue;
    pc._timeUseSpecialSkill = t.timeUseSpecialSkill;
    pc._playPos = t.playPos;
    pc._endgamePos = t.endgamePos;
    pc._timeMoveStartToPlayPos = t.timeMoveStartToPlayPos;
    pc._moveVerticalSpeed = t.moveVerticalSpeed;
    pc._timeAttack = t.timeAttack;
    pc._timeDodge = t.timeDodge;
    pc._maxTimeIsSwipe = t.maxTimeIsSwipe;
    pc._minViewportIsSwipe = t.minViewportIsSwipe;
    pc._attackCurve = t.attackCurve;
    pc._dodgeCurve = t.dodgeCurve;
    pc._tagEnemy = kEnemyTag;
    pc._maxPosXWorld = t.maxPosXWorld;
    pc._maxPosXViewport = t.maxPosXViewport;
    pc._smothlessMoveHorizontal = t.smothlessMoveHorizontal;
    pc._angleCharMove = t.angleCharMove;
    pc._timeRoateAngleMove = t.timeRoateAngleMove;
    // Tags match by exact spelling, so these strings have to equal the ones set on the runner
    // objects, letter for letter.
    pc._tagHumandBoom = "HumandBoom";
    pc._tagHumandNormal = "HumandNormal";
    pc._tagObstacle = "Obstacle";
    return pc;
}

// Hangs the crown from the model's head so that it follows the head's movement. A model with no
// child named Head is left without one.
void AddCrown(GameObject& model) {
    Transform* head = model.transform().Find("Head");
    if (!head) return;
    GameObject& crown = GameObject::Create("Crown", head);
    crown.transform().SetLocalPosition({0, 0.42f, 0});
    const Color gold{1, 0.8f, 0.15f, 1};
    crown.AddComponent<SkinnedMeshRenderer>(Mesh{PrimitiveType::Cylinder, {0.5f, 0.08f, 0.5f}},
                                            Material::Create(gold, "Crown"));
    for (int i = 0; i < 5; ++i) {
        // A fifth of a full turn in radians, or 72 degrees, spaces the five spikes evenly on a
        // circle of radius 0.2. Spike 1, for example, lands at about x 0.06, z 0.19.
        const float a = static_cast<float>(i) * 1.2566f;
        GameObject& spike = GameObject::Create(fmt::format("Spike{}", i), &crown.transform());
        spike.transform().SetLocalPosition({0.2f * std::cos(a), 0.16f, 0.2f * std::sin(a)});
        spike.AddComponent<SkinnedMeshRenderer>(Mesh{PrimitiveType::Cone, {0.12f, 0.2f, 0.12f}},
                                                Material::Create(gold, "Crown"));
    }
}

// Forms an exclamation mark, with the bar above the dot and a spinning ring beneath, at the given
// height over the parent's origin. It is returned hidden.
GameObject& BuildWarning(Transform& parent, float height) {
    GameObject& sign = GameObject::Create("Canhbao", &parent);
    sign.transform().SetLocalPosition({0, height, 0});
    const Color red{0.95f, 0.15f, 0.15f, 1};
    Solid("Bar", &sign.transform(), PrimitiveType::Box, {0.18f, 0.55f, 0.18f}, red, {0, 0.2f, 0});
    Solid("Dot", &sign.transform(), PrimitiveType::Sphere, Vector3(0.22f), red, {0, -0.25f, 0});
    GameObject& ring = Solid("Ring", &sign.transform(), PrimitiveType::Cylinder,
                             {0.9f, 0.02f, 0.9f}, {1, 0.85f, 0.2f, 0.8f}, {0, -0.45f, 0});
    ring.AddComponent<Autorotate>().rotationSpeed = {0, 180, 0};
    sign.SetActive(false);
    return sign;
}

EnemyController& BuildEnemy(const content::GameContent& c, const content::EnemyContent& e,
                            const std::string& name, bool boss, Transform& fighterRoot) {
    const content::EnemyTuning& t = c.enemy;
    GameObject& go = GameObject::Create(name);
    // Only the x of the start position is used for the first placement; the full vector is handed
    // to the controller further down.
    go.transform().SetPosition({t.startPos.x, 0, 0});
    go.AddComponent<Rigidbody>().SetIsKinematic(true);
    EnemyController& ec = go.AddComponent<EnemyController>();
    // Ties the enemy to the fighter's root along z only, so it can keep pace down the track while
    // its x and y remain its own. It starts switched off and the controller holds the reference to
    // it.
    auto& follow = go.AddComponent<PositionConstraint>();
    follow.AddSource({&fighterRoot, 1});
    follow.SetTranslationAxis(Axis::Z);
    follow.SetConstraintActive(false);
    ec._positionFollow = &follow;

    GameObject& body = GameObject::Create("BodyEnemy", &go.transform());
    body.SetTag(kEnemyTag);
    // Enemies use the fighter's collider size unscaled. The scale below goes to the model alone,
    // so a boss looks bigger without having a bigger hit box.
    const Vector3 size = c.fighter.bodyColliderSize;
    body.AddComponent<BoxCollider>(size, Vector3(0, size.y / 2, 0)).SetIsTrigger(true);
    ec._bodyEnemy = &body.transform();

    const content::AnimalContent* animal = c.Animal(e.animal);
    // The boss factor multiplies the enemy's own scale: 1.2 with a boss scale of 1.5 gives 1.8.
    const float scale = e.scale * (boss ? t.bossScale : 1.0f);
    // The height for the warning sign if there is no animal to measure. In that case the enemy
    // also has no model and no animator.
    float top = 2.3f * scale;
    if (animal) {
        ModelOptions options;
        options.scale = scale;
        GameObject& model = BuildAnimalModel(animal->look, animal->entry->CharacterInfo.Name,
                                             &body.transform(), options);
        if (boss) AddCrown(model);
        ec._enemyAni = model.GetComponent<Animator>();
        const content::AnimalLook& look = animal->look;
        // Adds up the head's height in model units, scales it, then adds 1 unit of clearance that
        // is not scaled. Parts summing to 2.1 with a look scale of 1 and a scale of 1.5 put the
        // sign at 4.15.
        top = (look.body.offset.y + look.head.offset.y + look.head.size.y) * look.scale * scale + 1;
    }
    ec._characterInfo = EnemyRecord(c, e);
    ec._isBoss = boss;
    ec._isGoldBonus = e.isGoldBonus;
    ec._effectGoldBonus =
        &MakeEffect(EffectKind::GoldBonus, "GoldBonus", go.transform(), {0, 1.2f, 0});
    ec._startPos = t.startPos;
    ec._playPos = t.playPos;
    ec._timeMoveStartToPlayPos = t.timeMoveStartToPlayPos;
    ec._defaultPoint = &Point("DefaultPoint", go.transform(), {0, 0, 0}).transform();
    ec._attackPoint = &Point("AttackPoint", go.transform(), t.attackPoint).transform();
    ec._dodgePoint = &Point("DodgePoint", go.transform(), t.dodgePoint).transform();
    ec._timeAttack = t.timeAttack;
    ec._dieEffect = &MakeEffect(EffectKind::Die, "DieEffect", go.transform(), {0, 0.6f, 0});
    ec._canhbao = &BuildWarning(go.transform(), top);
    ec._attackCurve = t.attackCurve;
    ec._playerTag = kPlayerTag;
    return ec;
}

// Parented to the fighter's root, so the visitor keeps its place beside the fighter along the
// track. Animal and box share one body object, so moving that moves both; if the animal is
// missing, the box is still built.
GiftboxAnimalController& BuildGiftbox(const content::GameContent& c, Transform& fighterRoot) {
    GameObject& point = GameObject::Create("GiftboxAnimal", &fighterRoot);
    point.transform().SetLocalPosition(c.giftbox.waitPosition);
    GiftboxAnimalController& gift = point.AddComponent<GiftboxAnimalController>();
    GameObject& body = GameObject::Create("GiftboxBody", &point.transform());
    if (const content::AnimalContent* a = c.Animal(c.giftbox.animal)) {
        ModelOptions options;
        options.ragdoll = false;
        options.scale = 0.9f;
        GameObject& model = BuildAnimalModel(a->look, "Visitor", &body.transform(), options);
        model.transform().SetLocalEulerAngles({0, 110, 0});
    }
    GameObject& box = GameObject::Create("GiftBox", &body.transform());
    box.transform().SetLocalPosition({0, 1.75f, 0});
    Solid("Box", &box.transform(), PrimitiveType::Box, Vector3(0.75f), {0.95f, 0.3f, 0.4f, 1},
          {0, 0, 0});
    // The ribbons are 0.03 larger than the box, so they stand 0.015 out of its faces instead of
    // flickering in them. Where the two cross on top they coincide, which does not show because
    // they share a colour.
    Solid("RibbonA", &box.transform(), PrimitiveType::Box, {0.78f, 0.78f, 0.16f},
          {1, 0.85f, 0.25f, 1}, {0, 0, 0});
    Solid("RibbonB", &box.transform(), PrimitiveType::Box, {0.16f, 0.78f, 0.78f},
          {1, 0.85f, 0.25f, 1}, {0, 0, 0});
    for (float side : {-1.0f, 1.0f})
        Solid("Bow", &box.transform(), PrimitiveType::Sphere, {0.3f, 0.2f, 0.2f},
              {1, 0.85f, 0.25f, 1}, {side * 0.16f, 0.45f, 0}, {0, 0, side * 25});
    // On the box and not on the body, so the gift turns while the animal keeps its heading.
    box.AddComponent<Autorotate>().rotationSpeed = {0, 50, 0};
    gift._bodyTranfom = &body.transform();
    gift._timeRunAni = c.giftbox.timeRunAni;
    return gift;
}

// ---- Cameras ----

GameObject& VirtualCam(const std::string& name, Transform* follow, Vector3 followOffset,
                       Transform* lookAt, Vector3 lookAtOffset, bool active, float fov = 55) {
    GameObject& go = GameObject::Create(name);
    auto& vcam = go.AddComponent<VirtualCamera>();
    vcam.SetFollow(follow);
    vcam.SetFollowOffset(followOffset);
    vcam.SetLookAt(lookAt);
    vcam.SetLookAtOffset(lookAtOffset);
    vcam.SetFieldOfView(fov);
    // Places the camera at its offset straight away, so it does not begin at the origin. With no
    // follow target the caller has to position it.
    if (follow) go.transform().SetPosition(follow->position() + followOffset);
    go.SetActive(active);
    return go;
}

}  // namespace

// Build indices run two ahead of scene indices: build 2 is scene 0. If there is no level content
// or no animals, it logs an error and leaves a single empty object, so no managers, camera or
// canvas exist afterwards.
void BuildLevelScene(int buildIndex) {
    const content::GameContent& c = content::Content();
    EnsurePreviewTemplates(c);
    const content::LevelSceneContent* level = c.LevelForBuildIndex(buildIndex);
    if (!level || c.animals.empty()) {
        Log::Error(fmt::format("Level scene {} has no content to build from", buildIndex));
        GameObject::Create(fmt::format("Level{:02}", buildIndex - 2));
        return;
    }
    const int32_t sceneIndex = buildIndex - 2;
    // This one index selects the ground, fog, sky and leaf colours, so it must be valid in all of
    // those tables.
    const int theme = MapManager::FogColorIndex(sceneIndex);

    // Look: fog, sky, light.
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(FogMode::Linear);
    RenderSettings::SetFogStartDistance(c.map.fogStart);
    RenderSettings::SetFogEndDistance(c.map.fogEnd);
    RenderSettings::SetFogColor(c.map.fogColor[theme]);
    RenderSettings::SetSkyboxColor(c.map.skyColor[theme]);
    RenderSettings::SetAmbientLight({0.55f, 0.58f, 0.65f, 1});
    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({50, -30, 0});
    auto& light = sun.AddComponent<Light>(LightType::Directional);
    light.SetIntensity(1.1f);
    light.SetColor({1, 0.97f, 0.9f, 1});
    light.SetShadows(LightShadows::Soft);

    GameObject& mainCamera = GameObject::Create("Main Camera");
    // The claim stage has a second camera without this tag, which keeps a lookup of the main
    // camera unambiguous.
    mainCamera.SetTag("MainCamera");
    auto& camera = mainCamera.AddComponent<Camera>();
    camera.SetFieldOfView(55);
    camera.SetFarClipPlane(300);
    mainCamera.AddComponent<CameraBrain>().SetDefaultBlend(0.7f);

    // Scene singletons.
    GameManager& gm = GameObject::Create("GameManager").AddComponent<GameManager>();
    // Before the map: the pool fills at its start, and the map asks it for enemies at its own.
    PoolEnemyManager* pool =
        level->isNewControll
            ? &GameObject::Create("PoolEnemyManager").AddComponent<PoolEnemyManager>()
            : nullptr;
    MapManager& map = GameObject::Create("MapManager").AddComponent<MapManager>();
    GameObject& audioGo = GameObject::Create("AudioManager");
    AudioManager& audio = audioGo.AddComponent<AudioManager>();
    const GameSounds& sounds = GameSounds::Get();
    // Two sources, so that sound effects can play without interrupting the looping music.
    auto& music = audioGo.AddComponent<AudioSource>();
    music.SetLoop(true);
    music.SetVolume(0.55f);
    auto& sfx = audioGo.AddComponent<AudioSource>();
    audio._musicPlayer = &music;
    audio._soundPlayer = &sfx;
    audio._backgroundMusic = sounds.levelMusic;
    audio._backgroundHybridAndZooMusic = sounds.workshopMusic;
    audio._backgroundBattelBoss = sounds.bossMusic;
    audio._hitSound = sounds.hits;
    audio._enemyAttack = sounds.enemyAttack;
    audio._hybridSound = sounds.hybrid;
    audio._winSound = sounds.win;
    audio._newControlHitHumand = sounds.runnerHit;
    TutorialManager& tutorial =
        GameObject::Create("TutorialManager").AddComponent<TutorialManager>();

    // The track, the finish and the wall.
    map._listPlane = BuildTrack(c.map, theme, sceneIndex);
    // The same order as the planes built above: entry i is the length of plane i.
    map._listPlaneWith = c.map.planeLengths;
    map._offsetFinishUnFollow = c.map.offsetFinishUnFollow;
    map._fogColor = c.map.fogColor;
    Animator* door = nullptr;
    // Has to run before the next line, because BuildFinish fills in door.
    map._finishPlane = &BuildFinish(door).transform();
    map._finishDoorAni = door;
    map._wallObject = &BuildWall(c.map);

    // The fighter, the enemies, the visitor with the gift box.
    PlayerController& fighter = BuildFighter(c);
    Transform& fighterRoot = fighter.transform();
    map._playerTranfrom = &fighterRoot;
    gm._playerCtrl = &fighter;
    gm._isLevelBoss = level->isLevelBoss;
    // Regular enemies and bosses go into separate lists, both in content order. The flag passed to
    // BuildEnemy adds the crown and the extra boss scale.
    for (size_t i = 0; i < level->enemies.size(); ++i)
        gm._enemyCtrls.emplace_back(
            &BuildEnemy(c, level->enemies[i], fmt::format("Enemy{}", i), false, fighterRoot));
    for (size_t i = 0; i < level->bosses.size(); ++i)
        gm._enemyBossCtrls.emplace_back(
            &BuildEnemy(c, level->bosses[i], fmt::format("Boss{}", i), true, fighterRoot));
    gm._giftboxAnimalCtrl = &BuildGiftbox(c, fighterRoot);
    gm._earnCoin = level->earnCoin;
    gm._earnCharID = level->earnCharID;
    gm._loopSceneReward = level->loopSceneReward;

    // Cameras: the brain on the main camera follows whichever of these was switched on last.
    const float mid = (c.fighter.playPos.x + c.enemy.playPos.x) / 2 - c.fighter.playPos.x;
    // The one virtual camera created active, so it provides the opening view, from ahead of the
    // fighter looking back.
    gm._cameraStart = &VirtualCam("CameraStart", &fighterRoot, {5.2f, 3.1f, 4.2f}, &fighterRoot,
                                  {-0.2f, 1.1f, 1.2f}, true);
    // Here mid is the sideways distance from the fighter to the middle of the two fighting
    // positions: with play positions at -1.5 and 1.5 it is 1.5. Using it for both offset and aim
    // keeps the view straight down the track, with the fight centred.
    gm._cameraFollow = &VirtualCam("CameraFollow", &fighterRoot, {mid, 5.2f, -8.2f}, &fighterRoot,
                                   {mid, 1.1f, 3.0f}, false);
    gm._cameraShop = &VirtualCam("CameraShop", &fighterRoot, {0, 2.3f, 5.2f}, &fighterRoot,
                                 {0, 1.0f, 0}, false, 45);
    GameObject& finishCam =
        VirtualCam("CameraFinish", nullptr, {0, 0, 0}, &fighterRoot, {0, 1.2f, 0}, false);
    // A child of the finish, so it goes wherever the finish is placed and cannot take over while
    // the finish is inactive. The false keeps local values, and the local position is set after
    // parenting for the same reason.
    finishCam.transform().SetParent(map._finishPlane.get(), false);
    finishCam.transform().SetLocalPosition({5.5f, 3.8f, 7.5f});
    gm._cameraFinish = &finishCam;
    gm._cameraFollowEnemyDie = &VirtualCam("CameraFollowEnemyDie", &fighterRoot,
                                           {-5.5f, 2.6f, 3.2f}, nullptr, {0, 1, 0}, false);
    // Runs when the level uses the new control, the case in which a pool was made. It takes the
    // fighter, the map and the start camera, so it must follow all three.
    if (pool) BuildRunLevel(c, *level, map, *pool, fighter, *gm._cameraStart);

    // The claim stage: the reward animal turns in front of its own camera, far below the level.
    GameObject& stage = GameObject::Create("ClaimStage");
    // As far down as the main camera's far plane reaches, which keeps the stage out of the level's
    // view.
    stage.transform().SetPosition({0, -300, 0});
    GameObject& turntable = GameObject::Create("ClaimAnimal", &stage.transform());
    turntable.AddComponent<Autorotate>().rotationSpeed = {0, 60, 0};
    GameObject& claimCamGo = GameObject::Create("ClaimCamera", &stage.transform());
    claimCamGo.transform().SetLocalPosition({0, 1.4f, 4.2f});
    // LookAt takes a world position, so the stage's own is added. The camera is 0.6 above its
    // target and 4.2 away, which tilts it about 8 degrees down.
    claimCamGo.transform().LookAt(stage.transform().position() + Vector3(0, 0.8f, 0));
    auto& claimCam = claimCamGo.AddComponent<Camera>();
    claimCam.SetClearFlags(CameraClearFlags::SolidColor);
    // Zero alpha leaves the picture transparent around the animal, so the panel behind it shows
    // through.
    claimCam.SetBackgroundColor({1, 1, 1, 0});
    claimCam.SetFieldOfView(38);
    auto texture = RenderTexture::Create(512, 512, "ClaimAnimal");
    claimCam.SetTargetTexture(texture);

    // The canvas.
    LevelCanvasInput input;
    input.content = &c;
    input.level = level;
    input.sceneIndex = sceneIndex;
    // A boss level shows one marker however many enemies it lists; other levels show one per
    // regular enemy.
    input.enemyCount = level->isLevelBoss ? 1 : static_cast<int32_t>(level->enemies.size());
    input.claimTexture = texture;
    input.claimStage = &turntable;
    // Comes late because the canvas takes the claim texture, the turntable and the tutorial
    // manager, all of which must exist by now.
    CanvasManager& canvas = BuildLevelCanvas(input, tutorial);
    // The chest panel is tied to its button, so a canvas that has no such button gets no panel.
    if (canvas._btnChestIdle) BuildChestIdlePanel(canvas.transform(), *canvas._btnChestIdle, false);
}

}  // namespace scenes
