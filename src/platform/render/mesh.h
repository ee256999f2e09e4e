// Mesh: which procedural primitive a renderer draws, and at what size. Each primitive's
// vertex, normal and index arrays are generated once per type and shared, so the window
// front end uploads seven small buffers and draws every model from them.
//
// Natural sizes (Mesh::size scales them; (1, 1, 1) draws the natural size), centred on the
// object's origin:
//   Box       1 x 1 x 1
//   Sphere    diameter 1
//   Capsule   diameter 1, height 2 (round ends), along y
//   Cylinder  diameter 1, height 2, along y
//   Cone      base diameter 1, height 1, apex up (+y)
//   Plane     1 x 1 on the xz plane, facing up (+y)
//   Quad      1 x 1 on the xy plane, facing the default camera (-z)
//
// Triangles are counter-clockwise on screen (GL's default front face) when drawn with
// Camera::projectionMatrix() * Camera::viewMatrix() * Renderer::localToWorldMatrix().
#pragma once

#include <cstdint>
#include <vector>

#include "platform/runtime/math.h"

namespace engine {

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad };
constexpr int kPrimitiveTypeCount = 7;
const char* PrimitiveTypeName(PrimitiveType type);

// Flat arrays ready for a vertex buffer: one normal per vertex, three indices per triangle.
struct MeshData {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<uint32_t> indices;
    Vector3 boundsMin{0, 0, 0};
    Vector3 boundsMax{0, 0, 0};
};

// The shared arrays of a primitive at its natural size (built on first use, thread-safe).
const MeshData& PrimitiveMeshData(PrimitiveType type);

struct Mesh {
    PrimitiveType type = PrimitiveType::Box;
    Vector3 size{1, 1, 1};

    const MeshData& data() const { return PrimitiveMeshData(type); }
    // Scales the natural primitive to `size`.
    Matrix4 sizeMatrix() const;
    friend bool operator==(const Mesh&, const Mesh&) = default;
};

}  // namespace engine
