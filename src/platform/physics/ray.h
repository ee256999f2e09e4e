// Ray: a half-line from an origin along a direction (cameras build them from screen points,
// with a unit direction).
#pragma once

#include "platform/runtime/math.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction;
};

}  // namespace engine
