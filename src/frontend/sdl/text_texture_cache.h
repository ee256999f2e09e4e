// TextTextureCache: GL textures of rasterised text lines, and the layouts of the labels, kept
// while they are drawn. A label that does not change costs a map look-up per frame; entries
// unused for a few seconds are dropped.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "frontend/sdl/font_library.h"

namespace frontend {

struct LineTexture {
    GLuint texture = 0;
    int width = 0;   // raster pixels
    int height = 0;  // raster pixels
};

class TextTextureCache {
  public:
    explicit TextTextureCache(FontLibrary& fonts) : fonts_(fonts) {}
    ~TextTextureCache();
    TextTextureCache(const TextTextureCache&) = delete;
    TextTextureCache& operator=(const TextTextureCache&) = delete;

    const TextLayout& Layout(std::string_view text, float fontSizePx, bool bold, float wrapWidth);
    // Null for an empty line.
    const LineTexture* Line(std::string_view line, int rasterSize, bool bold, int outline);

    // Once a frame: ages the entries and drops those unused for `maxAgeFrames`.
    void EndFrame(int64_t maxAgeFrames = 300);
    size_t textureCount() const { return lines_.size(); }
    int64_t rasterizations() const { return rasterizations_; }

  private:
    struct LineEntry {
        LineTexture line;
        int64_t lastUsed = 0;
    };
    struct LayoutEntry {
        TextLayout layout;
        int64_t lastUsed = 0;
    };

    FontLibrary& fonts_;
    std::unordered_map<std::string, LineEntry> lines_;
    std::unordered_map<std::string, LayoutEntry> layouts_;
    std::string key_;
    int64_t frame_ = 0;
    int64_t rasterizations_ = 0;
};

}  // namespace frontend
