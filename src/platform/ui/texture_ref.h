// TextureRef: names a texture the renderer owns (a camera's render texture, shown by a
// RawImage). The UI only carries it; id 0 is "no texture".
#pragma once

#include <cstdint>

namespace engine {

struct TextureRef {
    int32_t id = 0;
    int32_t width = 0;
    int32_t height = 0;

    bool valid() const { return id != 0; }
    friend bool operator==(const TextureRef&, const TextureRef&) = default;
};

}  // namespace engine
