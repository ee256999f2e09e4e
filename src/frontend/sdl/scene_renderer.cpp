#include "frontend/sdl/scene_renderer.h"

namespace frontend {

SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::Init(GlDialect) {
    return true;
}

void SceneRenderer::Render(int, int) {
    glClearColor(0.55f, 0.78f, 0.98f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

GLuint SceneRenderer::TextureFor(const engine::TextureRef&) const {
    return 0;
}

}  // namespace frontend
