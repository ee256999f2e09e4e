// Light: a directional light (shines along its object's forward) or a point light (from its
// object's position, out to `range`). Live lights are listed by RenderWorld::lights().
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/math.h"

namespace engine {

enum class LightType { Directional, Point };
enum class LightShadows { None, Hard, Soft };

class Light final : public Component {
  public:
    explicit Light(LightType type = LightType::Directional) : type_(type) {}

    LightType type() const { return type_; }
    void SetType(LightType type) { type_ = type; }
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    float intensity() const { return intensity_; }
    void SetIntensity(float intensity) { intensity_ = intensity < 0 ? 0 : intensity; }
    float range() const { return range_; }
    void SetRange(float range) { range_ = range < 0 ? 0 : range; }
    LightShadows shadows() const { return shadows_; }
    void SetShadows(LightShadows shadows) { shadows_ = shadows; }

    // World direction the light travels (directional lights).
    Vector3 direction() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

  private:
    LightType type_;
    Color color_ = Color::White();
    float intensity_ = 1;
    float range_ = 10;
    LightShadows shadows_ = LightShadows::None;
};

}  // namespace engine
