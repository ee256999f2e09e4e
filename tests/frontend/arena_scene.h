// A small 3D scene the way the game builds one: a ground, toy animals made of primitives
// with animators in different states, a directional light with soft shadows, fog, a camera
// placed by a virtual camera, a particle burst, and a preview camera rendering one animal
// into a render texture that a RawImage shows in a UI panel.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frontend/ui_scene.h"
#include "platform/render/render.h"

namespace frontend::testing {

using engine::Material;
using engine::Mesh;
using engine::MeshRenderer;
using engine::PrimitiveType;
using engine::Vector3;

// The position is local to the parent, so a part moves and turns with the root it hangs from. The
// layer is set on each part, since the cameras below pick what they draw by layer.
inline engine::Renderer& Part(const std::string& name, engine::Transform& parent,
                              PrimitiveType type, Vector3 position, Vector3 size, Color color,
                              int layer = 0) {
    auto& go = GameObject::Create(name, &parent);
    go.transform().SetLocalPosition(position);
    go.SetLayer(layer);
    return go.AddComponent<MeshRenderer>(Mesh{type, size}, Material::Create(color, name));
}

// A round toy animal about 1.6 units long, standing on y = 0 at `at`, facing +z; 12 parts.
inline GameObject& ToyAnimal(const std::string& name, Vector3 at, float yaw, Color fur, Color belly,
                             const std::string& state, int layer = 0) {
    // The root only carries the transform, the layer and the animator; the visible shapes are its
    // children.
    auto& root = GameObject::Create(name);
    root.SetLayer(layer);
    root.transform().SetPosition(at);
    root.transform().SetEulerAngles({0, yaw, 0});
    engine::Transform& t = root.transform();
    const Color dark{0.12f, 0.1f, 0.14f};
    Part("Body", t, PrimitiveType::Sphere, {0, 0.75f, 0}, {1.1f, 0.9f, 1.4f}, fur, layer);
    Part("Belly", t, PrimitiveType::Sphere, {0, 0.62f, 0.12f}, {0.8f, 0.6f, 1.0f}, belly, layer);
    Part("Head", t, PrimitiveType::Sphere, {0, 1.35f, 0.7f}, {0.85f, 0.8f, 0.8f}, fur, layer);
    Part("Snout", t, PrimitiveType::Sphere, {0, 1.22f, 1.08f}, {0.42f, 0.32f, 0.3f}, belly, layer);
    Part("EarL", t, PrimitiveType::Cone, {-0.28f, 1.78f, 0.62f}, {0.26f, 0.36f, 0.2f}, fur, layer);
    Part("EarR", t, PrimitiveType::Cone, {0.28f, 1.78f, 0.62f}, {0.26f, 0.36f, 0.2f}, fur, layer);
    Part("EyeL", t, PrimitiveType::Sphere, {-0.2f, 1.45f, 1.06f}, {0.13f, 0.15f, 0.1f}, dark,
         layer);
    Part("EyeR", t, PrimitiveType::Sphere, {0.2f, 1.45f, 1.06f}, {0.13f, 0.15f, 0.1f}, dark, layer);
    for (int i = 0; i < 4; ++i) {
        // The parity of i picks the side and i < 2 the front pair: leg 0 stands at (-0.32, 0.4),
        // leg 1 at (0.32, 0.4), leg 2 at (-0.32, -0.4) and leg 3 at (0.32, -0.4).
        const float x = i % 2 ? 0.32f : -0.32f, z = i < 2 ? 0.4f : -0.4f;
        Part("Leg" + std::to_string(i), t, PrimitiveType::Cylinder, {x, 0.22f, z},
             {0.28f, 0.22f, 0.28f}, fur, layer);
    }
    // Each animal gets a controller of its own. The state passed in must be one of the names added
    // here.
    auto controller = std::make_shared<engine::AnimatorController>("Toy");
    controller->AddState("Idle")
        .AddState("Run", 0.6f)
        .AddState("Attack", 0.6f, false)
        .AddState("Hit", 0.4f, false);
    auto& animator = root.AddComponent<engine::Animator>(controller);
    if (state != "Idle") animator.Play(state, 0.5f);
    return root;
}

// Handles into a built scene. The plain pointers do not own their objects and hold only while
// those live; preview shares ownership of its texture. raw stays null when the scene is built
// without UI.
struct ArenaScene {
    std::shared_ptr<engine::RenderTexture> preview;
    GameObject* raw = nullptr;
    GameObject* hero = nullptr;
    engine::ParticleSystem* burst = nullptr;
    int renderers = 0;
};

// Fills the current world through global calls, so the render settings stay in force after it
// returns. The 3D part is always built, and withUi only decides whether the canvas follows.
inline void BuildArena(ArenaScene& scene, bool withUi = true) {
    engine::RenderSettings::SetFog(true);
    engine::RenderSettings::SetFogMode(engine::FogMode::Linear);
    engine::RenderSettings::SetFogColor({0.78f, 0.9f, 1.0f});
    // Linear fog starts at 14 units and is full at 45, so something 29.5 units away is half
    // fogged. The arena's centre, about 11.5 units from the main view, stays clear.
    engine::RenderSettings::SetFogStartDistance(14);
    engine::RenderSettings::SetFogEndDistance(45);
    engine::RenderSettings::SetSkyboxColor({0.42f, 0.72f, 0.98f});
    engine::RenderSettings::SetAmbientLight({0.36f, 0.38f, 0.45f});

    auto& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({50, -30, 0});
    auto& light = sun.AddComponent<engine::Light>(engine::LightType::Directional);
    light.SetShadows(engine::LightShadows::Soft);
    light.SetIntensity(1.0f);
    light.SetColor({1.0f, 0.96f, 0.9f});

    auto& ground = GameObject::Create("Ground");
    ground.AddComponent<MeshRenderer>(Mesh{PrimitiveType::Plane, {60, 1, 60}},
                                      Material::Create({0.55f, 0.82f, 0.42f}, "Grass"));
    auto& arena = GameObject::Create("Arena");
    // The small lift keeps the disc's top above the ground plane at y = 0, so the two surfaces do
    // not flicker at the same depth.
    arena.transform().SetPosition({0, 0.02f, 0});
    arena.AddComponent<MeshRenderer>(Mesh{PrimitiveType::Cylinder, {9, 0.04f, 9}},
                                     Material::Create({0.93f, 0.82f, 0.6f}, "Sand"));
    // Both arrays are read by the same index: 0 for Hero, 1 for Foe, 2 and 3 for the fans. The
    // four animals thus show four different states at once.
    const Color furs[] = {
        {1.0f, 0.62f, 0.3f}, {0.55f, 0.6f, 0.95f}, {0.95f, 0.5f, 0.6f}, {0.6f, 0.85f, 0.5f}};
    const char* states[] = {"Run", "Attack", "Idle", "Hit"};
    scene.hero = &ToyAnimal("Hero", {-1.3f, 0, 0}, 70, furs[0], {1.0f, 0.9f, 0.75f}, states[0]);
    ToyAnimal("Foe", {1.4f, 0, 0.3f}, -100, furs[1], {0.9f, 0.92f, 1.0f}, states[1]);
    ToyAnimal("Fan1", {-3.5f, 0, 4.0f}, 150, furs[2], {1.0f, 0.88f, 0.9f}, states[2]);
    ToyAnimal("Fan2", {3.6f, 0, 4.2f}, -150, furs[3], {0.92f, 1.0f, 0.85f}, states[3]);
    for (int i = 0; i < 6; ++i) {  // trees round the arena
        // Steps of 1.05 radians, about 60 degrees, spread six trees over one turn of an ellipse
        // centred on z = 6, with half-axes 8.5 in x and 5 in z. Tree 0 has a = 0.3 and lands near
        // (8.1, 0, 7.5).
        const float a = static_cast<float>(i) * 1.05f + 0.3f;
        auto& tree = GameObject::Create("Tree" + std::to_string(i));
        tree.transform().SetPosition({std::cos(a) * 8.5f, 0, 6 + std::sin(a) * 5.0f});
        Part("Trunk", tree.transform(), PrimitiveType::Cylinder, {0, 0.5f, 0}, {0.35f, 0.5f, 0.35f},
             {0.6f, 0.42f, 0.3f});
        Part("Crown", tree.transform(), PrimitiveType::Sphere, {0, 1.7f, 0}, {1.6f, 1.7f, 1.6f},
             {0.35f, 0.7f, 0.4f});
    }

    auto& camera = GameObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    auto& cam = camera.AddComponent<engine::Camera>();
    cam.SetFieldOfView(50);
    // Every layer but 5, the one the preview animal is on. This mask, the preview camera's mask
    // and the layer given to that animal must change together.
    cam.SetCullingMask(~(1u << 5));
    camera.AddComponent<engine::CameraBrain>().SetDefaultBlend(0);
    auto& vcam = GameObject::Create("ArenaView").AddComponent<engine::VirtualCamera>();
    // Follow and look-at share one target, the arena at y = 0.02. The offsets put the view at (0,
    // 6.52, -9.5), aimed at (0, 0.82, 0), a little above the disc.
    vcam.SetFollow(engine::Ref<engine::Transform>(arena.transform()));
    vcam.SetLookAt(engine::Ref<engine::Transform>(arena.transform()));
    vcam.SetFollowOffset({0, 6.5f, -9.5f});
    vcam.SetLookAtOffset({0, 0.8f, 0});

    auto& sparks = GameObject::Create("Sparks");
    sparks.transform().SetPosition({0.1f, 1.2f, 0.2f});
    auto& ps = sparks.AddComponent<engine::ParticleSystem>();
    // Looping keeps sparks in the air whenever a frame is taken. At 40 a second, living 0.6 to 1
    // second, about 32 are alive once emission has settled.
    ps.SetLoop(true);
    ps.SetDuration(1);
    ps.SetStartLifetime({0.6f, 1.0f});
    ps.SetStartSpeed({1.5f, 3.0f});
    ps.SetStartSize({0.18f, 0.3f});
    ps.SetStartColor({1.0f, 0.9f, 0.3f}, {1.0f, 0.5f, 0.3f});
    ps.SetShape(engine::ParticleShape::Sphere);
    ps.SetRateOverTime(40);
    ps.SetGravityModifier(0.3f);
    scene.burst = &ps;

    // A preview of one animal, on a layer of its own, far away.
    ToyAnimal("Preview", {100, 0, 0}, 200, {0.95f, 0.75f, 0.3f}, {1, 0.95f, 0.8f}, "Idle", 5);
    // The same texture is the preview camera's target and, by its id, the picture in the RawImage.
    // Keeping it in scene lets the caller hold it for as long as it draws.
    scene.preview = engine::RenderTexture::Create(256, 256, "preview");
    auto& previewCam = GameObject::Create("PreviewCamera");
    // Level with the animal in x and 3.6 units along +z, turned 180 degrees to look back at it.
    // The 10 degree tilt drops the aim by about 0.63 over that distance, from 1.4 to 0.77, close
    // to the body's centre at 0.75.
    previewCam.transform().SetPosition({100, 1.4f, 3.6f});
    previewCam.transform().SetEulerAngles({10, 180, 0});
    auto& pc = previewCam.AddComponent<engine::Camera>();
    pc.SetCullingMask(1u << 5);
    pc.SetClearFlags(engine::CameraClearFlags::SolidColor);
    // Zero alpha leaves the pixels around the animal transparent, so the card can show behind it.
    pc.SetBackgroundColor({0, 0, 0, 0});
    pc.SetTargetTexture(scene.preview);
    pc.SetFieldOfView(40);

    // Taken before any UI exists. The code above adds 74 MeshRenderers: ground and arena, 12 for
    // each of five animals, and 2 for each of six trees. Renderers already in the current world
    // count too.
    scene.renderers = static_cast<int>(engine::RenderWorld::Current().renderers().size());
    if (!withUi) return;
    auto& canvas = MakeCanvas("HudCanvas");
    auto& card = Place("PreviewCard", canvas, {1, 1}, {-200, -220}, {300, 340});
    AddImage(card, Sprite::RoundedRect(40), {1.0f, 0.97f, 0.9f});
    auto& raw = Place("PreviewImage", card, {0.5f, 0.5f}, {0, 20}, {260, 260});
    auto& rawImage = raw.AddComponent<engine::RawImage>();
    // The size repeats the one given to RenderTexture::Create and must follow it. The image is
    // square like the texture, so the animal is not stretched.
    rawImage.SetTexture({scene.preview->id(), 256, 256});
    scene.raw = &raw;
    AddText(Place("PreviewName", card, {0.5f, 0}, {0, 40}, {280, 60}), "Lion", 44, kInk);
    auto& hp = Place("HpTrack", canvas, {0.5f, 1}, {-160, -90}, {560, 60});
    AddImage(hp, Sprite::RoundedRect(30), {0.16f, 0.1f, 0.3f, 0.6f});
    // 548 by 48 inside 560 by 60 leaves a rim of 6 on every side. The corner radius shrinks by the
    // same 6, from 30 to 24, so the rim stays even round the ends.
    auto& hpFill = Place("HpFill", hp, {0.5f, 0.5f}, {0, 0}, {548, 48});
    auto& hpImage =
        AddImage(hpFill, Sprite::RoundedRect(24), {1.0f, 0.35f, 0.4f}, engine::ImageType::Filled);
    hpImage.SetFillMethod(engine::FillMethod::Horizontal);
    // A partly filled bar exercises the Filled image type: 0.72 of 548 shows about 395 units.
    hpImage.SetFillAmount(0.72f);
    Icon("HpHeart", hp, {0, 0.5f}, {0, 0}, 110, Sprite::Of(SpriteShape::Heart),
         {1.0f, 0.35f, 0.45f});
    auto& attack = Place("BtnAttack", canvas, {0.5f, 0}, {0, 200}, {520, 180});
    AddImage(attack, Sprite::RoundedRect(60), {1.0f, 0.55f, 0.2f});
    attack.AddComponent<engine::Button>();
    Icon("Sword", attack, {0, 0.5f}, {90, 8}, 100, Sprite::Of(SpriteShape::Sword), Color::White());
    // The label sits 50 right of the button's middle to leave room for the sword at the left edge.
    AddText(Place("AttackText", attack, {0.5f, 0.5f}, {50, 10}, {340, 150}), "ATTACK", 76,
            Color::White(), true, 6, {0.6f, 0.28f, 0.05f});
}

}  // namespace frontend::testing
