// UiRenderer: draws the canvas draw list over the scene, in its order, in few draw calls.
//
// Sprites are signed-distance shapes (see ui_shaders.cpp); texts are cached line textures;
// raw images show textures the scene renderer owns. The look of a casual phone game comes
// from a few rules applied here, so the game's UI code only says what it wants:
// - rounded panels cast a soft drop shadow and are lit softly from the top;
// - the target graphic of a control (a button) is glossy, on a darker lip, and sinks onto
//   it while pressed;
// - icons cast a small crisp shadow; light text gets a soft shadow below it.
#pragma once

#include <epoxy/gl.h>

#include <functional>
#include <memory>
#include <vector>

#include "frontend/sdl/font_library.h"
#include "frontend/sdl/gl_program.h"
#include "frontend/sdl/text_texture_cache.h"
#include "platform/ui/ui_draw_list.h"

namespace frontend {

struct UiVertex {
    float pos[2];
    float local[2];
    float color[4];
    float info[4];   // mode, shape, flags, points
    float half[4];   // half size (px), shape units per pixel
    float shape[4];  // corner radius, thickness, angle (rad), blur (px)
    float fill[4];   // method (-1 none), origin, clockwise, amount
};

class UiRenderer {
  public:
    // The GL texture of a RawImage's TextureRef (0 when unknown: nothing is drawn).
    using TextureResolver = std::function<GLuint(const engine::TextureRef&)>;

    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Needs a current GL context. False with the reason in error().
    bool Init(GlDialect dialect, FontLibrary& fonts);
    const std::string& error() const { return error_; }
    void SetTextureResolver(TextureResolver resolver) { resolver_ = std::move(resolver); }

    // Draws into the bound framebuffer's viewport of width x height pixels.
    void Draw(const engine::UiDrawList& list, int width, int height);
    // Draws loose items (an overlay the front end adds, such as the ad card).
    void DrawItems(const std::vector<engine::UiDrawItem>& items, int width, int height);

    // Once a frame, after the last Draw: lets unused text textures go.
    void EndFrame();

    int lastDrawCalls() const { return drawCalls_; }
    TextTextureCache* textCache() { return text_.get(); }

  private:
    // Which program draws a quad. A software rasteriser pays for the whole shader on every
    // pixel it covers, so each quad gets the smallest that can draw it: whole rectangles,
    // rounded rectangles and circles (Plain), texts and raw images (Texture), the other
    // built-in shapes and effects (Basic: buttons, rings, outlines), the same with partial
    // fills (Fills), icons (Icons).
    enum class Program { Plain, Texture, Basic, Icons, Fills };
    struct Command {
        Program program;
        GLuint texture;
        GLsizei first;
        GLsizei count;
    };

    void Begin();
    void Add(const engine::UiDrawItem& item);
    void AddImage(const engine::UiDrawItem& item);
    void AddRawImage(const engine::UiDrawItem& item);
    void AddText(const engine::UiDrawItem& item);
    void Flush(int width, int height);
    void PushQuad(GLuint texture, const UiVertex (&v)[4], Program program);
    GlProgram& ProgramOf(Program program);

    GlProgram plain_, texture_, basic_, icons_, fills_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::unique_ptr<TextTextureCache> text_;
    TextureResolver resolver_;
    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Command> commands_;
    int drawCalls_ = 0;
    std::string error_;
};

}  // namespace frontend
