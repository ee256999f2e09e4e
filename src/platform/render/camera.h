// Camera: a view of the world for the window front end to draw. World coordinates are x right,
// y up, z forward; a camera looks along its object's forward with its up as up.
//
// Screen points are pixels with the origin at the bottom left, over the target texture when
// the camera has one, else over the screen (Screen::width/height). Viewport points are the
// same over 0..1. The z of a screen or viewport point is the distance in front of the camera
// along its forward, in world units.
//
// Matrices follow GL's conventions so the front end uses them as they are: viewMatrix() maps
// world to a right-handed eye space looking down -z (it mirrors z, since our z is forward),
// projectionMatrix() maps eye space to clip space with depth -1..1.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/physics/ray.h"
#include "platform/render/render_texture.h"
#include "platform/runtime/component.h"
#include "platform/runtime/math.h"

namespace engine {

// What the camera fills its target with before drawing.
enum class CameraClearFlags {
    Skybox,      // RenderSettings::skyboxColor()
    SolidColor,  // backgroundColor()
    Depth,       // depth only: draws over what is there
    Nothing,
};

class Camera final : public Component {
  public:
    // The live camera tagged "MainCamera", else the first live camera; null when none.
    static Camera* main();

    // Vertical field of view in degrees, kept in (0, 179].
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float distance) { near_ = distance; }
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float distance) { far_ = distance; }
    // Orthographic cameras show 2 * orthographicSize world units vertically.
    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }

    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    Color backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color color) { backgroundColor_ = color; }
    // Cameras draw in increasing depth; a higher one draws over a lower one.
    float depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    // Bit n set: objects on layer n are drawn. All layers by default.
    uint32_t cullingMask() const { return cullingMask_; }
    void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
    bool DrawsLayer(int layer) const {
        return layer >= 0 && layer < 32 && ((cullingMask_ >> layer) & 1u) != 0;
    }

    // Null draws to the screen.
    const std::shared_ptr<RenderTexture>& targetTexture() const { return targetTexture_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) {
        targetTexture_ = std::move(texture);
    }

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // The point at distance z in front of the camera under the screen (viewport) point.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    // From the near plane under the point, away from the camera, with a unit direction.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ScreenPointToRay(const Vector2& screen) const {
        return ScreenPointToRay(Vector3(screen, 0));
    }
    Ray ViewportPointToRay(const Vector3& viewport) const;

    Matrix4 viewMatrix() const;
    Matrix4 projectionMatrix() const;
    Matrix4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }

    // Asks for one frame of this camera into its target (the screen when it has none), even
    // while the camera is disabled. Headless it is only counted.
    void Render();
    int64_t renderCount() const { return renderCount_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

  private:
    // Camera-space offset (x right, y up, z forward) of the viewport point at distance 1
    // (perspective) or on the camera plane (orthographic).
    Vector3 ViewportOffset(const Vector3& viewport) const;

    float fieldOfView_ = 60;
    float near_ = 0.3f;
    float far_ = 1000;
    bool orthographic_ = false;
    float orthographicSize_ = 5;
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    Color backgroundColor_{0.19f, 0.30f, 0.47f, 1};
    float depth_ = 0;
    uint32_t cullingMask_ = ~0u;
    std::shared_ptr<RenderTexture> targetTexture_;
    int64_t renderCount_ = 0;
};

}  // namespace engine
