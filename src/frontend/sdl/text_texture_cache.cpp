/*
 * Keeps text layouts and rasterised line textures in two maps, so unchanged text is neither laid
 * out nor rasterised again. Layout and Line build a binary key in the shared buffer key_, look it
 * up, fill the entry on a miss and stamp it with the current frame number. EndFrame advances that
 * number and now and then drops the stale entries. Results point into the maps, so they hold only
 * until an EndFrame removes their entry. Line, EndFrame and the destructor call GL and need the
 * context current.
 */
#include "frontend/sdl/text_texture_cache.h"

#include <cstring>

namespace frontend {
namespace {

// The key is the text, a zero byte, then the raw parameter bytes. Within one map the parameter
// block has a fixed size, so equal keys mean equal text and equal parameters. Assigning into the
// caller's string reuses its capacity, so a cache hit normally allocates nothing.
void AppendKey(std::string& key, std::string_view text, const void* params, size_t size) {
    key.assign(text.data(), text.size());
    key.push_back('\0');
    key.append(static_cast<const char*>(params), size);
}

}  // namespace

TextTextureCache::~TextTextureCache() {
    for (auto& [key, entry] : lines_)
        glDeleteTextures(1, &entry.line.texture);
}

const TextLayout& TextTextureCache::Layout(std::string_view text, float fontSizePx, bool bold,
                                           float wrapWidth) {
    struct {
        float size, wrap;
        bool bold;
    } params{fontSizePx, wrapWidth, bold};
    // The fields are copied one by one because the struct has padding after the bool; its
    // undefined bytes in the key would make equal requests miss.
    char raw[sizeof(float) * 2 + 1];
    std::memcpy(raw, &params.size, sizeof(float));
    std::memcpy(raw + sizeof(float), &params.wrap, sizeof(float));
    raw[sizeof(float) * 2] = params.bold ? 1 : 0;
    AppendKey(key_, text, raw, sizeof(raw));
    auto it = layouts_.find(key_);
    if (it == layouts_.end())
        it =
            layouts_.emplace(key_, LayoutEntry{fonts_.Layout(text, fontSizePx, bold, wrapWidth), 0})
                .first;
    // Stamped on hits as well as misses, since this is what keeps an entry in use from being
    // dropped by EndFrame.
    it->second.lastUsed = frame_;
    // References to unordered_map elements survive rehashing, so later insertions leave this
    // result valid; only erasing the entry ends it.
    return it->second.layout;
}

const LineTexture* TextTextureCache::Line(std::string_view line, int rasterSize, bool bold,
                                          int outline) {
    // Returns before the key is built, so blank lines take no entry.
    if (line.empty() || rasterSize <= 0) return nullptr;
    const int32_t raw[3] = {rasterSize, bold ? 1 : 0, outline};
    AppendKey(key_, line, raw, sizeof(raw));
    auto it = lines_.find(key_);
    if (it == lines_.end()) {
        AlphaBitmap bitmap = fonts_.Rasterize(line, rasterSize, bold, outline);
        ++rasterizations_;
        LineEntry entry;
        // An empty bitmap still gets an entry, with texture 0. Later calls then return null at
        // once instead of rasterising the line again.
        if (bitmap.width > 0 && bitmap.height > 0) {
            glGenTextures(1, &entry.line.texture);
            glBindTexture(GL_TEXTURE_2D, entry.line.texture);
            // Rows are tightly packed single bytes. With the default alignment of 4, a bitmap 5
            // pixels wide would be read as 8 bytes a row, which skews the image and reads past its
            // end.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, bitmap.width, bitmap.height, 0, GL_RED,
                         GL_UNSIGNED_BYTE, bitmap.alpha.data());
            // Back to the GL default, which other uploads may count on.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            entry.line.width = bitmap.width;
            entry.line.height = bitmap.height;
        }
        it = lines_.emplace(key_, entry).first;
    }
    it->second.lastUsed = frame_;
    return it->second.line.texture ? &it->second.line : nullptr;
}

void TextTextureCache::EndFrame(int64_t maxAgeFrames) {
    ++frame_;
    // Sweeps only on every 60th frame, so entries can outlive maxAgeFrames a little. With 300, an
    // entry last used in frame 10 has age 290 at frame 300 and stays; at frame 360 its age is 350
    // and it goes.
    if (frame_ % 60 != 0) return;
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (frame_ - it->second.lastUsed > maxAgeFrames) {
            // Texture 0, held by the entries of empty bitmaps, is silently ignored by
            // glDeleteTextures.
            glDeleteTextures(1, &it->second.line.texture);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(layouts_,
                  [&](const auto& kv) { return frame_ - kv.second.lastUsed > maxAgeFrames; });
}

}  // namespace frontend
