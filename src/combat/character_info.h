// The shared records of a fighter: the stats record of an animal or an enemy (CharacterInfo),
// the special-skill record, and the damage interface both fighters implement.
//
// The fighter always works on a fresh copy of its animal's collection record: every change a
// level makes (health, level, damage, attack timing) happens to the copy and never to the
// authored record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime/math.h"
#include "platform/runtime/object.h"
#include "platform/ui/sprite.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// A picture of the animal for the combat HUD: a procedural sprite in a colour. Shared between
// every copy of a record (the copy constructor shares it, it never duplicates it).
struct CombatIconSprite {
    engine::Sprite sprite;
    engine::Color color = engine::Color::White();
};
using CombatIconRef = std::shared_ptr<const CombatIconSprite>;

class CharacterInfo {
  public:
    CharacterInfo() = default;
    // Copies all twelve fields; the name and the icon are shared.
    CharacterInfo(const CharacterInfo& characterInfo) = default;
    CharacterInfo& operator=(const CharacterInfo&) = default;

    int32_t ID = 0;
    int32_t Level = 1;
    bool IsHybrid = false;
    std::string Name;
    int32_t Damage = 0;
    int32_t HP = 0;
    bool IsRandomDeltaTimeAttack = false;
    float DeltaTimeAttack = 0;
    engine::Vector2 RandomDeltaTimeAttack{0, 0};  // x: lower bound, y: upper bound (seconds)
    int32_t SpecialSkillID = 0;
    float IdleEarnCoin = 0;
    CombatIconRef CombatIcon;

    // A uniform draw from RandomDeltaTimeAttack.
    float DrawDeltaTimeAttack() const;
    // The authored damage plus five a level above the first, kept to a quarter of int32_t:
    // far above any enemy's health, and a fight's buffs that double it or add to it still fit.
    static int32_t DamageAtLevel(int32_t authored, int32_t level);
};

enum class SpecialType : int32_t { BUFF = 0, ATTACK = 1 };

struct SpecialSkill {
    int32_t ID = 0;
    SpecialType Type = SpecialType::BUFF;
    engine::Ref<engine::GameObject> EffectGO;
};

class IDamageAttack {
  public:
    virtual ~IDamageAttack() = default;
    virtual void GiveDame(int32_t dame) = 0;
};

// The damage interface on an object (one of its components implementing it), or null.
IDamageAttack* DamageAttackOn(engine::Transform* t);
