/*
 * Remembers the frame a wait began in, so Ready() can refuse that frame.
 */
#include "platform/routine/routine.h"

#include "platform/runtime/time.h"

namespace engine {

void RoutineWait::MarkStart() {
    startFrame_ = Time::frameCount();
}
bool RoutineWait::SameFrame() const {
    return Time::frameCount() == startFrame_;
}

}  // namespace engine
