// SceneRenderer: draws the runtime's 3D scene (cameras, renderers, particles, fog) and owns
// the GL textures of render textures, which RawImages show.
#pragma once

#include <epoxy/gl.h>

#include <string>

#include "frontend/sdl/gl_program.h"
#include "platform/ui/texture_ref.h"

namespace frontend {

class SceneRenderer {
  public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Init(GlDialect dialect);
    const std::string& error() const { return error_; }

    // Draws the scene into the bound framebuffer's viewport (width x height pixels).
    void Render(int width, int height);
    // The GL texture of a render texture (0 when unknown).
    GLuint TextureFor(const engine::TextureRef& ref) const;

  private:
    std::string error_;
};

}  // namespace frontend
