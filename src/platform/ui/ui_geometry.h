// Small geometry helpers shared by the UI layout, hit testing and draw list. A UI element's
// matrix maps its local plane (z = 0) to the screen; the screen sees its x, y (orthographic).
#pragma once

#include <array>
#include <glm/gtc/matrix_transform.hpp>
#include <optional>

#include "platform/runtime/math.h"
#include "platform/runtime/transform.h"

namespace engine::ui_geometry {

inline Matrix4 LocalMatrix(const Transform& t) {
    return glm::translate(Matrix4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(Matrix4(1), t.localScale());
}

inline Vector2 Apply(const Matrix4& m, Vector2 p) {
    return Vector2(m[0]) * p.x + Vector2(m[1]) * p.y + Vector2(m[3]);
}

// Bottom left, top left, top right, bottom right.
inline std::array<Vector2, 4> Corners(const Matrix4& m, const Rect& r) {
    return {Apply(m, {r.x, r.y}), Apply(m, {r.x, r.y + r.height}),
            Apply(m, {r.x + r.width, r.y + r.height}), Apply(m, {r.x + r.width, r.y})};
}

inline Rect Bounds(const std::array<Vector2, 4>& c) {
    Vector2 lo = c[0], hi = c[0];
    for (const Vector2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The local point that lands on `screen`; none when the plane is squashed to a line or less.
inline std::optional<Vector2> Inverse(const Matrix4& m, Vector2 screen) {
    const Vector2 ax(m[0]), ay(m[1]);
    const float det = ax.x * ay.y - ay.x * ax.y;
    if (std::fabs(det) < 1e-9f) return std::nullopt;
    const Vector2 d = screen - Vector2(m[3]);
    return Vector2((d.x * ay.y - ay.x * d.y) / det, (ax.x * d.y - d.x * ax.y) / det);
}

}  // namespace engine::ui_geometry
