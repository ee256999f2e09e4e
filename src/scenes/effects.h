// The particle effects of a level: hits, deaths, level-ups, boosters, the change of animal,
// gold bonuses, and the special skills' looks. Each is a ParticleSystem on its own object that
// plays when asked (not on waking), unless it is a looping aura.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/render/particle_system.h"

namespace scenes {

enum class EffectKind {
    Hit,          // a spray of sparks
    Die,          // a puff of dust and stars
    LevelUp,      // golden stars rising
    BoosterHP,    // pink hearts rising
    BoosterAtk,   // red-orange flames rising
    ChangeChar,   // a white puff
    GoldBonus,    // coins jumping out
    BuffAura,     // a looping golden aura (buff skills)
    GuardShield,  // a looping blue shimmer (guard skills)
    Burning,      // looping flames (attack skills, put on the enemy)
};

engine::ParticleSystem& MakeEffect(EffectKind kind, const std::string& name,
                                   engine::Transform& parent, engine::Vector3 position = {0, 0, 0},
                                   engine::Color tint = engine::Color::White());

// The template of a skill's effect object, so attack skills can be copied onto an enemy.
engine::Prefab SkillEffectPrefab(int32_t skillId);

}  // namespace scenes
