#include "platform/render/mesh.h"

#include <array>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 24;  // around the y axis
constexpr int kRings = 16;     // pole to pole on spheres and capsules

// A point of a profile turned around the y axis: radius, height, and the normal's radial
// and vertical parts.
struct ProfilePoint {
    float r, y, nr, ny;
};

class Builder {
  public:
    MeshData data;

    uint32_t Vertex(Vector3 p, Vector3 n) {
        data.vertices.push_back(p);
        data.normals.push_back(glm::normalize(n));
        return static_cast<uint32_t>(data.vertices.size() - 1);
    }

    // Adds a triangle unless it has no area (the tips of spheres and cones).
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const Vector3& pa = data.vertices[a];
        const Vector3 cross = glm::cross(data.vertices[b] - pa, data.vertices[c] - pa);
        if (glm::length(cross) < 1e-7f) return;
        data.indices.insert(data.indices.end(), {a, b, c});
    }

    // A flat four-sided face with corners in order around it.
    void Face(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
        const uint32_t i = Vertex(a, normal);
        Vertex(b, normal);
        Vertex(c, normal);
        Vertex(d, normal);
        Triangle(i, i + 1, i + 2);
        Triangle(i, i + 2, i + 3);
    }

    // Turns a profile (one strip of consecutive points) around the y axis.
    void Lathe(const std::vector<ProfilePoint>& strip) {
        const uint32_t base = static_cast<uint32_t>(data.vertices.size());
        for (const ProfilePoint& p : strip) {
            for (int k = 0; k <= kSegments; ++k) {
                const float a = 2 * kPi * static_cast<float>(k) / kSegments;
                const float s = std::sin(a), c = std::cos(a);
                Vertex({p.r * s, p.y, p.r * c}, {p.nr * s, p.ny, p.nr * c});
            }
        }
        const uint32_t row = kSegments + 1;
        for (uint32_t j = 0; j + 1 < strip.size(); ++j) {
            for (uint32_t k = 0; k < kSegments; ++k) {
                const uint32_t v00 = base + j * row + k, v01 = v00 + 1;
                const uint32_t v10 = v00 + row, v11 = v10 + 1;
                Triangle(v00, v10, v11);
                Triangle(v00, v11, v01);
            }
        }
    }

    // Orients every triangle so it is counter-clockwise on screen when seen from the side
    // its vertex normals face. The view matrix mirrors z (our z is forward, GL looks down
    // -z), so on screen counter-clockwise means cross(b - a, c - a) points into the surface
    // in world coordinates.
    MeshData Finish() {
        auto& idx = data.indices;
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            const Vector3& a = data.vertices[idx[t]];
            const Vector3 cross =
                glm::cross(data.vertices[idx[t + 1]] - a, data.vertices[idx[t + 2]] - a);
            const Vector3 n =
                data.normals[idx[t]] + data.normals[idx[t + 1]] + data.normals[idx[t + 2]];
            if (glm::dot(cross, n) > 0) std::swap(idx[t + 1], idx[t + 2]);
        }
        if (!data.vertices.empty()) {
            data.boundsMin = data.boundsMax = data.vertices[0];
            for (const Vector3& v : data.vertices) {
                data.boundsMin = glm::min(data.boundsMin, v);
                data.boundsMax = glm::max(data.boundsMax, v);
            }
        }
        return std::move(data);
    }
};

MeshData Box() {
    Builder b;
    const float h = 0.5f;
    b.Face({h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
    b.Face({-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    b.Face({-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
    b.Face({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    b.Face({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    b.Face({-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
    return b.Finish();
}

// Pole-to-pole rings of a sphere of radius 0.5; the upper half raised and the lower half
// lowered by `stretch`, which turns it into a capsule.
std::vector<ProfilePoint> RoundProfile(float stretch) {
    std::vector<ProfilePoint> strip;
    for (int i = 0; i <= kRings; ++i) {
        const float phi = kPi * static_cast<float>(i) / kRings;
        const float r = 0.5f * std::sin(phi), y = 0.5f * std::cos(phi);
        const float nr = std::sin(phi), ny = std::cos(phi);
        if (stretch > 0 && i == kRings / 2) {
            strip.push_back({r, y + stretch, nr, ny});
            strip.push_back({r, y - stretch, nr, ny});
        } else {
            strip.push_back({r, y + (i < kRings / 2 ? stretch : -stretch), nr, ny});
        }
    }
    return strip;
}

MeshData Sphere() {
    Builder b;
    b.Lathe(RoundProfile(0));
    return b.Finish();
}

MeshData Capsule() {
    Builder b;
    b.Lathe(RoundProfile(0.5f));
    return b.Finish();
}

MeshData Cylinder() {
    Builder b;
    b.Lathe({{0.5f, 1, 1, 0}, {0.5f, -1, 1, 0}});
    b.Lathe({{0, 1, 0, 1}, {0.5f, 1, 0, 1}});
    b.Lathe({{0.5f, -1, 0, -1}, {0, -1, 0, -1}});
    return b.Finish();
}

MeshData Cone() {
    Builder b;
    // The side's normal leans up by the slope: radius 0.5 over height 1.
    b.Lathe({{0, 0.5f, 1, 0.5f}, {0.5f, -0.5f, 1, 0.5f}});
    b.Lathe({{0.5f, -0.5f, 0, -1}, {0, -0.5f, 0, -1}});
    return b.Finish();
}

MeshData Plane() {
    Builder b;
    const float h = 0.5f;
    b.Face({-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {0, 1, 0});
    return b.Finish();
}

MeshData Quad() {
    Builder b;
    const float h = 0.5f;
    b.Face({-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}, {0, 0, -1});
    return b.Finish();
}

}  // namespace

const char* PrimitiveTypeName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box:
            return "Box";
        case PrimitiveType::Sphere:
            return "Sphere";
        case PrimitiveType::Capsule:
            return "Capsule";
        case PrimitiveType::Cylinder:
            return "Cylinder";
        case PrimitiveType::Cone:
            return "Cone";
        case PrimitiveType::Plane:
            return "Plane";
        case PrimitiveType::Quad:
            return "Quad";
    }
    return "?";
}

const MeshData& PrimitiveMeshData(PrimitiveType type) {
    static const std::array<MeshData, kPrimitiveTypeCount> meshes = {
        Box(), Sphere(), Capsule(), Cylinder(), Cone(), Plane(), Quad()};
    return meshes[static_cast<size_t>(type)];
}

Matrix4 Mesh::sizeMatrix() const {
    return glm::scale(Matrix4(1), size);
}

}  // namespace engine
