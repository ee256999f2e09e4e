// Frame time of the running runtime. deltaTime is the frame's real delta times timeScale.
#pragma once

#include <cstdint>

namespace engine {

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    double time = 0;  // scaled seconds since start
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;  // follows the game loop (fixed steps when headless)
    int64_t frameCount = 0;
    float fixedDeltaTime = 0.02f;  // physics step: 50 Hz
};

class Time {
  public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static int64_t frameCount();
    static float fixedDeltaTime();
};

}  // namespace engine
