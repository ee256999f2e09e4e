/*
 * Configures particle systems by kind and wraps the skills' looks in prefabs. MakeEffect sets
 * one-shot defaults, lets the switch override them per kind, and applies an optional tint last.
 * SkillEffectPrefab returns a recipe that calls MakeEffect when it is instantiated, choosing a
 * guard, attack or buff look from the skill id.
 */
#include "scenes/effects.h"

#include "panels/safe_screen_ui_control.h"
#include "platform/render/render.h"

namespace scenes {

using engine::Color;
using engine::ParticleShape;
using engine::ParticleSystem;

ParticleSystem& MakeEffect(EffectKind kind, const std::string& name, engine::Transform& parent,
                           engine::Vector3 position, Color tint) {
    engine::GameObject& go = engine::GameObject::Create(name, &parent);
    go.transform().SetLocalPosition(position);
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.SetPlayOnAwake(false);
    ps.SetLoop(false);
    // With the rate at zero a kind emits through its burst alone. Kinds that stream particles set
    // a rate in their case instead, so a new case needs one or the other or it shows nothing.
    ps.SetRateOverTime(0);
    switch (kind) {
        case EffectKind::Hit:
            ps.SetDuration(0.2f);
            ps.SetBurst(16);
            ps.SetStartLifetime({0.2f, 0.4f});
            ps.SetStartSpeed({3, 6});
            ps.SetStartSize({0.12f, 0.28f});
            ps.SetStartColor({1, 0.95f, 0.5f, 1}, {1, 0.55f, 0.15f, 1});
            ps.SetShape(ParticleShape::Sphere);
            break;
        case EffectKind::Die:
            ps.SetDuration(0.3f);
            ps.SetBurst(28);
            ps.SetStartLifetime({0.5f, 0.9f});
            ps.SetStartSpeed({1.5f, 4});
            ps.SetStartSize({0.3f, 0.7f});
            ps.SetStartColor({0.9f, 0.9f, 0.92f, 0.9f}, {1, 0.85f, 0.3f, 1});
            ps.SetShape(ParticleShape::Hemisphere);
            // Negative gravity makes the puff drift slowly upward instead of falling.
            ps.SetGravityModifier(-0.1f);
            break;
        case EffectKind::LevelUp:
            ps.SetDuration(0.6f);
            // A stream instead of a burst: 40 per second over 0.6 seconds gives about 24 particles
            // in one play.
            ps.SetRateOverTime(40);
            ps.SetStartLifetime({0.8f, 1.2f});
            ps.SetStartSpeed({1.5f, 3});
            ps.SetStartSize({0.15f, 0.3f});
            ps.SetStartColor({1, 0.9f, 0.3f, 1}, {0.5f, 1, 0.4f, 1});
            ps.SetShape(ParticleShape::Cone);
            ps.SetShapeAngle(20);
            ps.SetShapeRadius(0.6f);
            break;
        // Both boosters share timing and shape and differ in colour alone, so a change to the
        // numbers here affects the two of them.
        case EffectKind::BoosterHP:
        case EffectKind::BoosterAtk:
            ps.SetDuration(0.8f);
            ps.SetRateOverTime(35);
            ps.SetStartLifetime({0.7f, 1.1f});
            ps.SetStartSpeed({1.2f, 2.5f});
            ps.SetStartSize({0.2f, 0.35f});
            if (kind == EffectKind::BoosterHP) {
                ps.SetStartColor({1, 0.45f, 0.6f, 1}, {1, 0.75f, 0.85f, 1});
            } else {
                ps.SetStartColor({1, 0.35f, 0.15f, 1}, {1, 0.7f, 0.2f, 1});
            }
            ps.SetShape(ParticleShape::Cone);
            ps.SetShapeAngle(15);
            ps.SetShapeRadius(0.5f);
            break;
        case EffectKind::ChangeChar:
            ps.SetDuration(0.3f);
            ps.SetBurst(30);
            ps.SetStartLifetime({0.4f, 0.7f});
            ps.SetStartSpeed({2, 4});
            ps.SetStartSize({0.3f, 0.6f});
            ps.SetStartColor({1, 1, 1, 0.9f}, {0.8f, 0.95f, 1, 0.9f});
            ps.SetShape(ParticleShape::Sphere);
            break;
        case EffectKind::GoldBonus:
            ps.SetDuration(0.2f);
            ps.SetBurst(10);
            ps.SetStartLifetime({0.6f, 0.9f});
            ps.SetStartSpeed({3, 5});
            ps.SetStartSize({0.2f, 0.3f});
            ps.SetStartColor({1, 0.82f, 0.2f, 1});
            ps.SetShape(ParticleShape::Cone);
            ps.SetShapeAngle(35);
            ps.SetGravityModifier(1.2f);
            break;
        case EffectKind::BuffAura:
        case EffectKind::GuardShield:
        case EffectKind::Burning:
            // The three auras reverse the defaults set above: they start by themselves and loop
            // until their object is stopped, hidden or destroyed, so callers need not play them.
            ps.SetPlayOnAwake(true);
            ps.SetLoop(true);
            ps.SetDuration(1);
            ps.SetRateOverTime(kind == EffectKind::Burning ? 30.0f : 24.0f);
            ps.SetStartLifetime({0.5f, 0.9f});
            ps.SetStartSpeed({0.6f, 1.6f});
            ps.SetStartSize({0.2f, 0.45f});
            if (kind == EffectKind::BuffAura) {
                ps.SetStartColor({1, 0.85f, 0.25f, 0.9f}, {1, 0.6f, 0.1f, 0.9f});
            } else if (kind == EffectKind::GuardShield) {
                ps.SetStartColor({0.4f, 0.8f, 1, 0.85f}, {0.7f, 0.95f, 1, 0.85f});
            } else {
                ps.SetStartColor({1, 0.3f, 0.1f, 0.9f}, {1, 0.75f, 0.2f, 0.9f});
            }
            ps.SetShape(ParticleShape::Cone);
            ps.SetShapeAngle(10);
            ps.SetShapeRadius(0.7f);
            break;
    }
    // The tint goes last because it replaces the kind's colours, including a two-colour range,
    // with one flat colour. White is the default argument and means "keep the kind's colours", so
    // an effect can't be turned white this way.
    if (tint != Color::White()) ps.SetStartColor(tint);
    return ps;
}

engine::Prefab SkillEffectPrefab(int32_t skillId) {
    engine::Prefab prefab;
    prefab.name = "SkillEffect" + std::to_string(skillId);
    // The id is captured by value, since the lambda runs at instantiation, after this function has
    // returned. The name and look therefore stay tied to the id passed in.
    prefab.build = [skillId](engine::GameObject& root) {
        switch (skillId) {
            // Ids 1 and 5 share the guard look, and 2, 6 and 7 the attack look. Any other id, such
            // as 3, 4 or one added later, falls to the default buff look, so a new guard or attack
            // skill needs its own case label here.
            case 1:
            case 5: {  // guard: a shimmering bubble round the fighter
                MakeEffect(EffectKind::GuardShield, "Shimmer", root.transform(), {0, 0.4f, 0});
                auto& bubble = engine::GameObject::Create("Bubble", &root.transform());
                bubble.transform().SetLocalPosition({0, 1, 0});
                // The alpha of 0.28 keeps the fighter visible inside the sphere, which is centred
                // one unit above the effect's root.
                bubble.AddComponent<engine::MeshRenderer>(
                    engine::Mesh{engine::PrimitiveType::Sphere, {2.4f, 2.4f, 2.4f}},
                    engine::Material::Create({0.45f, 0.8f, 1, 0.28f}, "Shield"));
                auto& spin = bubble.AddComponent<Autorotate>();
                spin.rotationSpeed = {0, 90, 0};
                break;
            }
            case 2:
            case 6:
            case 7:  // attack: flames that burn on the enemy
                MakeEffect(EffectKind::Burning, "Flames", root.transform(), {0, 0.3f, 0});
                break;
            default: {  // buff: a golden aura and a ring under the feet
                MakeEffect(EffectKind::BuffAura, "Aura", root.transform(), {0, 0.2f, 0});
                auto& ring = engine::GameObject::Create("Ring", &root.transform());
                ring.transform().SetLocalPosition({0, 0.05f, 0});
                // A cylinder only 0.02 high makes a flat disc, raised by 0.05 so that it doesn't
                // coincide with a floor at the root's height.
                ring.AddComponent<engine::MeshRenderer>(
                    engine::Mesh{engine::PrimitiveType::Cylinder, {2.2f, 0.02f, 2.2f}},
                    engine::Material::Create({1, 0.8f, 0.2f, 0.45f}, "Aura"));
                break;
            }
        }
    };
    return prefab;
}

}  // namespace scenes
