/*
 * Geometry for world-space spheres and oriented boxes, used by contacts, ray casts and ground
 * collision. The two factories fill a WorldShape, and the free functions at the end branch on its
 * kind and pass the work to the helpers in the unnamed namespace. A box is a centre, three unit
 * axes and three half extents, so a dot product with an axis gives a signed distance along it;
 * most box code here rests on that. Shapes that just touch count as overlapping.
 */
#include "platform/physics/world_shape.h"

#include <cmath>
#include <limits>

namespace engine::geometry {

WorldShape WorldShape::Box(const Vector3& center, const Quaternion& rotation, const Vector3& half) {
    WorldShape s;
    s.kind = Kind::Box;
    s.center = center;
    s.axes[0] = rotation * Vector3(1, 0, 0);
    s.axes[1] = rotation * Vector3(0, 1, 0);
    s.axes[2] = rotation * Vector3(0, 0, 1);
    // Half extents must not be negative: the clamp in ClosestOnBox needs its low bound below its
    // high one, and the projections in bounds() would shrink.
    s.half = glm::abs(half);
    return s;
}

WorldShape WorldShape::Sphere(const Vector3& center, float radius) {
    WorldShape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = std::fabs(radius);
    return s;
}

Aabb WorldShape::bounds() const {
    if (kind == Kind::Sphere) return {center - Vector3(radius), center + Vector3(radius)};
    // Extent along each world axis: the projections of the three half axes.
    const Vector3 e =
        glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y + glm::abs(axes[2]) * half.z;
    return {center - e, center + e};
}

float WorldShape::lowestY() const {
    if (kind == Kind::Sphere) return center.y - radius;
    // The centre height less the box's reach along y. A box of half extents 1 rolled 45 degrees
    // about z reaches 0.707 + 0.707, so its lowest edge lies 1.414 below the centre.
    return center.y - (std::fabs(axes[0].y) * half.x + std::fabs(axes[1].y) * half.y +
                       std::fabs(axes[2].y) * half.z);
}

namespace {

bool BoxBox(const WorldShape& a, const WorldShape& b) {
    // Separating axis test (Gottschalk's OBB tree test): the face normals of both boxes and
    // the nine cross products of their edges. Everything is expressed in a's frame.
    constexpr float kEps = 1e-6f;  // keeps near-parallel edge pairs from making a zero axis
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // R[i][j] is b's axis j measured along a's axis i; t below is b's centre in the same
            // frame.
            R[i][j] = glm::dot(a.axes[i], b.axes[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + kEps;
        }
    }
    const Vector3 d = b.center - a.center;
    const float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
    const float ae[3] = {a.half.x, a.half.y, a.half.z};
    const float be[3] = {b.half.x, b.half.y, b.half.z};

    for (int i = 0; i < 3; ++i) {  // a's faces
        const float rb = be[0] * AbsR[i][0] + be[1] * AbsR[i][1] + be[2] * AbsR[i][2];
        // One axis with a gap proves the boxes apart. With a half extent of 1, a reach of 1 for b
        // and centres 2.5 apart, 2.5 > 2 separates them; at exactly 2 they touch and the test goes
        // on.
        if (std::fabs(t[i]) > ae[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {  // b's faces
        const float ra = ae[0] * AbsR[0][j] + ae[1] * AbsR[1][j] + ae[2] * AbsR[2][j];
        const float tj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (std::fabs(tj) > ra + be[j]) return false;
    }
    // Edge pairs: axis a_i x b_j. With (i, i1, i2) and (j, j1, j2) cyclic:
    //   ra = ae[i1] |R[i2][j]| + ae[i2] |R[i1][j]|
    //   rb = be[j1] |R[i][j2]| + be[j2] |R[i][j1]|
    //   distance = |t[i2] R[i1][j] - t[i1] R[i2][j]|
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ae[i1] * AbsR[i2][j] + ae[i2] * AbsR[i1][j];
            const float rb = be[j1] * AbsR[i][j2] + be[j2] * AbsR[i][j1];
            const float dist = std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]);
            if (dist > ra + rb) return false;
        }
    }
    return true;
}

Vector3 ClosestOnBox(const WorldShape& box, const Vector3& p) {
    const Vector3 d = p - box.center;
    Vector3 q = box.center;
    for (int i = 0; i < 3; ++i) {
        // Clamping leaves an offset within the box unchanged, so a point inside comes back as
        // itself, up to rounding.
        const float dist = std::clamp(glm::dot(d, box.axes[i]), -box.half[i], box.half[i]);
        q += box.axes[i] * dist;
    }
    return q;
}

bool SphereBox(const WorldShape& sphere, const WorldShape& box) {
    const Vector3 d = ClosestOnBox(box, sphere.center) - sphere.center;
    return glm::dot(d, d) <= sphere.radius * sphere.radius;
}

bool RaySphere(const WorldShape& s, const Vector3& o, const Vector3& dir, float maxDistance,
               float& distance, Vector3& normal) {
    const Vector3 m = o - s.center;
    const float c = glm::dot(m, m) - s.radius * s.radius;
    if (c <= 0) return false;  // starts inside
    const float b = glm::dot(m, dir);
    if (b > 0) return false;  // outside and pointing away
    // The hit solves t^2 + 2bt + c = 0, which needs dir to be of unit length. From 5 away, aimed
    // at the centre of a sphere of radius 1: b = -5, c = 24, disc = 1, so t = 5 - 1 = 4.
    const float disc = b * b - c;
    // A zero direction also ends here, since b = 0 leaves disc = -c.
    if (disc < 0) return false;
    const float t = -b - std::sqrt(disc);
    if (t > maxDistance) return false;
    distance = std::max(t, 0.0f);
    const Vector3 n = o + dir * distance - s.center;
    const float len = glm::length(n);
    normal = len > 0 ? n / len : -dir;
    return true;
}

bool RayBox(const WorldShape& s, const Vector3& o, const Vector3& dir, float maxDistance,
            float& distance, Vector3& normal) {
    // Slabs in the box's frame.
    const Vector3 rel = o - s.center;
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0;
    for (int i = 0; i < 3; ++i) {
        const float po = glm::dot(rel, s.axes[i]);
        const float pd = glm::dot(dir, s.axes[i]);
        const float h = s.half[i];
        // Too close to parallel to divide by pd: the ray stays between this slab's planes for its
        // whole length or misses the box.
        if (std::fabs(pd) < 1e-12f) {
            if (po < -h || po > h) return false;  // parallel and outside this slab
            continue;
        }
        float t0 = (-h - po) / pd;
        float t1 = (h - po) / pd;
        float sign = -1;  // entering through the -axis face
        // Travelling against the axis meets the +h plane first. With po = 5, pd = -1, h = 1: t0 =
        // 6 and t1 = 4 swap, so the ray enters at 4 through the + face.
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1;
        }
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = i;
            enterSign = sign;
        }
        tExit = std::min(tExit, t1);
        // The ray is inside the box only while it is inside all three slabs, so entering one after
        // leaving another is a miss.
        if (tEnter > tExit) return false;
    }
    // enterAxis is still -1 when the direction is zero, and must be caught before it indexes the
    // axes.
    if (enterAxis < 0 || tEnter < 0) return false;  // starts inside (or behind)
    if (tEnter > maxDistance) return false;
    distance = tEnter;
    normal = s.axes[enterAxis] * enterSign;
    return true;
}

}  // namespace

bool Overlap(const WorldShape& a, const WorldShape& b) {
    using K = WorldShape::Kind;
    if (a.kind == K::Sphere && b.kind == K::Sphere) {
        const Vector3 d = b.center - a.center;
        const float r = a.radius + b.radius;
        return glm::dot(d, d) <= r * r;
    }
    if (a.kind == K::Box && b.kind == K::Box) return BoxBox(a, b);
    return a.kind == K::Sphere ? SphereBox(a, b) : SphereBox(b, a);
}

Vector3 ClosestPoint(const WorldShape& s, const Vector3& p) {
    if (s.kind == WorldShape::Kind::Box) return ClosestOnBox(s, p);
    const Vector3 d = p - s.center;
    const float len = glm::length(d);
    // This also covers p at the centre, where the division below would be by zero.
    if (len <= s.radius) return p;
    return s.center + d * (s.radius / len);
}

bool Raycast(const WorldShape& s, const Vector3& origin, const Vector3& dir, float maxDistance,
             float& distance, Vector3& normal) {
    if (s.kind == WorldShape::Kind::Sphere) {
        return RaySphere(s, origin, dir, maxDistance, distance, normal);
    }
    return RayBox(s, origin, dir, maxDistance, distance, normal);
}

// Writes at most capacity points and returns how many, so a caller can append several shapes to
// one array.
int GroundPoints(const WorldShape& s, float maxY, Vector3* out, int capacity) {
    int count = 0;
    if (s.kind == WorldShape::Kind::Sphere) {
        if (capacity > 0 && s.lowestY() <= maxY) out[count++] = s.center - Vector3(0, s.radius, 0);
        return count;
    }
    for (int corner = 0; corner < 8 && count < capacity; ++corner) {
        // Bits 0, 1 and 2 of corner pick the side on each axis: corner 5 (binary 101) is +x, -y,
        // +z.
        const Vector3 v = s.center + s.axes[0] * (corner & 1 ? s.half.x : -s.half.x) +
                          s.axes[1] * (corner & 2 ? s.half.y : -s.half.y) +
                          s.axes[2] * (corner & 4 ? s.half.z : -s.half.z);
        if (v.y <= maxY) out[count++] = v;
    }
    return count;
}

}  // namespace engine::geometry
