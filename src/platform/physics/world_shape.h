// WorldShape: a collider's box or sphere in world space, and the exact tests between shapes
// that the contacts, ray casts and ground contact use. Plain data plus free functions.
#pragma once

#include <cstdint>

#include "platform/runtime/math.h"

namespace engine::geometry {

struct Aabb {
    Vector3 min{0, 0, 0};
    Vector3 max{0, 0, 0};
    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
};

struct WorldShape {
    enum class Kind : uint8_t { Box, Sphere };
    Kind kind = Kind::Sphere;
    Vector3 center{0, 0, 0};
    // Box only: unit axes of the box and the half extents along them.
    Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vector3 half{0, 0, 0};
    // Sphere only.
    float radius = 0;

    static WorldShape Box(const Vector3& center, const Quaternion& rotation, const Vector3& half);
    static WorldShape Sphere(const Vector3& center, float radius);

    Aabb bounds() const;
    // Lowest y any point of the shape reaches.
    float lowestY() const;
};

// True when the two closed shapes share a point. Box-box uses the separating axis test
// over the 15 candidate axes of two oriented boxes; sphere-box the closest point.
bool Overlap(const WorldShape& a, const WorldShape& b);

// The point of the solid shape nearest to p (p itself when inside).
Vector3 ClosestPoint(const WorldShape& s, const Vector3& p);

// First point where the ray (unit dir) enters the shape within maxDistance. A ray that starts
// inside the shape does not hit it.
bool Raycast(const WorldShape& s, const Vector3& origin, const Vector3& dir, float maxDistance,
             float& distance, Vector3& normal);

// The points where the shape may touch the ground: those of its surface at or below height
// `maxY` (a box's corners, a sphere's lowest point). Writes at most `capacity` points and
// returns how many it wrote.
int GroundPoints(const WorldShape& s, float maxY, Vector3* out, int capacity);

}  // namespace engine::geometry
