/*
 * Assembles a run level's crowd figures and obstacles from primitive meshes and fills in the
 * components that play it. BuildRunLevel copies content values into the map, pool and fighter, and
 * gives each pool entry a Prefab whose build function calls BuildCrowdFigure or BuildObstacle on a
 * root object. Those two add the controlling component, build three alternative bodies under that
 * root and hand the component pointers to them, so the object tree and the component's lists have
 * to stay in step. Neither picks one of the three. The rigid bodies all start kinematic, so
 * nothing falls until they are released.
 */
#include "scenes/run_level.h"

#include <fmt/format.h>

#include "combat/player_controller.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "runner/map_manager.h"
#include "runner/new_enemy_control.h"
#include "runner/obstacle_controller.h"
#include "runner/pool_enemy_manager.h"
#include "scenes/effects.h"

namespace scenes {

using namespace engine;

namespace {

// One controller serves all figures: the static is built on the first call and later calls return
// the same const object, so a state added here reaches every crowd body.
std::shared_ptr<const AnimatorController> CrowdController() {
    static const auto c = [] {
        auto d = std::make_shared<AnimatorController>("Crowd");
        d->AddState("Idle", 1.4f, true);
        return d;
    }();
    return c;
}

// Adds a visible mesh only. A piece that needs physics gets its body and collider from the caller,
// as in BuildObstacle. Size and position are used as given, so Figure multiplies them by its scale
// first.
GameObject& Part(const std::string& name, Transform& parent, PrimitiveType type, Vector3 size,
                 const std::shared_ptr<Material>& material, Vector3 at, Vector3 euler = {0, 0, 0}) {
    GameObject& go = GameObject::Create(name, &parent);
    go.transform().SetLocalPosition(at);
    go.transform().SetLocalEulerAngles(euler);
    go.AddComponent<MeshRenderer>(Mesh{type, size}, material);
    return go;
}

// A bone: its own object with a rigid body, kinematic while the figure stands. The bones ride
// on the hips when it falls (the runtime's bodies have no joints), so they keep no gravity
// of their own.
GameObject& Bone(const std::string& name, Transform& parent, Vector3 at) {
    GameObject& go = GameObject::Create(name, &parent);
    go.transform().SetLocalPosition(at);
    auto& rb = go.AddComponent<Rigidbody>();
    rb.SetIsKinematic(true);
    rb.SetUseGravity(false);
    return go;
}

// Colours and headgear of one figure. Figure treats any hatKind other than 0 and 1 as the hood.
struct Outfit {
    Color shirt, trousers, skin, hat;
    int hatKind;  // 0 cap, 1 helmet with a spike, 2 hood
};

// One body variant: hips (the root rigid body), torso, head, arms held forward to a weapon,
// legs. Returns the body; `hands` gets the right and the left hand.
GameObject& Figure(const std::string& name, Transform& root, const Outfit& o, float height,
                   Rigidbody*& hipsBody, Transform* hands[2]) {
    GameObject& body = GameObject::Create(name, &root);
    body.AddComponent<Animator>(CrowdController());
    // The proportions are laid out for a height of 1.8, so each size and offset below has to be
    // multiplied by k. At any scale the leg and shoe offsets, -0.1 and -0.85, cancel the hip
    // height of 0.95 and put the shoe's centre at height 0. A height of 1.65 gives k of about 0.92
    // and hips at about 0.87.
    const float k = height / 1.8f;
    GameObject& hips = GameObject::Create("Hips", &body.transform());
    hips.transform().SetLocalPosition({0, 0.95f * k, 0});
    // Gravity is left at its default here, while Bone turns it off: the hips are the body meant to
    // fall, and the head, arms and legs follow as their children.
    auto& rb = hips.AddComponent<Rigidbody>();
    rb.SetIsKinematic(true);
    rb.SetMass(40);
    rb.SetAngularDrag(1.5f);
    // This is the figure's only solid shape. Parts and bones get no collider, so a falling body
    // meets the ground with this box alone.
    hips.AddComponent<BoxCollider>(Vector3(0.5f, 0.5f, 0.35f) * k);
    hipsBody = &rb;
    auto shirt = Material::Create(o.shirt, "CrowdShirt");
    auto trousers = Material::Create(o.trousers, "CrowdTrousers");
    auto skin = Material::Create(o.skin, "CrowdSkin");
    auto hat = Material::Create(o.hat, "CrowdHat");
    Transform& h = hips.transform();
    Part("Pelvis", h, PrimitiveType::Box, Vector3(0.5f, 0.25f, 0.3f) * k, trousers, {0, 0, 0});
    Part("Torso", h, PrimitiveType::Box, Vector3(0.55f, 0.6f, 0.32f) * k, shirt,
         Vector3(0, 0.42f, 0) * k);
    GameObject& head = Bone("Head", h, Vector3(0, 0.9f, 0) * k);
    Part("Face", head.transform(), PrimitiveType::Sphere, Vector3(0.36f) * k, skin, {0, 0, 0});
    if (o.hatKind == 0) {
        Part("Cap", head.transform(), PrimitiveType::Cylinder, Vector3(0.38f, 0.05f, 0.38f) * k,
             hat, Vector3(0, 0.15f, 0) * k);
        Part("Peak", head.transform(), PrimitiveType::Box, Vector3(0.3f, 0.03f, 0.18f) * k, hat,
             Vector3(0, 0.12f, 0.2f) * k);
    } else if (o.hatKind == 1) {
        Part("Helmet", head.transform(), PrimitiveType::Sphere, Vector3(0.4f, 0.3f, 0.4f) * k, hat,
             Vector3(0, 0.08f, 0) * k);
        Part("Spike", head.transform(), PrimitiveType::Cone, Vector3(0.1f, 0.22f, 0.1f) * k, hat,
             Vector3(0, 0.3f, 0) * k);
    } else {
        Part("Hood", head.transform(), PrimitiveType::Sphere, Vector3(0.42f, 0.4f, 0.42f) * k, hat,
             Vector3(0, 0.05f, -0.05f) * k);
    }
    // Side 0 is the right one at positive x and side 1 the left, which gives the order of the
    // hands array. Mirrored values are multiplied by sx.
    for (int side = 0; side < 2; ++side) {
        const float sx = side == 0 ? 1.0f : -1.0f;
        GameObject& arm = Bone(side == 0 ? "ArmR" : "ArmL", h, Vector3(0.36f * sx, 0.66f, 0) * k);
        // The arm is modelled hanging down its own Y axis, and -70 degrees about X swings it
        // forward. At scale 1 the hand, 0.6 along the arm, ends about 0.56 in front of the
        // shoulder and 0.2 below it. The mirrored turn about Y then brings both hands inward.
        arm.transform().SetLocalEulerAngles({-70, -12 * sx, 0});
        Part("Sleeve", arm.transform(), PrimitiveType::Capsule, Vector3(0.14f, 0.3f, 0.14f) * k,
             shirt, Vector3(0, -0.28f, 0) * k);
        GameObject& hand = GameObject::Create("Hand", &arm.transform());
        hand.transform().SetLocalPosition(Vector3(0, -0.6f, 0) * k);
        Part("Palm", hand.transform(), PrimitiveType::Sphere, Vector3(0.13f) * k, skin, {0, 0, 0});
        hands[side] = &hand.transform();
        GameObject& leg = Bone(side == 0 ? "LegR" : "LegL", h, Vector3(0.13f * sx, -0.1f, 0) * k);
        Part("Trouser", leg.transform(), PrimitiveType::Capsule, Vector3(0.18f, 0.42f, 0.18f) * k,
             trousers, Vector3(0, -0.42f, 0) * k);
        Part("Shoe", leg.transform(), PrimitiveType::Box, Vector3(0.18f, 0.1f, 0.28f) * k,
             Material::Create({0.15f, 0.12f, 0.1f, 1}, "CrowdShoe"), Vector3(0, -0.85f, 0.05f) * k);
    }
    return body;
}

// The weapons, held across both hands: dangerous ones for the crowd that costs health, toys
// for the harmless one.
void Weapons(NewEnemyControl& ec, Transform& holder, bool costsHealth) {
    // Both weapons of a kind are built and listed, and none is hidden or chosen here. They hang
    // under the holder, not under a hand, so they move with whatever moves the holder.
    auto wood = Material::Create({0.5f, 0.33f, 0.18f, 1}, "WeaponWood");
    if (costsHealth) {
        auto iron = Material::Create({0.55f, 0.57f, 0.62f, 1}, "WeaponIron");
        GameObject& club = GameObject::Create("Club", &holder);
        Part("Handle", club.transform(), PrimitiveType::Cylinder, {0.09f, 0.4f, 0.09f}, wood,
             {0.1f, 0.15f, 0});
        Part("Head", club.transform(), PrimitiveType::Sphere, Vector3(0.3f), iron, {0.1f, 0.6f, 0});
        // The low bit of i picks the x side and i < 2 picks the z side, which puts one stud at
        // each corner around the club's head at x 0.1. For i = 1 that is x -0.05 and z 0.15,
        // turned by 90 degrees so the cone lies along x and points away from the head.
        for (int i = 0; i < 4; ++i)
            Part("Stud", club.transform(), PrimitiveType::Cone, Vector3(0.08f, 0.14f, 0.08f), iron,
                 {0.1f + 0.15f * (i % 2 == 0 ? 1.0f : -1.0f), 0.6f, 0.15f * (i < 2 ? 1.0f : -1.0f)},
                 {0, 0, i % 2 == 0 ? -90.0f : 90.0f});
        GameObject& spear = GameObject::Create("Spear", &holder);
        spear.transform().SetLocalEulerAngles({0, 0, -20});
        Part("Shaft", spear.transform(), PrimitiveType::Cylinder, {0.06f, 0.8f, 0.06f}, wood,
             {0, 0.3f, 0});
        Part("Tip", spear.transform(), PrimitiveType::Cone, {0.16f, 0.34f, 0.16f}, iron,
             {0, 1.25f, 0});
        ec._listWeapon = {&club, &spear};
    } else {
        GameObject& flag = GameObject::Create("Flag", &holder);
        Part("Pole", flag.transform(), PrimitiveType::Cylinder, {0.04f, 0.6f, 0.04f}, wood,
             {0, 0.4f, 0});
        Part("Cloth", flag.transform(), PrimitiveType::Box, {0.5f, 0.32f, 0.02f},
             Material::Create({1, 0.85f, 0.2f, 1}, "FlagCloth"), {0.27f, 0.82f, 0});
        GameObject& balloon = GameObject::Create("Balloon", &holder);
        Part("String", balloon.transform(), PrimitiveType::Cylinder, {0.015f, 0.45f, 0.015f},
             Material::Create({0.95f, 0.95f, 0.95f, 1}, "BalloonString"), {0, 0.45f, 0});
        Part("Ball", balloon.transform(), PrimitiveType::Sphere, {0.42f, 0.5f, 0.42f},
             Material::Create({1, 0.45f, 0.7f, 1}, "BalloonBall"), {0, 1.1f, 0});
        ec._listWeapon = {&flag, &balloon};
    }
}

// Builds one pooled crowd member with all three looks in it. The tag and costsHealth are separate
// inputs: the first only labels the trigger, the second selects outfits and weapons, so the caller
// has to pass a matching pair.
void BuildCrowdFigure(GameObject& root, const std::string& tag, bool costsHealth) {
    NewEnemyControl& ec = root.AddComponent<NewEnemyControl>();
    // They face the fighter running at them.
    root.transform().SetLocalEulerAngles({0, 180, 0});
    // The tag sits on the child that carries the trigger, not on the root, so it is read from the
    // object that owns the collider. The box spans heights 0 to 1.8 and stays the same for all
    // three bodies, whatever their own height.
    GameObject& hit = GameObject::Create("Hit", &root.transform());
    hit.SetTag(tag);
    hit.AddComponent<BoxCollider>(Vector3(0.9f, 1.8f, 0.7f), Vector3(0, 0.9f, 0))
        .SetIsTrigger(true);

    // Red and black for the ones that hurt, bright colours for the harmless crowd.
    const Outfit boom[3] = {{{0.78f, 0.12f, 0.1f, 1},
                             {0.12f, 0.12f, 0.14f, 1},
                             {0.93f, 0.76f, 0.62f, 1},
                             {0.2f, 0.2f, 0.22f, 1},
                             1},
                            {{0.55f, 0.08f, 0.1f, 1},
                             {0.25f, 0.08f, 0.08f, 1},
                             {0.72f, 0.52f, 0.38f, 1},
                             {0.1f, 0.1f, 0.1f, 1},
                             2},
                            {{0.9f, 0.25f, 0.12f, 1},
                             {0.16f, 0.14f, 0.14f, 1},
                             {0.5f, 0.36f, 0.26f, 1},
                             {0.3f, 0.3f, 0.32f, 1},
                             1}};
    const Outfit normal[3] = {{{0.25f, 0.6f, 0.95f, 1},
                               {0.9f, 0.88f, 0.8f, 1},
                               {0.93f, 0.76f, 0.62f, 1},
                               {1, 0.85f, 0.25f, 1},
                               0},
                              {{0.35f, 0.8f, 0.45f, 1},
                               {0.3f, 0.4f, 0.65f, 1},
                               {0.72f, 0.52f, 0.38f, 1},
                               {0.95f, 0.95f, 0.95f, 1},
                               0},
                              {{1, 0.8f, 0.3f, 1},
                               {0.45f, 0.35f, 0.6f, 1},
                               {0.5f, 0.36f, 0.26f, 1},
                               {0.3f, 0.7f, 1, 1},
                               2}};
    // Entry b goes with outfit b of either table, so the tables and this list need the same length
    // as the loop below.
    const float heights[3] = {1.8f, 1.65f, 1.95f};
    GameObject& holder = GameObject::Create("WeaponHolder", &root.transform());
    // The constraint lets one weapon holder follow the hands of whichever body is in use. Its
    // sources are added right hand first, body by body, so body b owns sources 2b and 2b + 1; body
    // 2 has 4 and 5. All start with weight 0, so no hand pulls on the holder until a weight is
    // raised.
    auto& constraint = holder.AddComponent<ParentConstraint>();
    for (int b = 0; b < 3; ++b) {
        Rigidbody* hips = nullptr;
        Transform* hands[2] = {nullptr, nullptr};
        GameObject& body = Figure(fmt::format("Body{}", b), root.transform(),
                                  costsHealth ? boom[b] : normal[b], heights[b], hips, hands);
        // A body and its hips go in at the same index of two lists. Adding to one without the
        // other would pair a body with the wrong rigid body.
        ec._listBody.emplace_back(&body);
        ec._bodyRigRoot.emplace_back(hips);
        for (Transform* hand : hands)
            constraint.AddSource({hand, 0});
    }
    constraint.SetConstraintActive(true);
    ec._parentConstraint = &constraint;
    Weapons(ec, holder.transform(), costsHealth);
    GameObject& forcePoint = GameObject::Create("ForcePoint", &root.transform());
    // Local +Z is the way the figure faces, so the point lies at chest height just in front of it,
    // on the side the fighter comes from.
    forcePoint.transform().SetLocalPosition({0, 1.4f, 0.3f});
    ec._forcePoint = &forcePoint.transform();
    ec._isHideWeaponWhenTrigger = true;
    // The effect is a child of this root, so each copy of the figure has its own to play.
    ec._effectTrigger =
        &MakeEffect(EffectKind::Hit, "EffectTrigger", root.transform(), {0, 1.1f, 0}).gameObject();
}

// One mesh of an obstacle, placed relative to its variant's body. The tables below fill the fields
// by position, and four of them share a type, so reordering them would silently swap sizes,
// positions and angles.
struct ObstaclePiece {
    PrimitiveType type;
    Vector3 size, at, euler, collider;
};

// Builds all three variants at the same spot and lists them in the controller. The trigger on the
// root is shared by them, while each piece has a solid collider of its own.
void BuildObstacle(GameObject& root, float timeTriggerToHide) {
    ObstacleController& oc = root.AddComponent<ObstacleController>();
    oc._timeTriggerToHide = timeTriggerToHide;
    root.AddComponent<BoxCollider>(Vector3(2.2f, 1.6f, 1.2f), Vector3(0, 0.8f, 0))
        .SetIsTrigger(true);
    auto crate = Material::Create({0.72f, 0.5f, 0.26f, 1}, "Crate");
    auto barrel = Material::Create({0.45f, 0.28f, 0.16f, 1}, "Barrel");
    auto hay = Material::Create({0.93f, 0.8f, 0.38f, 1}, "Hay");
    struct Variant {
        const char* name;
        std::shared_ptr<Material> material;
        std::vector<ObstaclePiece> pieces;
    };
    // Mesh and collider share this size. The lower crates are centred at 0.375, half a side, and
    // the upper one at 1.125, which is 0.375 + 0.75, so it rests exactly on them; a new size needs
    // new heights.
    const Vector3 crateSize{0.75f, 0.75f, 0.75f};
    const Vector3 barrelCollider{0.7f, 0.9f, 0.7f};
    const Vector3 hayCollider{1.0f, 0.8f, 0.8f};
    const Variant variants[3] = {
        {"Crates",
         crate,
         {{PrimitiveType::Box, crateSize, {-0.4f, 0.375f, 0}, {0, 5, 0}, crateSize},
          {PrimitiveType::Box, crateSize, {0.4f, 0.375f, 0}, {0, -8, 0}, crateSize},
          {PrimitiveType::Box, crateSize, {0, 1.125f, 0}, {0, 20, 0}, crateSize}}},
        {"Barrels",
         barrel,
         {{PrimitiveType::Cylinder,
           {0.7f, 0.45f, 0.7f},
           {-0.65f, 0.45f, 0},
           {0, 0, 0},
           barrelCollider},
          {PrimitiveType::Cylinder,
           {0.7f, 0.45f, 0.7f},
           {0.05f, 0.45f, 0.1f},
           {0, 0, 0},
           barrelCollider},
          {PrimitiveType::Cylinder,
           {0.7f, 0.45f, 0.7f},
           {0.7f, 0.45f, -0.05f},
           {0, 0, 0},
           barrelCollider}}},
        {"HayBales",
         hay,
         {{PrimitiveType::Cylinder, {0.8f, 0.5f, 0.8f}, {-0.5f, 0.4f, 0}, {0, 0, 90}, hayCollider},
          {PrimitiveType::Cylinder, {0.8f, 0.5f, 0.8f}, {0.5f, 0.4f, 0}, {0, 0, 90}, hayCollider},
          {PrimitiveType::Cylinder, {0.8f, 0.5f, 0.8f}, {0, 1.1f, 0}, {0, 0, 90}, hayCollider}}},
    };
    for (const Variant& v : variants) {
        GameObject& body = GameObject::Create(v.name, &root.transform());
        for (size_t i = 0; i < v.pieces.size(); ++i) {
            const ObstaclePiece& p = v.pieces[i];
            GameObject& piece = Part(fmt::format("Piece{}", i), body.transform(), p.type, p.size,
                                     v.material, p.at, p.euler);
            auto& rb = piece.AddComponent<Rigidbody>();
            // A kinematic piece holds its place, so the stack stands without having to settle. The
            // angular drag matters only once the piece is released.
            rb.SetIsKinematic(true);
            rb.SetAngularDrag(0.8f);
            piece.AddComponent<BoxCollider>(p.collider);
        }
        oc._listBodys.emplace_back(&body.transform());
    }
}

}  // namespace

Prefab CrowdFigurePrefab(const std::string& tag, bool costsHealth) {
    Prefab prefab;
    prefab.name = costsHealth ? "CrowdBoom" : "CrowdNormal";
    // The tag is captured by value because the build function outlives this call; a captured
    // reference would dangle by the time the pool makes its copies.
    prefab.build = [tag, costsHealth](GameObject& root) {
        BuildCrowdFigure(root, tag, costsHealth);
    };
    return prefab;
}

Prefab ObstaclePrefab(float timeTriggerToHide) {
    Prefab prefab;
    prefab.name = "Obstacle";
    prefab.build = [timeTriggerToHide](GameObject& root) {
        BuildObstacle(root, timeTriggerToHide);
    };
    return prefab;
}

// Fills components that already exist. The fighter's _bodyChar must be set beforehand, because the
// skill trails are attached to it, and the camera needs its follow target by now to be placed.
void BuildRunLevel(const content::GameContent& c, const content::LevelSceneContent& level,
                   MapManager& map, PoolEnemyManager& pool, PlayerController& fighter,
                   GameObject& cameraStart) {
    const content::RunTuning& t = c.run;
    const content::RunSceneContent& run = level.run;

    // One object serves as parent for both the spawn points and the pool's copies. It is created
    // without a parent, so positions under it equal world positions as long as it is not moved.
    GameObject& spawnPoints = GameObject::Create("SpawnPoints");
    map._parrentListPointEnemy = &spawnPoints.transform();
    map._countTurn = run.countTurn;
    map._distanceBethweenTurn = run.distanceBethweenTurn;
    map._countMaxEnemyInTurn = run.countMaxEnemyInTurn;
    map._startShowEnemy = run.startShowEnemy;
    map._startShowObstacle = run.startShowObstacle;
    map._pointEnemyGO.name = "PointEnemy";
    // The list of kinds is copied into the function, so the template does not depend on the level
    // content staying alive. Each point receives the whole list.
    map._pointEnemyGO.build = [kinds = run.listTag](GameObject& point) {
        point.AddComponent<PointEnemy>()._listTag = kinds;
    };

    for (const content::RunPoolEntry& e : run.pool) {
        PoolObjectData data;
        data.Tag = e.tag;
        // Any template other than Obstacle becomes a crowd figure, and only CrowdBoom gives the
        // kind that costs health; other values fall through to the harmless one.
        data.Template = e.templ == content::RunTemplate::Obstacle
                            ? ObstaclePrefab(t.timeTriggerToHide)
                            : CrowdFigurePrefab(e.tag, e.templ == content::RunTemplate::CrowdBoom);
        data.Parrent = &spawnPoints.transform();
        data.Count = e.count;
        data.IsExtend = e.isExtend;
        // Entries are appended and the list is not cleared first, so a second call on the same
        // pool would list them twice.
        pool._listPoolData.push_back(std::move(data));
    }

    fighter._isNewControll = true;
    fighter._moveVerticalSpeed = t.moveVerticalSpeed;
    fighter._maxPosXWorld = t.maxPosXWorld;
    fighter._maxPosXViewport = t.maxPosXViewport;
    fighter._smothlessMoveHorizontal = t.smothlessMoveHorizontal;
    fighter._angleCharMove = t.angleCharMove;
    fighter._timeRoateAngleMove = t.timeRoateAngleMove;
    // These tags come from the shared run tuning, while the figures take theirs from the level's
    // pool entries, so renaming one means changing both.
    fighter._tagHumandBoom = t.tagHumandBoom;
    fighter._tagHumandNormal = t.tagHumandNormal;
    fighter._tagObstacle = t.tagObstacle;
    fighter._endgamePos = t.endgamePos;
    // The bursts of speed while the run's skill lasts.
    for (int i = 0; i < 2; ++i) {
        GameObject& trail = MakeEffect(EffectKind::BoosterAtk, fmt::format("SkillTrail{}", i),
                                       *fighter._bodyChar, {i == 0 ? -0.4f : 0.4f, 0.3f, -0.6f})
                                .gameObject();
        // The trail starts switched off and is listed for the fighter to turn on. Being a child of
        // the body, it moves along with the runner.
        trail.SetActive(false);
        fighter._effectSkillNewControl.emplace_back(&trail);
    }

    // The run is seen from behind and above the runner, following it; there is no walk-in.
    if (auto* vcam = cameraStart.GetComponent<VirtualCamera>()) {
        vcam->SetFollowOffset(t.cameraFollowOffset);
        vcam->SetLookAtOffset(t.cameraLookAtOffset);
        vcam->SetFieldOfView(t.cameraFieldOfView);
        // Puts the camera at its following place at once, so the first frame does not start from
        // elsewhere. The offset is added along world axes, whatever way the target is turned: a
        // target at (0, 0, 5) with offset (0, 6, -8) gives (0, 6, -3). With no target the position
        // stays as it was.
        if (Transform* follow = vcam->follow())
            cameraStart.transform().SetPosition(follow->position() + t.cameraFollowOffset);
    }
}

}  // namespace scenes
