/*
 * Gives each new texture a process-wide id and a usable size.
 */
#include "platform/render/render_texture.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
std::atomic<int32_t> nextTextureId{1};
}

// Clamping keeps height_ above zero, so aspect() never divides by zero: 0 x 0 becomes 1 x 1 with
// aspect 1.
RenderTexture::RenderTexture(int32_t width, int32_t height, std::string name)
    : id_(nextTextureId++),
      width_(std::max(1, width)),
      height_(std::max(1, height)),
      name_(std::move(name)) {}

std::shared_ptr<RenderTexture> RenderTexture::Create(int32_t width, int32_t height,
                                                     std::string name) {
    return std::make_shared<RenderTexture>(width, height, std::move(name));
}

}  // namespace engine
