/*
 * Static accessors for the scene's look that keep no values of their own. Each call goes through
 * S() to the settings inside the current runtime's RenderWorld, so switching the current runtime
 * switches the values read and written.
 */
#include "platform/render/render_settings.h"

#include <algorithm>

#include "platform/render/render_world.h"

namespace engine {

namespace {
RenderSettingsState& S() {
    return RenderWorld::Current().settings();
}
}  // namespace

bool RenderSettings::fog() {
    return S().fog;
}
void RenderSettings::SetFog(bool on) {
    S().fog = on;
}
Color RenderSettings::fogColor() {
    return S().fogColor;
}
void RenderSettings::SetFogColor(Color color) {
    S().fogColor = color;
}
FogMode RenderSettings::fogMode() {
    return S().fogMode;
}
void RenderSettings::SetFogMode(FogMode mode) {
    S().fogMode = mode;
}
float RenderSettings::fogDensity() {
    return S().fogDensity;
}
// Negative densities become 0: -0.5 is stored as 0, and both exponential formulas then give no
// fog. NaN also ends up as 0, because std::max keeps its first argument when the comparison is
// false.
void RenderSettings::SetFogDensity(float density) {
    S().fogDensity = std::max(0.0f, density);
}
float RenderSettings::fogStartDistance() {
    return S().fogStartDistance;
}
void RenderSettings::SetFogStartDistance(float distance) {
    S().fogStartDistance = distance;
}
float RenderSettings::fogEndDistance() {
    return S().fogEndDistance;
}
void RenderSettings::SetFogEndDistance(float distance) {
    S().fogEndDistance = distance;
}
Color RenderSettings::ambientLight() {
    return S().ambientLight;
}
void RenderSettings::SetAmbientLight(Color color) {
    S().ambientLight = color;
}
Color RenderSettings::skyboxColor() {
    return S().skyboxColor;
}
void RenderSettings::SetSkyboxColor(Color color) {
    S().skyboxColor = color;
}
// Refers to the live state, so later setter calls and the reset at scene unload show through it.
const RenderSettingsState& RenderSettings::state() {
    return S();
}

}  // namespace engine
