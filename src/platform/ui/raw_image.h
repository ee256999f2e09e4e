// RawImage: shows a texture the renderer owns (a camera's render texture), through a UV
// rectangle (0, 0, 1, 1 shows all of it).
#pragma once

#include "platform/ui/graphic.h"
#include "platform/ui/texture_ref.h"

namespace engine {

class RawImage : public Graphic {
  public:
    const TextureRef& texture() const { return texture_; }
    void SetTexture(const TextureRef& t) { texture_ = t; }
    Rect uvRect() const { return uvRect_; }
    void SetUvRect(Rect r) { uvRect_ = r; }

  private:
    TextureRef texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine
