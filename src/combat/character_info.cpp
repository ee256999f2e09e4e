/*
 * Works out a fighter's attack delay and damage, and finds the damage interface on an object.
 */
#include "combat/character_info.h"

#include <algorithm>
#include <limits>

#include "core/saturating.h"

#include "platform/runtime/game_object.h"
#include "platform/runtime/random.h"
#include "platform/runtime/transform.h"

float CharacterInfo::DrawDeltaTimeAttack() const {
    return engine::Random::Range(RandomDeltaTimeAttack.x, RandomDeltaTimeAttack.y);
}

IDamageAttack* DamageAttackOn(engine::Transform* t) {
    if (!t) return nullptr;
    // Looks at this object's own components, not its parents or children; the first match wins.
    for (const auto& c : t->gameObject().components()) {
        if (auto* d = dynamic_cast<IDamageAttack*>(c.get())) return d;
    }
    return nullptr;
}

int32_t CharacterInfo::DamageAtLevel(int32_t authored, int32_t level) {
    // Authored 10 at level 3 gives 10 + 15 - 5 = 20.
    constexpr int32_t kMaxDamage = std::numeric_limits<int32_t>::max() / 4;
    return std::min(kMaxDamage, Kovex::Base::SaturatingAdd(authored, int64_t{5} * level - 5));
}
