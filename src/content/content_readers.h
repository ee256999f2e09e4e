// Readers for the value shapes content files share (curves, colours, vectors), on top of the
// runtime's JsonReader: errors name the file, the JSON path and what was expected.
#pragma once

#include "platform/json/json_reader.h"
#include "platform/runtime/math.h"
#include "platform/tween/animation_curve.h"

namespace content {

// A curve as a list of keyframes, each [time, value] or [time, value, inTangent, outTangent],
// times increasing; at least one key.
engine::AnimationCurve ReadCurve(const engine::JsonReader& node);
// A colour as "#rrggbb" or "#rrggbbaa".
engine::Color ReadColor(const engine::JsonReader& node);
engine::Color ReadColorOr(const engine::JsonReader& node, engine::Color fallback);
// [x, y, z] and [x, y].
engine::Vector3 ReadVector3(const engine::JsonReader& node);
engine::Vector2 ReadVector2(const engine::JsonReader& node);

}  // namespace content
