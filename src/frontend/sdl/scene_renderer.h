// SceneRenderer: draws the runtime's 3D scene from RenderWorld: every live camera (lower
// depth first) into its render texture or the screen, with the live renderers' procedural
// meshes in their material colours, posed by their animators (model_pose.h), lit softly by
// the main directional light (wrapped diffuse, hemisphere ambient, rim) with soft shadows
// from a shadow map when that light asks for shadows, point lights, particles as soft
// camera-facing puffs, and the scene's fog. Camera::Render() requests draw their camera once
// more into its texture. Owns the GL textures of render textures, which RawImages show.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "frontend/sdl/gl_program.h"
#include "frontend/sdl/viewport.h"
#include "platform/runtime/math.h"
#include "platform/ui/texture_ref.h"

namespace engine {
class Camera;
class RenderWorld;
}  // namespace engine

namespace frontend {

class SceneRenderer {
  public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Init(GlDialect dialect);
    const std::string& error() const { return error_; }

    // Draws the current runtime's scene: render textures first, then the screen cameras into
    // `screen` of the default framebuffer. Leaves the viewport and scissor on `screen`.
    void Render(const Viewport& screen);
    // The GL texture of a render texture (made, cleared, on first use; 0 for no texture).
    GLuint TextureFor(const engine::TextureRef& ref);

    // Whether models move with their animator's state (model_pose.h). A game whose scenes
    // move their models' parts from the animator state themselves turns this off, so the two
    // motions do not add up; the hit flash stays.
    void SetModelMotion(bool on) { modelMotion_ = on; }

    int lastDrawCalls() const { return drawCalls_; }
    bool lastHadShadows() const { return shadowsOn_; }

  private:
    struct MeshBuffers {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    struct Item {
        engine::Matrix4 model{1};
        engine::Color color;
        engine::Vector3 emission{0, 0, 0};
        float flash = 0;
        int mesh = 0;
        int layer = 0;
        bool castsShadow = true;
        bool closed = true;  // a solid, whose back faces need not be drawn
        float depth = 0;     // for sorting blended items
        float radius = 1;    // of a sphere round the item, world units
    };
    struct View {
        engine::Matrix4 view{1}, projection{1};
        engine::Vector3 position{0, 0, 0};
        const engine::Camera* camera = nullptr;
        uint32_t cullingMask = ~0u;
    };

    void Gather(engine::RenderWorld& world);
    void RenderShadowMap();
    void DrawView(const View& view, int width, int height, bool clearColor, bool clearDepth,
                  engine::Color clear, bool sky);
    void DrawSky(engine::Color top);
    void DrawParticles(const View& view);
    Target& TargetFor(int32_t id, int width, int height);

    // The lit program's variants, made on first use: a scene's features chosen by defines.
    static constexpr int kLitShadows = 1, kLitPoints = 2, kLitFogShift = 2;  // fog: 2 bits
    struct LitProgram;
    const LitProgram* LitFor(int features);

    GlDialect dialect_ = GlDialect::Desktop33;
    std::array<std::unique_ptr<LitProgram>, 16> lit_;
    GlProgram depth_, particle_, sky_;
    void Upload(MeshBuffers& m, const std::vector<float>& interleaved,
                const std::vector<uint32_t>& indices);

    std::array<MeshBuffers, 7> meshes_{};
    // Coarser round primitives for what is small on screen and for the shadow map, where
    // fine tessellation only costs vertex work (a software rasteriser does that on one core).
    std::array<MeshBuffers, 7> coarse_{};
    GLuint skyVao_ = 0, skyVbo_ = 0;
    GLuint particleVao_ = 0, particleVbo_ = 0;
    GLuint shadowFbo_ = 0, shadowTexture_ = 0;
    int shadowSize_ = 1024;
    bool modelMotion_ = true;
    std::unordered_map<int32_t, Target> targets_;

    // This frame.
    std::vector<Item> items_;
    std::vector<Item*> opaque_, blended_;  // of one view, in drawing order
    std::vector<float> particleVertices_;
    bool hasLight_ = false;
    engine::Vector3 lightDir_{0, 1, 0};  // towards the light
    engine::Vector3 lightColor_{1, 1, 1};
    bool shadowsOn_ = false;
    engine::Matrix4 lightViewProj_{1};
    int drawCalls_ = 0;
    std::string error_;
};

}  // namespace frontend
