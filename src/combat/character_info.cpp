#include "combat/character_info.h"

#include "platform/runtime/random.h"

float CharacterInfo::DrawDeltaTimeAttack() const {
    return engine::Random::Range(RandomDeltaTimeAttack.x, RandomDeltaTimeAttack.y);
}
