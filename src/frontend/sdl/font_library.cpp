/*
 * Breaks text into measured lines and renders a line to alpha coverage through SDL_ttf. Open has
 * to succeed first; until then Layout and Rasterize return empty results. Both take their fonts
 * from Font, which keeps one open per size, weight and outline until the library is destroyed.
 * Layout measures at the raster size and scales to the requested one, and its rasterSize is the
 * size to hand to Rasterize so that bitmap and metrics agree.
 */
#include "frontend/sdl/font_library.h"

#include <algorithm>
#include <cmath>

namespace frontend {

// Three lines with a skip of 20 and a height of 24 take 2 * 20 + 24 = 64 pixels.
float TextLayout::blockHeight() const {
    if (lines.empty()) return 0;
    return lineSkip * static_cast<float>(lines.size() - 1) + height;
}

FontLibrary::FontLibrary() {
    ttfInit_ = TTF_Init() == 0;
}

FontLibrary::~FontLibrary() {
    // Fonts are closed first, while SDL_ttf is still running.
    for (auto& [key, font] : fonts_)
        TTF_CloseFont(font);
    if (ttfInit_) TTF_Quit();
}

bool FontLibrary::Open(std::string regularPath, std::string boldPath) {
    if (!ttfInit_) {
        error_ = std::string("SDL_ttf: ") + TTF_GetError();
        return false;
    }
    for (const std::string* path : {&regularPath, &boldPath}) {
        TTF_Font* probe = TTF_OpenFont(path->c_str(), 12);
        if (!probe) {
            error_ = "cannot open font " + *path + ": " + TTF_GetError();
            return false;
        }
        TTF_CloseFont(probe);
    }
    // Paths are stored only after both fonts have opened, so a failed call leaves earlier ones in
    // place.
    regularPath_ = std::move(regularPath);
    boldPath_ = std::move(boldPath);
    open_ = true;
    return true;
}

int FontLibrary::RasterSize(float fontSizePx) {
    // Written as a negation so that NaN gives 0 too, which Font answers with null.
    if (!(fontSizePx > 0)) return 0;
    const int exact = std::max(1, static_cast<int>(std::lround(fontSizePx)));
    if (exact <= 32) return exact;
    // 100 px has a step of 6 and snaps to 17 steps, 102; whole sizes from 99 to 104 share that
    // raster size.
    const int step = std::max(1, exact / 16);
    return std::max(step,
                    static_cast<int>(std::lround(fontSizePx / static_cast<float>(step))) * step);
}

TTF_Font* FontLibrary::Font(int rasterSize, bool bold, int outline) {
    if (!open_ || rasterSize <= 0) return nullptr;
    const auto key = std::make_tuple(rasterSize, bold, outline);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), rasterSize);
    if (font) {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        TTF_SetFontKerning(font, 1);
        if (outline > 0) TTF_SetFontOutline(font, outline);
    }
    // A failed open is stored as null as well, so the file is not tried again for that key.
    fonts_[key] = font;
    return font;
}

int FontLibrary::MeasureWidth(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

TextLayout FontLibrary::Layout(std::string_view text, float fontSizePx, bool bold,
                               float wrapWidth) {
    TextLayout layout;
    layout.rasterSize = RasterSize(fontSizePx);
    TTF_Font* font = Font(layout.rasterSize, bold, 0);
    // This also covers a raster size of 0, before the division below.
    if (!font) return layout;
    layout.scale = fontSizePx / static_cast<float>(layout.rasterSize);
    layout.lineSkip = static_cast<float>(TTF_FontLineSkip(font)) * layout.scale;
    layout.height = static_cast<float>(TTF_FontHeight(font)) * layout.scale;
    layout.ascent = static_cast<float>(TTF_FontAscent(font)) * layout.scale;
    int minx, maxx, miny, maxy, advance;
    if (TTF_GlyphMetrics32(font, 'H', &minx, &maxx, &miny, &maxy, &advance) == 0)
        layout.capHeight = static_cast<float>(maxy) * layout.scale;
    else
        layout.capHeight = layout.ascent * 0.75f;

    // The limit is compared with unscaled widths: at scale 0.98 a wrap width of 300 px allows
    // about 306 raster pixels.
    const float limit = wrapWidth > 0 ? wrapWidth / layout.scale : 0;  // raster pixels
    auto push = [&](const std::string& line) {
        layout.lines.push_back({line, static_cast<float>(MeasureWidth(font, line)) * layout.scale});
    };
    size_t start = 0;
    // The loop also runs with start at the very end, so empty text gives one empty line, and so
    // does the part after a final line break.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view paragraph = text.substr(start, end - start);
        if (limit <= 0) {
            push(std::string(paragraph));
        } else {
            std::string line;
            size_t i = 0;
            bool any = false;
            while (i <= paragraph.size()) {
                size_t space = paragraph.find(' ', i);
                if (space == std::string_view::npos) space = paragraph.size();
                const std::string word(paragraph.substr(i, space - i));
                const std::string candidate = line.empty() ? word : line + " " + word;
                // A line is closed when the next word would make it too wide, and that word starts
                // the next line; an empty line takes any word, however long. With room for just
                // "aa bb", the text "aa bb cc" becomes "aa bb" and "cc".
                if (!line.empty() && static_cast<float>(MeasureWidth(font, candidate)) > limit) {
                    push(line);
                    line = word;
                } else {
                    line = candidate;
                }
                any = true;
                i = space + 1;
            }
            if (any) push(line);
        }
        start = end + 1;
    }
    return layout;
}

AlphaBitmap FontLibrary::Rasterize(std::string_view line, int rasterSize, bool bold, int outline) {
    AlphaBitmap bitmap;
    TTF_Font* font = Font(rasterSize, bold, outline);
    if (!font || line.empty()) return bitmap;
    const std::string text(line);
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return bitmap;
    // RGBA32 fixes the byte order in memory, so alpha is the fourth byte of a pixel whatever the
    // machine's endianness.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return bitmap;
    bitmap.width = surface->w;
    bitmap.height = surface->h;
    bitmap.alpha.resize(static_cast<size_t>(surface->w) * surface->h);
    SDL_LockSurface(surface);
    const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y) {
        // Rows are stepped by pitch, which can exceed four bytes times the width; the bitmap's own
        // rows have no padding.
        const uint8_t* row = pixels + static_cast<size_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x)
            bitmap.alpha[static_cast<size_t>(y) * surface->w + x] = row[x * 4 + 3];
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return bitmap;
}

}  // namespace frontend
