/*
 * Assembles an animal from primitive shapes as its look data describes: body, head, legs and an
 * optional tail are separate objects under one scaled root, with face, ears and extras hung on the
 * head or body. The moving parts are handed to an AnimalPose along with the animator. ModelOptions
 * decides whether the parts get rigid bodies and which of two shared animator controllers drives
 * the model. Preview prefabs use the same builder, but only when their build function runs.
 */
#include "scenes/animal_model.h"

#include <algorithm>
#include <map>

#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "scenes/animal_pose.h"

namespace scenes {

using content::AnimalLook;
using content::PartLook;
using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::PrimitiveType;
using engine::Transform;
using engine::Vector3;

namespace {

std::shared_ptr<engine::AnimatorController> MakeController(const char* defaultState) {
    auto c = std::make_shared<engine::AnimatorController>("Animal");
    c->AddState("Run", 0.42f, true).AddState("Attack", 0.4f, false).AddState("Idle", 1.6f, true);
    c->SetDefaultState(defaultState);
    c->AddTrigger("IsAttack");
    // An attack can start from whichever state is playing, and leaving it needs no condition. The
    // way out leads to Run in both controllers, so a preview that attacks does not return to Idle.
    c->AddAnyStateTransition("Attack", {engine::AnimatorCondition::If("IsAttack")}, true);
    c->AddTransition("Attack", "Run", {}, 1.0f);
    return c;
}

// Materials shared by the parts of one model, by colour.
class Palette {
  public:
    // Colours that round to the same key share one material, which keeps the exact colour of the
    // first request.
    std::shared_ptr<engine::Material> Of(Color c) {
        const uint32_t key = Key(c);
        auto it = materials_.find(key);
        if (it != materials_.end()) return it->second;
        auto m = engine::Material::Create(c, "AnimalPart");
        materials_[key] = m;
        return m;
    }

  private:
    static uint32_t Key(Color c) {
        // Clamping keeps a channel within its byte, so it cannot spill into its neighbour. The
        // colour {1, 0.5, 0, 1} gives 255, 127, 0, 255, that is 0xFF7F00FF.
        auto b = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
        return b(c.r) << 24 | b(c.g) << 16 | b(c.b) << 8 | b(c.a);
    }
    std::map<uint32_t, std::shared_ptr<engine::Material>> materials_;
};

Color Darker(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

Vector3 Mirror(Vector3 v) {
    return {-v.x, v.y, v.z};
}
// Reflecting across the x = 0 plane keeps the turn about x and reverses the other two: (10, 20,
// 30) becomes (10, -20, -30).
Vector3 MirrorEuler(Vector3 e) {
    return {e.x, -e.y, -e.z};
}

// The extent of a primitive drawn at `size` (capsules and cylinders are two units tall).
Vector3 Extent(PrimitiveType type, Vector3 size) {
    if (type == PrimitiveType::Capsule || type == PrimitiveType::Cylinder)
        return {size.x, size.y * 2, size.z};
    return size;
}

GameObject& Visual(const std::string& name, Transform& parent, PrimitiveType type, Vector3 size,
                   const std::shared_ptr<engine::Material>& material, Vector3 position,
                   Vector3 euler = {0, 0, 0}) {
    GameObject& go = GameObject::Create(name, &parent);
    go.transform().SetLocalPosition(position);
    go.transform().SetLocalEulerAngles(euler);
    // The size goes into the mesh and not into the transform's scale, so a child such as the eye's
    // glint is not stretched by its parent.
    go.AddComponent<engine::SkinnedMeshRenderer>(Mesh{type, size}, material);
    return go;
}

struct Builder {
    const ModelOptions& options;
    Palette palette;

    // A big part: its own object under the model root, with a ragdoll body.
    GameObject& Part(const std::string& name, Transform& root, Vector3 position, float radius) {
        GameObject& go = GameObject::Create(name, &root);
        go.transform().SetLocalPosition(position);
        if (options.ragdoll) {
            auto& rb = go.AddComponent<engine::Rigidbody>();
            // Kinematic at first, so the part follows its transform until something turns the
            // ragdoll on.
            rb.SetIsKinematic(true);
            rb.SetMass(1);
            rb.SetAngularDrag(1.5f);
            go.AddComponent<engine::SphereCollider>(std::max(0.05f, radius));
        }
        return go;
    }

    void Shape(const std::string& name, Transform& parent, const PartLook& p) {
        Visual(name, parent, p.shape, p.size, palette.Of(p.color), p.offset, p.rotation);
    }
};

}  // namespace

std::shared_ptr<const engine::AnimatorController> FighterAnimatorController() {
    static const std::shared_ptr<const engine::AnimatorController> c = MakeController("Run");
    return c;
}

std::shared_ptr<const engine::AnimatorController> PreviewAnimatorController() {
    static const std::shared_ptr<const engine::AnimatorController> c = MakeController("Idle");
    return c;
}

GameObject& BuildAnimalModel(const AnimalLook& look, const std::string& name, Transform* parent,
                             const ModelOptions& options) {
    Builder b{options, {}};
    GameObject& model = GameObject::Create(name, parent);
    Transform& root = model.transform();
    // The two scales multiply, and only the root carries the result: a look of 1.2 with an option
    // of 0.5 stands at 0.6. Part sizes and offsets below are therefore unscaled.
    const float s = look.scale * options.scale;
    root.SetLocalScale({s, s, s});
    auto& animator = model.AddComponent<engine::Animator>(
        options.preview ? PreviewAnimatorController() : FighterAnimatorController());
    auto& pose = model.AddComponent<AnimalPose>();
    pose.animator = &animator;

    // Body.
    const Vector3 bodyExtent = Extent(look.body.shape, look.body.size);
    // Half the smallest side keeps the sphere inside the part's box unless the floor of 0.05 in
    // Part is larger. A capsule of size (0.4, 0.5, 0.6) extends (0.4, 1.0, 0.6), so its radius is
    // 0.2.
    GameObject& body = b.Part("Body", root, look.body.offset,
                              0.5f * std::min({bodyExtent.x, bodyExtent.y, bodyExtent.z}));
    // The look's rotation sits on the mesh child, which leaves the part's own rotation at zero for
    // posing.
    Visual("BodyMesh", body.transform(), look.body.shape, look.body.size,
           b.palette.Of(look.body.color), {0, 0, 0}, look.body.rotation);
    pose.body = &body.transform();

    // Head, with its face.
    const Vector3 headExtent = Extent(look.head.shape, look.head.size);
    // The head is a sibling of the body, not its child, so its offset has to be added to the
    // body's.
    GameObject& head = b.Part("Head", root, look.body.offset + look.head.offset,
                              0.5f * std::min({headExtent.x, headExtent.y, headExtent.z}));
    Transform& h = head.transform();
    Visual("HeadMesh", h, look.head.shape, look.head.size, b.palette.Of(look.head.color), {0, 0, 0},
           look.head.rotation);
    pose.head = &h;
    const auto eyeMat = b.palette.Of(look.eyeColor);
    const auto shine = b.palette.Of(Color::White());
    for (int side : {1, -1}) {
        const Vector3 at{side * 0.24f * headExtent.x, 0.1f * headExtent.y, 0.45f * headExtent.z};
        GameObject& eye = Visual(side > 0 ? "EyeR" : "EyeL", h, PrimitiveType::Sphere,
                                 Vector3(look.eyeSize), eyeMat, at);
        // A glint on the eye, sized and placed in eye diameters (mesh sizes are in metres).
        Visual("Shine", eye.transform(), PrimitiveType::Sphere, Vector3(0.35f * look.eyeSize),
               shine, Vector3(0.15f, 0.2f, 0.4f) * look.eyeSize);
    }
    if (look.snout) b.Shape("Snout", h, *look.snout);
    if (look.nose) b.Shape("Nose", h, *look.nose);
    auto pair = [&](const std::optional<content::PairLook>& pl, const char* nameR,
                    const char* nameL) {
        if (!pl) return;
        const PartLook& p = pl->part;
        // The spread adds to the part's own offset: x 0.05 with spread 0.15 puts the pair at 0.2
        // and -0.2.
        const Vector3 right = p.offset + Vector3(pl->spread, 0, 0);
        Visual(nameR, h, p.shape, p.size, b.palette.Of(p.color), right, p.rotation);
        // With hardly any spread the part counts as single, such as one horn in the middle, and
        // gets no twin.
        if (pl->spread > 0.001f)
            Visual(nameL, h, p.shape, p.size, b.palette.Of(p.color), Mirror(right),
                   MirrorEuler(p.rotation));
    };
    pair(look.ears, "EarR", "EarL");
    pair(look.horns, "HornR", "HornL");

    // Extras on the body or the head.
    for (const content::ExtraLook& e : look.extras) {
        Transform& on = e.on == content::ExtraLook::On::Head ? h : body.transform();
        const PartLook& p = e.part;
        Visual(e.name, on, p.shape, p.size, b.palette.Of(p.color), p.offset, p.rotation);
        if (e.mirrored)
            Visual(e.name + "L", on, p.shape, p.size, b.palette.Of(p.color), Mirror(p.offset),
                   MirrorEuler(p.rotation));
    }

    // Legs: pivots at the hips, the leg hanging below, a darker paw at the foot.
    const float len = look.legs.size.y;
    const Vector3 legMesh{look.legs.size.x, len / 2, look.legs.size.z};
    const auto legMat = b.palette.Of(look.legs.color);
    const auto pawMat = b.palette.Of(Darker(look.legs.color, 0.72f));
    const float bx = look.legs.spread.x;
    const float bz = look.legs.spread.y;
    struct Hip {
        const char* name;
        float x, z;
    };
    std::vector<Hip> hips;
    if (look.legs.count == 4) {
        hips = {{"LegFR", bx, bz}, {"LegFL", -bx, bz}, {"LegBR", bx, -bz}, {"LegBL", -bx, -bz}};
    } else {
        hips = {{"LegR", bx, 0}, {"LegL", -bx, 0}};
    }
    for (const Hip& hip : hips) {
        // The hip sits one leg length above the model's origin, so the leg's lower end reaches y =
        // 0 whatever the body's height.
        GameObject& leg = b.Part(hip.name, root, {hip.x, len, look.body.offset.z + hip.z},
                                 0.5f * std::max(look.legs.size.x, look.legs.size.z));
        Visual("LegMesh", leg.transform(), PrimitiveType::Cylinder, legMesh, legMat,
               {0, -len / 2, 0});
        // For a leg 0.2 wide and 0.6 long the paw's centre is at -0.54 and its half height is
        // 0.08, so it reaches 0.02 below the leg's end.
        Visual("Paw", leg.transform(), PrimitiveType::Sphere,
               {look.legs.size.x * 1.25f, look.legs.size.x * 0.8f, look.legs.size.z * 1.4f}, pawMat,
               {0, -len + look.legs.size.x * 0.3f, 0.03f});
        pose.legs.emplace_back(&leg.transform());
    }
    if (look.legs.count == 2) {
        // Two-legged animals swing short arms at the shoulders.
        const float armLen = std::max(0.2f, 0.55f * bodyExtent.y);
        // Arm length is 0.55 of the body's height but at least 0.2, a floor that applies to bodies
        // under about 0.36 tall.
        const Vector3 armMesh{look.legs.size.x * 0.8f, armLen / 2, look.legs.size.z * 0.8f};
        const auto armMat = b.palette.Of(look.body.color);
        for (int side : {1, -1}) {
            const Vector3 shoulder =
                look.body.offset +
                Vector3(side * (0.5f * bodyExtent.x + 0.02f), 0.22f * bodyExtent.y, 0.05f);
            GameObject& arm = b.Part(side > 0 ? "ArmR" : "ArmL", root, shoulder, 0.5f * armMesh.x);
            Visual("ArmMesh", arm.transform(), PrimitiveType::Capsule, armMesh, armMat,
                   {0, -armLen / 2, 0});
            pose.arms.emplace_back(&arm.transform());
        }
    }

    // Tail.
    if (look.tail) {
        const Vector3 tailExtent = Extent(look.tail->shape, look.tail->size);
        GameObject& tail = b.Part("Tail", root, look.body.offset + look.tail->offset,
                                  0.5f * std::min({tailExtent.x, tailExtent.y, tailExtent.z}));
        Visual("TailMesh", tail.transform(), look.tail->shape, look.tail->size,
               b.palette.Of(look.tail->color), {0, 0, 0}, look.tail->rotation);
        pose.tail = &tail.transform();
    }
    return model;
}

engine::Prefab AnimalPreviewPrefab(const content::AnimalContent& animal) {
    engine::Prefab prefab;
    prefab.name = "Preview" + animal.entry->CharacterInfo.Name;
    const AnimalLook look = animal.look;
    const std::string name = animal.entry->CharacterInfo.Name;
    // The look and name are captured by value, so the build function, which runs later, does not
    // depend on `animal` still existing.
    prefab.build = [look, name](GameObject& root) {
        ModelOptions options;
        options.ragdoll = false;
        options.preview = true;
        BuildAnimalModel(look, name, &root.transform(), options);
    };
    return prefab;
}

void EnsurePreviewTemplates(const content::GameContent& content) {
    for (const content::AnimalContent& a : content.animals) {
        // An entry that already has a build function keeps it, so calling this again changes
        // nothing. The write goes through the entry pointer, which is why it works on const
        // content.
        if (a.entry && !a.entry->Object3DUI.build) a.entry->Object3DUI = AnimalPreviewPrefab(a);
    }
}

}  // namespace scenes
