#include "platform/runtime/headless_driver.h"

#include <cmath>

namespace engine {

int HeadlessDriver::FramesFor(double seconds) const {
    if (seconds <= 0) return 0;
    // Round to the nearest frame so 1 s at 60 fps is exactly 60 frames.
    return std::max(1, static_cast<int>(std::llround(seconds * fps_)));
}

}  // namespace engine
