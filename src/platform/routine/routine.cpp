#include "platform/routine/routine.h"

#include "platform/runtime/time.h"

namespace engine {

namespace {
// Float sums of frame deltas drift below round durations (60 x 1/60 < 1); this absorbs it.
constexpr double kEpsilon = 1e-5;
}  // namespace

void RoutineWait::MarkStart() {
    startFrame_ = Time::frameCount();
}
bool RoutineWait::SameFrame() const {
    return Time::frameCount() == startFrame_;
}

bool WaitForSeconds::Ready() {
    if (SameFrame()) return false;
    elapsed_ += Time::deltaTime();
    return elapsed_ + kEpsilon >= seconds_;
}

bool WaitForSecondsRealtime::Ready() {
    if (SameFrame()) return false;
    elapsed_ += Time::unscaledDeltaTime();
    return elapsed_ + kEpsilon >= seconds_;
}

}  // namespace engine
