// RenderSettings: the scene's fog, ambient light and sky colour. The values live in the
// current runtime's RenderWorld and go back to their defaults when a scene is unloaded, so
// every scene builder states the look it wants.
//
// Fog is applied by distance from the camera: Linear fades from fogStartDistance to
// fogEndDistance; Exponential is 1 - e^(-density d); ExponentialSquared 1 - e^(-(density d)^2).
#pragma once

#include "platform/runtime/math.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettingsState {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    Color ambientLight{0.21f, 0.23f, 0.26f, 1};
    // What cameras that clear to the sky fill the background with.
    Color skyboxColor{0.47f, 0.62f, 0.80f, 1};
};

class RenderSettings {
  public:
    static bool fog();
    static void SetFog(bool on);
    static Color fogColor();
    static void SetFogColor(Color color);
    static FogMode fogMode();
    static void SetFogMode(FogMode mode);
    static float fogDensity();
    static void SetFogDensity(float density);
    static float fogStartDistance();
    static void SetFogStartDistance(float distance);
    static float fogEndDistance();
    static void SetFogEndDistance(float distance);
    static Color ambientLight();
    static void SetAmbientLight(Color color);
    static Color skyboxColor();
    static void SetSkyboxColor(Color color);

    static const RenderSettingsState& state();
};

}  // namespace engine
