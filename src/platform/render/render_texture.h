// RenderTexture: an off-screen colour target a camera draws into (a model shown in the UI
// through a RawImage). The runtime only describes it: size, a name, a unique id the front end
// keys its GL texture on, and how many renders were requested. Shared by the cameras and
// images that use it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class RenderTexture {
  public:
    // Sizes below 1 pixel become 1.
    RenderTexture(int32_t width, int32_t height, std::string name = "RenderTexture");
    static std::shared_ptr<RenderTexture> Create(int32_t width, int32_t height,
                                                 std::string name = "RenderTexture");

    // Never 0 (0 means "no texture" to the UI), unique within the process.
    int32_t id() const { return id_; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    const std::string& name() const { return name_; }
    float aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }

    // Camera::Render() calls into this texture so far. Headless this is all a render costs;
    // the window front end renders the camera once per new request.
    int64_t renderRequests() const { return renderRequests_; }
    void RecordRenderRequest() { ++renderRequests_; }

  private:
    int32_t id_;
    int32_t width_;
    int32_t height_;
    std::string name_;
    int64_t renderRequests_ = 0;
};

}  // namespace engine
