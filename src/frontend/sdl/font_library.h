// FontLibrary: the UI's fonts (DejaVu Sans, regular and bold, through SDL_ttf), text layout
// (wrapping at a width, line metrics) and rasterising a line into an alpha bitmap. No GL in
// here, so layout is testable without a window.
//
// Text is rasterised at a few quantised sizes and drawn scaled to the exact size, so a label
// that grows in a tween does not make a new bitmap every frame: sizes up to 32 px are exact,
// larger ones snap to steps of about 1/16 of the size (at most 3 % scaling).
#pragma once

#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace frontend {

struct TextLine {
    std::string text;
    float width = 0;  // pixels at the requested size
};

struct TextLayout {
    std::vector<TextLine> lines;
    int rasterSize = 0;   // the size the lines are rasterised at
    float scale = 1;      // requested size / raster size
    float lineSkip = 0;   // pixels from one baseline to the next, at the requested size
    float height = 0;     // one line's bitmap height (ascent + descent), requested size
    float ascent = 0;     // baseline below the line's top
    float capHeight = 0;  // top of a capital above the baseline
    float blockHeight() const;
};

struct AlphaBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;  // rows top first
};

class FontLibrary {
  public:
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Checks that both font files open; false with the reason in error().
    bool Open(std::string regularPath = kRegularPath, std::string boldPath = kBoldPath);
    bool isOpen() const { return open_; }
    const std::string& error() const { return error_; }

    static int RasterSize(float fontSizePx);

    // Lines of `text` at `fontSizePx`: broken at '\n', and at spaces to keep each line within
    // `wrapWidth` pixels when it is > 0 (a word longer than that gets a line of its own).
    TextLayout Layout(std::string_view text, float fontSizePx, bool bold, float wrapWidth);

    // One line at a raster size, white coverage; with an outline `outline` pixels wide the
    // bitmap grows by that much on every side and holds the outlined glyphs.
    AlphaBitmap Rasterize(std::string_view line, int rasterSize, bool bold, int outline);

  private:
    TTF_Font* Font(int rasterSize, bool bold, int outline);
    int MeasureWidth(TTF_Font* font, const std::string& text);

    bool open_ = false;
    bool ttfInit_ = false;
    std::string regularPath_, boldPath_;
    std::string error_;
    std::map<std::tuple<int, bool, int>, TTF_Font*> fonts_;
};

}  // namespace frontend
