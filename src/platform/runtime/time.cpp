/*
 * Reads and writes the TimeState of whichever runtime is current at the moment of each call,
 * keeping no state here.
 */
#include "platform/runtime/time.h"

#include "platform/runtime/runtime.h"

namespace engine {

namespace {
TimeState& T() {
    return Runtime::Current().time();
}
}  // namespace

float Time::deltaTime() {
    return T().deltaTime;
}
float Time::unscaledDeltaTime() {
    return T().unscaledDeltaTime;
}
float Time::timeScale() {
    return T().timeScale;
}
void Time::SetTimeScale(float scale) {
    T().timeScale = scale < 0 ? 0 : scale;
}
// The clock adds up as a double and is narrowed on return: near 100000 s a float moves in steps of
// about 0.008 s.
float Time::time() {
    return static_cast<float>(T().time);
}
float Time::unscaledTime() {
    return static_cast<float>(T().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(T().realtimeSinceStartup);
}
int64_t Time::frameCount() {
    return T().frameCount;
}
float Time::fixedDeltaTime() {
    return T().fixedDeltaTime;
}

}  // namespace engine
