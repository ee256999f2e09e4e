// GLSL of the canvas renderer (no #version line: GlProgram adds it). Sprites are drawn as
// signed distance fields, one quad each, so every shape stays sharp and anti-aliased at any
// size and costs nothing to load.
#pragma once

namespace frontend {

// Vertex modes of the UI batch.
enum class UiVertexMode { Sprite = 0, Shadow = 1, AlphaTexture = 2, ColorTexture = 3 };

// Flags of a sprite quad (bit values, carried as a float).
namespace ui_flags {
constexpr int kSlashed = 1;
constexpr int kButton = 2;   // glossy face over a darker lip
constexpr int kPressed = 4;  // the face sunk onto its lip
constexpr int kShade = 8;    // soft top-lit gradient
}  // namespace ui_flags

extern const char* const kUiVertexShader;
// Every shape and effect; with ZF_FILLS, partly filled images; with ZF_ICONS, the icons.
extern const char* const kUiFragmentShader;
// Rectangles, rounded rectangles and circles, filled whole, with their soft shadows and the
// top-lit shade: most of what covers the screen (backgrounds, panels, bars).
extern const char* const kUiPlainFragmentShader;
// Texts and raw images.
extern const char* const kUiTextureFragmentShader;

}  // namespace frontend
