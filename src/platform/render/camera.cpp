/*
 * Converts points between screen, viewport and world space, and builds the matrices used for
 * drawing. Screen conversions go through viewport space, so both directions share one pixel size.
 * World to viewport uses the matrices, but the way back uses ViewportOffset and the transform, so
 * a change to the projection must be made in both or picking will no longer match the picture.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/render_world.h"
#include "platform/runtime/screen.h"
#include "platform/runtime/transform.h"

namespace engine {

Camera* Camera::main() {
    const auto& cameras = RenderWorld::Current().cameras();
    for (Camera* c : cameras) {
        if (c->CompareTag("MainCamera")) return c;
    }
    return cameras.empty() ? nullptr : cameras.front();
}

void Camera::SetFieldOfView(float degrees) {
    // At 0 degrees the view would have no height, and at 180 the tangent of the half angle blows
    // up.
    fieldOfView_ = std::clamp(degrees, 1e-3f, 179.0f);
}

int Camera::pixelWidth() const {
    return targetTexture_ ? targetTexture_->width() : std::max(1, Screen::width());
}

int Camera::pixelHeight() const {
    // At least 1, so aspect() does not divide by zero while the screen has no height.
    return targetTexture_ ? targetTexture_->height() : std::max(1, Screen::height());
}

float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    return {screen.x / static_cast<float>(pixelWidth()),
            screen.y / static_cast<float>(pixelHeight()), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    return {viewport.x * static_cast<float>(pixelWidth()),
            viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 eye = viewMatrix() * Vector4(world, 1);
    const Vector4 clip = projectionMatrix() * eye;
    // A point on the camera plane has no screen position; keep it finite.
    const float w = std::fabs(clip.w) < 1e-7f ? 1e-7f : clip.w;
    // Maps -1..1 to 0..1, so the centre is 0.5. Points behind the camera still get an x and y;
    // only their negative z tells them apart.
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, -eye.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportOffset(const Vector3& viewport) const {
    const float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1;
    const float halfHeight =
        orthographic_ ? orthographicSize_ : std::tan(fieldOfView_ * math::kDeg2Rad * 0.5f);
    return {nx * halfHeight * aspect(), ny * halfHeight, orthographic_ ? 0.0f : 1.0f};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Transform& t = transform();
    Vector3 local = ViewportOffset(viewport);
    if (orthographic_) {
        local.z = viewport.z;
    } else {
        // The offset is for distance 1, so scaling it by z reaches the plane z units ahead. In the
        // orthographic case x and y do not change with distance.
        local *= viewport.z;
    }
    return t.position() + t.rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Transform& t = transform();
    const Quaternion rotation = t.rotation();
    const Vector3 local = ViewportOffset(viewport);
    if (orthographic_) {
        return Ray{t.position() + rotation * Vector3(local.x, local.y, near_),
                   rotation * Vector3(0, 0, 1)};
    }
    // local.z is 1, so local * near_ lies on the near plane. Away from the centre local is longer
    // than 1, hence the normalize.
    return Ray{t.position() + rotation * (local * near_), glm::normalize(rotation * local)};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Matrix4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // The object's scale is left out, and the rotation is normalized so that a drifted quaternion
    // does not distort the view.
    const Matrix4 cameraToWorld =
        glm::translate(Matrix4(1), t.position()) * glm::mat4_cast(glm::normalize(t.rotation()));
    // Our forward is +z; GL's eye looks down -z.
    return glm::scale(Matrix4(1), Vector3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

Matrix4 Camera::projectionMatrix() const {
    if (orthographic_) {
        // A size of 5 at aspect 2 shows 10 units vertically and 20 across.
        const float h = orthographicSize_, w = h * aspect();
        return glm::ortho(-w, w, -h, h, near_, far_);
    }
    return glm::perspective(fieldOfView_ * math::kDeg2Rad, aspect(), near_, far_);
}

// The matrices are computed at the call, from the transform and settings as they stand then.
void Camera::Render() {
    ++renderCount_;
    if (targetTexture_) targetTexture_->RecordRenderRequest();
    RenderWorld::Current().AddRenderRequest(
        RenderRequest{Ref<Camera>(this), targetTexture_, viewMatrix(), projectionMatrix()});
}

void Camera::OnEnable() {
    RenderWorld::Current().Add(*this);
}

void Camera::OnDisable() {
    RenderWorld::Current().Remove(*this);
}

}  // namespace engine
