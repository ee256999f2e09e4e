#include "combat/character_info.h"

#include "platform/runtime/game_object.h"
#include "platform/runtime/random.h"
#include "platform/runtime/transform.h"

float CharacterInfo::DrawDeltaTimeAttack() const {
    return engine::Random::Range(RandomDeltaTimeAttack.x, RandomDeltaTimeAttack.y);
}

IDamageAttack* DamageAttackOn(engine::Transform* t) {
    if (!t) return nullptr;
    for (const auto& c : t->gameObject().components()) {
        if (auto* d = dynamic_cast<IDamageAttack*>(c.get())) return d;
    }
    return nullptr;
}
