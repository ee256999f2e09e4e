// Image: a procedural sprite in a colour. Filled images show fillAmount (0-1) of the sprite:
// horizontally from the left or right, vertically from the bottom or top, or radially round
// the centre starting at fillOrigin's side, clockwise or not.
#pragma once

#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal fills use Left or Right (others read as Left), vertical ones Bottom or Top
// (others read as Bottom), radial ones start at any of the four sides.
enum class FillOrigin { Bottom, Right, Top, Left };

class Image : public Graphic {
  public:
    const Sprite& sprite() const { return sprite_; }
    void SetSprite(const Sprite& s) { sprite_ = s; }
    ImageType type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v) { fillAmount_ = math::Clamp01(v); }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin o) { fillOrigin_ = o; }
    // fillOrigin read for the current fill method (see FillOrigin).
    FillOrigin effectiveFillOrigin() const;
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v) { fillClockwise_ = v; }

    // Draws the sprite at its aspect ratio inside the rectangle (around the pivot).
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }

    // Sizes the rectangle to the sprite's natural size.
    void SetNativeSize();

  private:
    Sprite sprite_;
    ImageType type_ = ImageType::Simple;
    float fillAmount_ = 1;
    FillMethod fillMethod_ = FillMethod::Radial360;
    FillOrigin fillOrigin_ = FillOrigin::Bottom;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

}  // namespace engine
