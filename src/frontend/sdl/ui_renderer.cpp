/*
 * Turns canvas items into one vertex and index buffer plus a list of draw commands, then draws
 * them in order. Draw and DrawItems clear the lists, pass each item through Add to the image, raw
 * image or text builder, and end in Flush, which uploads and draws. The builders emit their quads
 * through PushQuad, which merges neighbours that can share a draw call. Init must succeed before
 * anything is drawn. Commands hold bare texture names, so EndFrame, which may delete text
 * textures, belongs after the last draw of the frame.
 */
#include "frontend/sdl/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "frontend/sdl/ui_shaders.h"
#include "platform/runtime/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace frontend {

using engine::Color;
using engine::SpriteShape;
using engine::UiDrawItem;
using engine::UiDrawKind;
using engine::Vector2;

namespace {

// An element's rectangle on screen: centre, unit axes and half sizes in pixels.
struct Frame {
    // Positions are in pixels with y up, the convention the vertex shader expects.
    Vector2 centre{0, 0};
    // Both axes have length one, so local distances are pixel distances even when the element is
    // rotated.
    Vector2 ex{1, 0}, ey{0, 1};
    float hx = 0, hy = 0;

    // Maps an offset from the centre, along the element's own axes, to the screen: At(-hx, -hy) is
    // the bottom left corner.
    Vector2 At(float lx, float ly) const { return centre + ex * lx + ey * ly; }
};

// Reads the corners as bottom left, top left, top right, bottom right. Width comes from corner 0
// to 3, height from 0 to 1, and the centre is the middle of the diagonal from 0 to 2, so rotation
// and scale are already included.
Frame FrameOf(const std::array<Vector2, 4>& c) {
    Frame f;
    const Vector2 x = c[3] - c[0];
    const Vector2 y = c[1] - c[0];
    const float lx = glm::length(x), ly = glm::length(y);
    f.centre = (c[0] + c[2]) * 0.5f;
    f.hx = lx * 0.5f;
    f.hy = ly * 0.5f;
    // A side of almost no length has no direction. The default axis is kept then, which avoids a
    // division by zero.
    if (lx > 1e-6f) f.ex = x / lx;
    if (ly > 1e-6f) f.ey = y / ly;
    return f;
}

// The quad's common fields.
struct SpriteParams {
    int mode = 0;
    int shape = 0;
    int flags = 0;
    int points = 5;
    Vector2 scale{1, 1};  // shape units per pixel
    float radius = 0;
    float thickness = 0;
    float angle = 0;  // radians
    float blur = 0;
    // Method, origin, clockwise, amount. A negative method means the whole shape is drawn.
    float fill[4] = {-1, 0, 0, 1};
    Color color;
};

// The control this graphic is the face of, if any.
const engine::Selectable* ControlOf(const engine::Graphic* graphic) {
    // Items may come without a graphic, and then count as plain images.
    if (!graphic) return nullptr;
    const auto* control = graphic->gameObject().GetComponent<engine::Selectable>();
    // The control must sit on the graphic's own game object, be enabled and name this graphic as
    // its target. A label or decoration inside a button therefore does not get the button look.
    if (control && control->enabled() && control->targetGraphic() == graphic) return control;
    return nullptr;
}

// Whatever is not one of these four shapes is drawn by the icon branch of the shader, so a new
// basic shape has to be listed here as well.
bool IsIcon(SpriteShape s) {
    return s != SpriteShape::Rect && s != SpriteShape::RoundedRect && s != SpriteShape::Circle &&
           s != SpriteShape::Ring;
}

// The smallest program that draws a sprite quad as the full one would.
template <class Params>
int ProgramIndexFor(const Params& p) {
    // The numbers returned are cast to UiRenderer::Program by the callers, so they must follow the
    // order of that enum: Plain 0, Texture 1, Basic 2, Icons 3, Fills 4.
    const auto shape = static_cast<SpriteShape>(p.shape);
    // Tested before the fill, because the icon program is compiled with fills too, while the fill
    // program has no icons.
    if (IsIcon(shape)) return 3;
    const bool plainShape = shape == SpriteShape::Rect || shape == SpriteShape::RoundedRect ||
                            shape == SpriteShape::Circle;
    // Only a partial fill gets here with a method of 0 or more; a full one keeps -1 and can use a
    // cheaper program.
    if (p.fill[0] >= 0) return 4;
    // The plain shader has no code for buttons, slashes or outlines, so any of these needs the
    // basic program.
    const bool effects =
        (p.flags & (ui_flags::kButton | ui_flags::kSlashed)) != 0 || p.thickness > 0;
    return plainShape && !effects ? 0 : 2;
}

// Copies the four components unchanged. The multiplication by alpha takes place in the fragment
// shaders, which still need the straight colour for their light and dark tones.
void Premultiplied(const Color& c, float (&out)[4]) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

}  // namespace

// Deletes GL objects, so the context must still be current. The names are zero when Init never got
// as far as creating them.
UiRenderer::~UiRenderer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
}

GlProgram& UiRenderer::ProgramOf(Program program) {
    switch (program) {
        case Program::Plain:
            return plain_;
        case Program::Texture:
            return texture_;
        case Program::Basic:
            return basic_;
        case Program::Fills:
            return fills_;
        case Program::Icons:
            break;
    }
    // Icons leaves the switch and ends here, so the function returns a reference on each path.
    return icons_;
}

// Compiles the five programs, then creates the text cache and the buffers. The first failure stops
// it with the reason in error_, and then text_ is still null and no vertex array exists.
bool UiRenderer::Init(GlDialect dialect, FontLibrary& fonts) {
    if (!plain_.Compile(dialect, kUiVertexShader, kUiPlainFragmentShader)) {
        error_ = "UI plain shader: " + plain_.error();
        return false;
    }
    if (!texture_.Compile(dialect, kUiVertexShader, kUiTextureFragmentShader)) {
        error_ = "UI texture shader: " + texture_.error();
        return false;
    }
    if (!basic_.Compile(dialect, kUiVertexShader, kUiFragmentShader)) {
        error_ = "UI shader: " + basic_.error();
        return false;
    }
    // The same source as the basic program, with the partial fill code switched on by the define.
    if (!fills_.Compile(dialect, kUiVertexShader, kUiFragmentShader, "#define ZF_FILLS\n")) {
        error_ = "UI fill shader: " + fills_.error();
        return false;
    }
    // Icons can be partly filled as well, so this variant takes both defines.
    if (!icons_.Compile(dialect, kUiVertexShader, kUiFragmentShader,
                        "#define ZF_ICONS\n#define ZF_FILLS\n")) {
        error_ = "UI icon shader: " + icons_.error();
        return false;
    }
    text_ = std::make_unique<TextTextureCache>(fonts);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The element buffer binding is stored in the vertex array, so it has to be made while vao_ is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLsizei stride = sizeof(UiVertex);
    // The pointer argument is a byte offset into the buffer bound to GL_ARRAY_BUFFER at the time
    // of the call, so vbo_ must be bound first. The fields are all floats, including mode, shape
    // and flags, which the shaders round back to integers.
    auto attribute = [&](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
    };
    // These indices and sizes must match the layout(location) lines of kUiVertexShader; a field
    // added to UiVertex needs an entry in both.
    attribute(0, 2, offsetof(UiVertex, pos));
    attribute(1, 2, offsetof(UiVertex, local));
    attribute(2, 4, offsetof(UiVertex, color));
    attribute(3, 4, offsetof(UiVertex, info));
    attribute(4, 4, offsetof(UiVertex, half));
    attribute(5, 4, offsetof(UiVertex, shape));
    attribute(6, 4, offsetof(UiVertex, fill));
    // Unbound so that later buffer calls elsewhere cannot change what the vertex array recorded.
    glBindVertexArray(0);
    return true;
}

// Clearing keeps the capacity of the vectors, so a steady interface soon stops allocating.
void UiRenderer::Begin() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
}

void UiRenderer::Draw(const engine::UiDrawList& list, int width, int height) {
    Begin();
    // Depth testing is off when these are drawn, so list order alone decides what covers what.
    for (const engine::UiCanvasDraw& canvas : list) {
        for (const UiDrawItem& item : canvas.items)
            Add(item);
    }
    Flush(width, height);
}

void UiRenderer::DrawItems(const std::vector<UiDrawItem>& items, int width, int height) {
    Begin();
    for (const UiDrawItem& item : items)
        Add(item);
    Flush(width, height);
}

void UiRenderer::Add(const UiDrawItem& item) {
    switch (item.kind) {
        case UiDrawKind::Image:
            AddImage(item);
            break;
        case UiDrawKind::RawImage:
            AddRawImage(item);
            break;
        case UiDrawKind::Text:
            AddText(item);
            break;
    }
}

// Adds four vertices and six indices, then either extends the last command or opens a new one.
// Corners come as bottom left, top left, top right, bottom right, and the two triangles share the
// diagonal from 0 to 2. With 4 vertices already stored, the next quad gets the indices 4, 5, 6, 4,
// 6, 7.
void UiRenderer::PushQuad(GLuint texture, const UiVertex (&v)[4], Program program) {
    const auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), v, v + 4);
    const auto first = static_cast<GLsizei>(indices_.size());
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        indices_.push_back(base + i);
    // Shapes need no texture, so they join whatever batch is open.
    if (!commands_.empty()) {
        // Only the last command is a candidate. Joining an earlier one would draw this quad before
        // items that it should cover.
        Command& last = commands_.back();
        if (last.program == program &&
            (texture == 0 || last.texture == 0 || last.texture == texture)) {
            // A batch opened without a texture takes the first real one it meets; from then on a
            // different texture starts a new command.
            if (last.texture == 0) last.texture = texture;
            // Indices are appended without gaps, so a longer count is enough and first stays as it
            // is.
            last.count += 6;
            return;
        }
    }
    commands_.push_back({program, texture, first, 6});
}

namespace {

// Builds the quad of a shape with a border of margin pixels around it, giving soft edges and blur
// somewhere to fade. The half size passed on is the true one, so the shape does not grow with the
// margin. The offset moves the screen position but not the local one, which shifts the whole
// shape, as shadows need.
void SpriteQuad(const Frame& f, const SpriteParams& p, float margin, Vector2 offset,
                UiVertex (&v)[4]) {
    const float lx[4] = {-1, -1, 1, 1};
    const float ly[4] = {-1, 1, 1, -1};
    for (int i = 0; i < 4; ++i) {
        // A shape 100 pixels wide with a margin of 1.5 has local x from -51.5 to 51.5, while
        // half[0] stays 50.
        const float x = lx[i] * (f.hx + margin);
        const float y = ly[i] * (f.hy + margin);
        const Vector2 pos = f.At(x, y) + offset;
        UiVertex& o = v[i];
        o.pos[0] = pos.x;
        o.pos[1] = pos.y;
        o.local[0] = x;
        o.local[1] = y;
        Premultiplied(p.color, o.color);
        o.info[0] = static_cast<float>(p.mode);
        o.info[1] = static_cast<float>(p.shape);
        o.info[2] = static_cast<float>(p.flags);
        o.info[3] = static_cast<float>(p.points);
        o.half[0] = f.hx;
        o.half[1] = f.hy;
        o.half[2] = p.scale.x;
        o.half[3] = p.scale.y;
        o.shape[0] = p.radius;
        o.shape[1] = p.thickness;
        o.shape[2] = p.angle;
        o.shape[3] = p.blur;
        for (int k = 0; k < 4; ++k)
            o.fill[k] = p.fill[k];
    }
}

// Builds a quad from its bottom left corner, two unit axes and a size in pixels. The local field
// carries texture coordinates here instead of pixel offsets.
void TexturedQuad(Vector2 origin, Vector2 ex, Vector2 ey, float w, float h, const engine::Rect& uv,
                  bool flipV, int mode, const Color& color, UiVertex (&v)[4]) {
    const Vector2 pos[4] = {origin, origin + ey * h, origin + ex * w + ey * h, origin + ex * w};
    const float u0 = uv.x, u1 = uv.x + uv.width;
    float v0 = uv.y, v1 = uv.y + uv.height;  // bottom, top
    // For images whose first row is the top one: the bottom vertices then take the higher v.
    if (flipV) std::swap(v0, v1);
    const float us[4] = {u0, u0, u1, u1};
    const float vs[4] = {v0, v1, v1, v0};
    for (int i = 0; i < 4; ++i) {
        UiVertex& o = v[i];
        // Clears the shape fields, which a textured quad does not set.
        o = UiVertex{};
        o.pos[0] = pos[i].x;
        o.pos[1] = pos[i].y;
        o.local[0] = us[i];
        o.local[1] = vs[i];
        Premultiplied(color, o.color);
        o.info[0] = static_cast<float>(mode);
        o.fill[0] = -1;
    }
}

}  // namespace

// Works out the shape's scale, look and fill, then emits a shadow quad if there is one and the
// sprite quad after it. The order matters: the button test may change shape, p.shape is taken
// after that, and the shadow starts as a copy of the finished parameters.
void UiRenderer::AddImage(const UiDrawItem& item) {
    Frame f = FrameOf(item.corners);
    // Drops images less than half a pixel wide or high. This also keeps the divisions by hx and hy
    // below away from zero.
    if (f.hx < 0.25f || f.hy < 0.25f) return;
    if (item.imageType == engine::ImageType::Filled && item.fillAmount <= 0) return;

    const engine::Sprite& sprite = item.sprite;
    SpriteShape shape = sprite.shape;
    const engine::Selectable* control = ControlOf(item.graphic);
    const bool filled = item.imageType == engine::ImageType::Filled;

    SpriteParams p;
    p.color = item.color;
    p.points = sprite.points;
    p.angle = sprite.angle * engine::math::kDeg2Rad;
    if (sprite.slashed) p.flags |= ui_flags::kSlashed;

    // Sizes in the sprite are canvas units kept as they are (Sliced), or the sprite's
    // natural size stretched over the rectangle (Simple, Filled).
    const Vector2 pixelScale = glm::max(item.pixelScale, Vector2(1e-4f));
    // Linear fills of rounded rectangles keep their corners too, because the bar is shortened
    // further down and a stretched scale would distort its ends.
    const bool keepCorners = item.imageType == engine::ImageType::Sliced ||
                             (filled && shape == SpriteShape::RoundedRect &&
                              item.fillMethod != engine::FillMethod::Radial360);
    if (keepCorners) {
        // Shape units per pixel: with 2 pixels to a canvas unit the scale is 0.5, and a corner
        // radius of 10 units comes out 20 pixels wide.
        p.scale = Vector2(1.0f) / pixelScale;
    } else {
        // The two axes scale separately: a sprite 100 units wide and high on a rectangle of 200 by
        // 50 pixels gets 0.5 and 2, so its corners stretch with it.
        p.scale = {sprite.size.x / (2 * f.hx), sprite.size.y / (2 * f.hy)};
    }
    p.radius = sprite.cornerRadius;
    p.thickness = sprite.thickness;

    // Only these two shapes have a button form, and a filled image is never drawn as one.
    const bool button = control != nullptr && !filled &&
                        (shape == SpriteShape::RoundedRect || shape == SpriteShape::Circle);
    if (button) {
        if (shape == SpriteShape::Circle) {  // a round button: a pill as wide as it is tall
            shape = SpriteShape::RoundedRect;
            // The units become pixels here, so the radius can be half the shorter side: 40 for an
            // 80 by 80 button, which rounds it fully.
            p.scale = Vector2(1.0f);
            p.radius = std::min(f.hx, f.hy);
        }
        p.flags |= ui_flags::kButton;
        // The shader looks at this bit only together with the button bit.
        if (control->isPressed()) p.flags |= ui_flags::kPressed;
    } else if (shape == SpriteShape::RoundedRect || shape == SpriteShape::Circle) {
        // A light gradient from top to bottom, for panels. Buttons are left out because their
        // branch has its own shading.
        p.flags |= ui_flags::kShade;
    }
    p.shape = static_cast<int>(shape);

    if (filled) {
        const float amount = std::clamp(item.fillAmount, 0.0f, 1.0f);
        const bool linear = item.fillMethod != engine::FillMethod::Radial360;
        if (linear && shape == SpriteShape::RoundedRect) {
            // A rounded bar fills as a shorter rounded bar.
            const bool horizontal = item.fillMethod == engine::FillMethod::Horizontal;
            const bool fromEnd = horizontal ? item.fillOrigin == engine::FillOrigin::Right
                                            : item.fillOrigin == engine::FillOrigin::Top;
            // A reference into the frame, so scaling it below shortens the quad itself.
            float& h = horizontal ? f.hx : f.hy;
            const Vector2 axis = horizontal ? f.ex : f.ey;
            // Half the length removed, which holds the origin end in place. With a half width of
            // 100 and an amount of 0.25 the shift is 75 and the new half width 25, so a bar
            // filling from the left covers -100 to -50 around the old centre.
            const float shift = h * (1 - amount);
            f.centre += axis * (fromEnd ? shift : -shift);
            h *= amount;
            if (h < 0.25f) return;
        } else if (amount < 1) {
            // Methods 0, 1 and 2 are horizontal, vertical and radial in the shader. An amount of 1
            // never gets here, so full images avoid the fill program.
            p.fill[0] = item.fillMethod == engine::FillMethod::Horizontal
                            ? 0.0f
                            : (item.fillMethod == engine::FillMethod::Vertical ? 1.0f : 2.0f);
            // The shader compares these numbers directly: 1 is right and 2 is top, and for radial
            // fills 0 starts at the bottom and 3 at the left. The order of FillOrigin has to
            // agree.
            p.fill[1] = static_cast<float>(static_cast<int>(item.fillOrigin));
            p.fill[2] = item.fillClockwise ? 1.0f : 0.0f;
            p.fill[3] = amount;
        }
    }

    // Shadows first, so the shape covers them.
    const float minSide = 2 * std::min(f.hx, f.hy);
    const float a = item.color.a;
    UiVertex v[4];
    if (shape == SpriteShape::RoundedRect || shape == SpriteShape::Circle) {
        // Small, nearly transparent and filled images cast no shadow.
        if (!filled && minSide >= 24 && a > 0.05f) {
            SpriteParams s = p;
            s.mode = static_cast<int>(UiVertexMode::Shadow);
            // Without the button bit the shadow is the plain outline of the shape, and unless it
            // has a thickness it can use the plain program.
            s.flags &= ~(ui_flags::kButton | ui_flags::kShade);
            if (button) {
                s.blur = 3.5f;
                s.color = {0.05f, 0.03f, 0.12f, 0.28f * a};
                // The shader fades a shadow to nothing blur pixels outside the edge, so a margin
                // of twice the blur plus 2 leaves it uncut. For a button that is 9 pixels.
                SpriteQuad(f, s, s.blur * 2 + 2, {0, -3.0f}, v);
            } else {
                // Grows with the panel within limits: a shorter side of 200 gives 7 pixels, one
                // below about 114 stays at 4, and one above about 457 stays at 16.
                s.blur = std::clamp(minSide * 0.035f, 4.0f, 16.0f);
                // Alpha counts twice, so the shadow fades faster than its panel: at half opacity
                // it has 0.065 instead of 0.13. Otherwise it would show through a translucent
                // panel.
                s.color = {0.05f, 0.03f, 0.12f, 0.26f * a * a};
                SpriteQuad(f, s, s.blur * 2 + 2, {0, -s.blur * 0.55f}, v);
            }
            PushQuad(0, v, static_cast<Program>(ProgramIndexFor(s)));
        }
    } else if (IsIcon(shape) && minSide >= 16 && a > 0.05f) {
        // The copy includes the fill, so a partly filled icon casts a shadow cut in the same way.
        SpriteParams s = p;
        s.mode = static_cast<int>(UiVertexMode::Shadow);
        s.blur = 1.0f;
        s.color = {0.05f, 0.03f, 0.12f, 0.25f * a};
        // Drops the shadow by 4 percent of the shorter side and at least 1.5 pixels: 2 pixels for
        // a 50 pixel icon.
        SpriteQuad(f, s, 4, {0, -std::max(1.5f, minSide * 0.04f)}, v);
        PushQuad(0, v, Program::Icons);
    }
    p.mode = static_cast<int>(UiVertexMode::Sprite);
    // Coverage runs out half a pixel beyond the edge, so 1.5 pixels of margin hold the smoothed
    // border.
    SpriteQuad(f, p, 1.5f, {0, 0}, v);
    PushQuad(0, v, static_cast<Program>(ProgramIndexFor(p)));
}

void UiRenderer::AddRawImage(const UiDrawItem& item) {
    // Calling an empty std::function throws, so a missing resolver has to end the method here.
    if (!resolver_ || !item.texture.valid()) return;
    const GLuint texture = resolver_(item.texture);
    if (!texture) return;
    const Frame f = FrameOf(item.corners);
    UiVertex v[4];
    // No flip: the lower edge of uvRect goes to the bottom of the rectangle.
    TexturedQuad(f.At(-f.hx, -f.hy), f.ex, f.ey, 2 * f.hx, 2 * f.hy, item.uvRect, false,
                 static_cast<int>(UiVertexMode::ColorTexture), item.color, v);
    PushQuad(texture, v, Program::Texture);
}

// Places each laid out line in the rectangle and emits up to three quads for it: shadow, outline
// and letters. Layout and textures come from the cache, while alignment and colour are applied
// here, so changing those costs no new layout or raster.
void UiRenderer::AddText(const UiDrawItem& item) {
    if (item.text.empty() || item.fontSize <= 0.5f) return;
    const Frame f = FrameOf(item.corners);
    const float width = 2 * f.hx, height = 2 * f.hy;
    // The reference points into the cache and stays valid through the loop, since entries are
    // removed only in EndFrame. A width of 0 is passed when wrapping is off, so resizing such a
    // label does not lead to new layouts.
    const TextLayout& layout =
        text_->Layout(item.text, item.fontSize, item.bold, item.wrap ? width : 0);
    if (layout.lines.empty() || layout.rasterSize <= 0) return;

    using engine::TextAnchor;
    // The anchor counts three columns row by row: value 5 gives column 2 and row 1, the right end
    // of the middle row.
    const int col = static_cast<int>(item.alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(item.alignment) / 3;  // upper, middle, lower
    const float block = layout.blockHeight();
    // The top of the text measured up from the bottom edge. For a height of 100 and a block of 40
    // it is 100, 70 or 40.
    float top = row == 0 ? height : (row == 1 ? (height + block) * 0.5f : block);

    const float s = layout.scale;
    // The outline is rasterised with the letters, so its width is converted from screen to raster
    // pixels: 3 at a scale of 1.5 becomes 2. A wanted outline never rounds down to none.
    const int outline = item.outlineWidth > 0.25f
                            ? std::max(1, static_cast<int>(std::lround(item.outlineWidth / s)))
                            : 0;
    const Color c = item.color;
    const float luma = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    // Perceived brightness decides: white text has 1.0 and gets a shadow, pure blue has 0.114 and
    // gets one only when outlined.
    const bool shadow = outline > 0 || luma > 0.6f;
    const bool axisAligned = std::abs(f.ex.x - 1) < 1e-4f && std::abs(f.ey.y - 1) < 1e-4f;
    // At a scale of one and without rotation a texel can cover exactly one pixel, which keeps
    // letters sharp. For other text rounding would not give that, and would make it jump while it
    // moves.
    const bool snap = axisAligned && std::abs(s - 1) < 1e-3f;
    const Vector2 origin = f.At(-f.hx, -f.hy);  // the rectangle's bottom left
    // Added in screen space, so shadows fall straight down even from rotated text.
    const Vector2 shadowOffset{0, -std::max(1.0f, item.fontSize * 0.07f)};
    const engine::Rect fullUv{0, 0, 1, 1};

    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        // Blank lines draw nothing but still take up their height, because positions come from the
        // index i.
        if (line.text.empty()) continue;
        const float lineTop = top - static_cast<float>(i) * layout.lineSkip;
        // A line wider than the rectangle sticks out: centred, 120 pixels in a width of 100 start
        // at -10 and overhang both sides equally.
        const float x =
            col == 0 ? 0 : (col == 1 ? (width - line.width) * 0.5f : width - line.width);
        // The offset pad moves the bitmap left and up, so that the letters inside an outlined
        // bitmap, with its border, fall on those of the plain one. The position is the bottom left
        // corner, hence the subtraction of the height h.
        auto place = [&](const LineTexture& t, float pad, Vector2 offset, const Color& color) {
            const float w = static_cast<float>(t.width) * s;
            const float h = static_cast<float>(t.height) * s;
            Vector2 at = origin + f.ex * (x - pad) + f.ey * (lineTop + pad - h) + offset;
            if (snap) at = glm::round(at);
            UiVertex v[4];
            // Bitmap rows run top first: flip v.
            TexturedQuad(at, f.ex, f.ey, w, h, fullUv, true,
                         static_cast<int>(UiVertexMode::AlphaTexture), color, v);
            PushQuad(t.texture, v, Program::Texture);
        };
        // The pointer stays valid while the outline is fetched below: that may insert into the
        // same map, but unordered_map does not move its elements.
        const LineTexture* fill = text_->Line(line.text, layout.rasterSize, item.bold, 0);
        if (!fill) continue;
        const LineTexture* rim =
            outline > 0 ? text_->Line(line.text, layout.rasterSize, item.bold, outline) : nullptr;
        const float pad = static_cast<float>(outline) * s;
        if (shadow) {
            const Color shade{0.05f, 0.03f, 0.12f,
                              (rim ? item.outlineColor.a * 0.35f : 0.28f) * c.a};
            // With an outline, its wider bitmap casts the shadow; if there is none, the letters
            // do, without the pad.
            place(rim ? *rim : *fill, rim ? pad : 0, shadowOffset, shade);
        }
        if (rim) {
            Color oc = item.outlineColor;
            // The text's own alpha fades the outline too, so a label fades out as a whole.
            oc.a *= c.a;
            place(*rim, pad, {0, 0}, oc);
        }
        // Last, so that the letters lie over their outline and shadow.
        place(*fill, 0, {0, 0}, c);
    }
    (void)height;
}

// Uploads the collected vertices and indices once and runs the commands in order. Depth test,
// culling, blending and the current program are not restored, so code that draws afterwards has to
// set its own.
void UiRenderer::Flush(int width, int height) {
    // Reset before the early return, so lastDrawCalls gives 0 for an empty list. It covers only
    // the latest Draw or DrawItems, not the whole frame.
    drawCalls_ = 0;
    if (commands_.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The shaders output colour already multiplied by alpha, so the source factor is one;
    // GL_SRC_ALPHA would apply alpha twice and darken soft edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const GlProgram* program : {&plain_, &texture_, &basic_, &icons_, &fills_}) {
        // glUniform calls act on the program in use, so each one is made current before its values
        // are set.
        program->Use();
        glUniform2f(program->Uniform("u_screen"), static_cast<float>(width),
                    static_cast<float>(height));
        glUniform1i(program->Uniform("u_texture"), 0);
    }
    glActiveTexture(GL_TEXTURE0);
    // The loop above left another program in use, so the first command must always select its own.
    const GlProgram* current = nullptr;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Gives the buffer a new data store each time, so the driver need not wait for earlier draws
    // that still read the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)), indices_.data(),
                 GL_STREAM_DRAW);
    for (const Command& c : commands_) {
        const GlProgram* program = &ProgramOf(c.program);
        if (program != current) {
            program->Use();
            current = program;
        }
        // Shape batches carry texture 0; their branches of the shader do not sample it.
        glBindTexture(GL_TEXTURE_2D, c.texture);
        // The last argument is a byte offset into the index buffer: first index 12 is byte 48.
        // GL_UNSIGNED_INT matches the uint32_t indices.
        glDrawElements(
            GL_TRIANGLES, c.count, GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<size_t>(c.first) * sizeof(uint32_t)));
        ++drawCalls_;
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void UiRenderer::EndFrame() {
    // The cache exists only once Init has compiled the programs, so this may be called after a
    // failed Init.
    if (text_) text_->EndFrame();
}

}  // namespace frontend
