// Graphic: the base of everything a canvas draws (Image, RawImage, Text): a colour and
// whether the pointer can hit it. Hit testing counts a graphic that is enabled, active in the
// hierarchy and a raycast target, whatever its alpha (invisible blockers are common).
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/math.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
  public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    // Multiplies the alpha when drawn, without touching color() (a toggle shows and hides
    // its check mark with it). 1 by default.
    float canvasAlpha() const { return canvasAlpha_; }
    void SetCanvasAlpha(float a) { canvasAlpha_ = math::Clamp01(a); }

    // Null when the object was made with a plain Transform.
    RectTransform* rectTransform() const;

  protected:
    explicit Graphic(bool raycastTarget = true) : raycastTarget_(raycastTarget) {}
    bool WantsUpdate() const override { return false; }

  private:
    Color color_ = Color::White();
    bool raycastTarget_;
    float canvasAlpha_ = 1;
};

}  // namespace engine
