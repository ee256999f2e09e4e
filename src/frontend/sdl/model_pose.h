// ModelPose: how a procedural model moves in its animator's state. Models have no skeleton,
// so the whole model (the animator's object and everything below it) is moved, turned and
// squashed round the animator's origin, in its local space, by the kind of state, read from
// the state's name (case does not matter):
//   run, walk, move, chase       a bouncing trot, leaning forward, swaying
//   attack, bite, punch, kick,
//   strike, shoot                a thrust forward and back over the state's length
//   hit, hurt, damage, stun      a white flash fading out, a knock back and a squash
//   die, death, dead, lose       falling onto its side and staying there
//   win, victory, dance, happy,
//   celebrate, jump              hopping
//   idle, rest, sleep, stand,
//   breathe, or no name          slow breathing
//   anything else (a door's
//   "Open", a chest's "Shake")   nothing: the object moves as its scene moves it
#pragma once

#include <string_view>

#include "platform/runtime/math.h"

namespace frontend {

enum class PoseKind { None, Idle, Run, Attack, Hit, Die, Celebrate };

PoseKind PoseKindOf(std::string_view stateName);

struct ModelPose {
    engine::Matrix4 offset{1};  // in the animator object's local space
    float flash = 0;            // 0..1 towards white
};

// `seconds` in the state, `normalized` its normalized time (play-throughs).
ModelPose PoseFor(PoseKind kind, float seconds, float normalized);

}  // namespace frontend
