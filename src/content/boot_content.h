// The boot scene's tuning: content/boot.json.
#pragma once

#include <string>

#include "platform/json/json_errors.h"
#include "platform/tween/animation_curve.h"

namespace content {

// When boot.json cannot be loaded, LoadBootContent returns these member defaults untouched, so
// they must be values the boot scene can run on.
struct BootContent {
    float timeFakeLoadingScene = 2;
    engine::AnimationCurve curveLoad = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
};

BootContent LoadBootContent(const std::string& contentDir, engine::JsonErrors& errors);

}  // namespace content
