/*
 * Draws the render world's meshes, sky and particles with OpenGL. Init must succeed first, with a
 * context current: it compiles shaders, uploads a fine and a coarse mesh for each primitive type
 * and creates the shadow map. Render then handles a frame: Gather turns renderers, animator poses
 * and the main light into items_ and light state, RenderShadowMap draws the casters from the
 * light, and DrawView runs once per camera, texture targets before the screen. The views share
 * Gather's results, but each sorts the items anew. GL state carries over between methods, so the
 * order of the passes matters.
 */
#include "frontend/sdl/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>

#include "frontend/sdl/model_pose.h"
#include "frontend/sdl/scene_shaders.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_texture.h"
#include "platform/render/render_world.h"
#include "platform/render/renderer.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/log.h"
#include "platform/runtime/runtime.h"

namespace frontend {

using engine::Color;
using engine::Matrix4;
using engine::Vector3;

namespace {

// The light a scene without a directional light is seen in: from above, a little from the
// front and the left.
const Vector3 kDefaultLightDir = glm::normalize(Vector3(-0.35f, 1.0f, -0.45f));

Vector3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

// glm stores matrices by column, as GL expects, so no transpose is asked for.
void Set(GLint loc, const Matrix4& m) {
    glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m));
}
void Set(GLint loc, const Vector3& v) {
    glUniform3f(loc, v.x, v.y, v.z);
}

// Uniform locations belong to one linked program, so each lit variant has its own set. A uniform
// that a variant does not use has location -1, which GL ignores when it is set; that lets DrawView
// set the same list for every variant.
struct LitUniforms {
    GLint model, normalMatrix, viewProj, lightViewProj, color, emission, flash, cameraPos, lightDir,
        lightColor, skyAmbient, groundAmbient, pointCount, pointPos, pointColor, shadowMap,
        shadowTexel, fogColor, fogParams;
    void Read(const GlProgram& p) {
        model = p.Uniform("u_model");
        normalMatrix = p.Uniform("u_normalMatrix");
        viewProj = p.Uniform("u_viewProj");
        lightViewProj = p.Uniform("u_lightViewProj");
        color = p.Uniform("u_color");
        emission = p.Uniform("u_emission");
        flash = p.Uniform("u_flash");
        cameraPos = p.Uniform("u_cameraPos");
        lightDir = p.Uniform("u_lightDir");
        lightColor = p.Uniform("u_lightColor");
        skyAmbient = p.Uniform("u_skyAmbient");
        groundAmbient = p.Uniform("u_groundAmbient");
        pointCount = p.Uniform("u_pointCount");
        pointPos = p.Uniform("u_pointPos");
        pointColor = p.Uniform("u_pointColor");
        shadowMap = p.Uniform("u_shadowMap");
        shadowTexel = p.Uniform("u_shadowTexel");
        fogColor = p.Uniform("u_fogColor");
        fogParams = p.Uniform("u_fogParams");
    }
};

// A round primitive with few segments, turned from a profile (radius, height, normal's
// radial and vertical parts), in the same natural size as the shared mesh.
struct ProfilePoint {
    float r, y, nr, ny;
};

// Turns the profile round the y axis into vertices of six floats (position, normal) and appends
// them, with their triangles, to v and idx. It can be called again on the same vectors to add caps
// with their own normals. The profile needs at least two points, and each normal must be non-zero
// because it is divided by its length.
void Lathe(const std::vector<ProfilePoint>& profile, std::vector<float>& v,
           std::vector<uint32_t>& idx) {
    constexpr int kSides = 10;
    // Indices count from the vertices already present. A cylinder's side has 2 points of 11
    // vertices, so its first cap starts at vertex 22.
    const auto base = static_cast<uint32_t>(v.size() / 6);
    for (const ProfilePoint& p : profile) {
        const float nl = std::sqrt(p.nr * p.nr + p.ny * p.ny);
        // The last column repeats the first at a full turn, so a ring has 11 vertices for 10 sides
        // and the index arithmetic needs no wrap at the seam.
        for (int k = 0; k <= kSides; ++k) {
            const float a = 2 * 3.14159265f * static_cast<float>(k) / kSides;
            const float c = std::cos(a), s = std::sin(a);
            v.insert(v.end(), {p.r * c, p.y, p.r * s, p.nr / nl * c, p.ny / nl, p.nr / nl * s});
        }
    }
    for (uint32_t i = 0; i + 1 < profile.size(); ++i) {
        for (uint32_t k = 0; k < kSides; ++k) {
            // a and b are the same column on neighbouring rings; the two triangles fill the quad
            // between this column and the next.
            const uint32_t a = base + i * (kSides + 1) + k, b = a + kSides + 1;
            idx.insert(idx.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    }
    // Same winding as the shared meshes: counter-clockwise on screen seen from the side the
    // normals face, which in world coordinates (z mirrored by the view) means the triangle's
    // cross product points into the surface.
    const size_t first = idx.size() - static_cast<size_t>(profile.size() - 1) * kSides * 6;
    auto at = [&](uint32_t i) { return Vector3(v[i * 6], v[i * 6 + 1], v[i * 6 + 2]); };
    auto normal = [&](uint32_t i) { return Vector3(v[i * 6 + 3], v[i * 6 + 4], v[i * 6 + 5]); };
    for (size_t t = first; t + 2 < idx.size(); t += 3) {
        const Vector3 cross = glm::cross(at(idx[t + 1]) - at(idx[t]), at(idx[t + 2]) - at(idx[t]));
        const Vector3 n = normal(idx[t]) + normal(idx[t + 1]) + normal(idx[t + 2]);
        // Comparing with the summed vertex normals makes the winding independent of the profile's
        // direction. Where a ring has radius 0, one triangle of each quad has no area; its cross
        // product is about zero and it covers no pixels.
        if (glm::dot(cross, n) > 0) std::swap(idx[t + 1], idx[t + 2]);
    }
}

// Profile from the top pole to the bottom one, for a sphere of radius 0.5 or, with halfLength
// above 0, a capsule. RoundProfile(0.5f, 6) gives 8 points: the upper cap is moved up by 0.5 and
// the lower one down, so the poles are at y = 1 and -1, and the equator (i = 3) becomes two points
// with the tube between them.
std::vector<ProfilePoint> RoundProfile(float halfLength, int rings) {
    std::vector<ProfilePoint> out;
    for (int i = 0; i <= rings; ++i) {
        const float phi = 3.14159265f * static_cast<float>(i) / static_cast<float>(rings);
        const float r = std::sin(phi), y = std::cos(phi);
        const float shift = halfLength * (i * 2 < rings ? 1.0f : (i * 2 > rings ? -1.0f : 0.0f));
        if (halfLength > 0 && i * 2 == rings) {  // a capsule's equator: both ends of the tube
            out.push_back({0.5f, halfLength, 1, 0});
            out.push_back({0.5f, -halfLength, 1, 0});
            continue;
        }
        out.push_back({0.5f * r, 0.5f * y + shift, r, y});
    }
    return out;
}

bool CastsInShadowMap(engine::PrimitiveType type) {
    // Ground planes and quads receive shadows; letting them cast would only widen the map.
    return type != engine::PrimitiveType::Plane && type != engine::PrimitiveType::Quad;
}

}  // namespace

struct SceneRenderer::LitProgram {
    GlProgram program;
    LitUniforms uniforms;
};

// The constructor and destructor are defined below LitProgram because lit_ owns such objects, and
// destroying them needs the complete type.
SceneRenderer::SceneRenderer() = default;

// The GL context must still be current here. Shapes without a coarse version of their own hold a
// copy of the fine mesh's names, so those entries are skipped and each name is deleted once.
SceneRenderer::~SceneRenderer() {
    for (size_t i = 0; i < coarse_.size(); ++i) {
        MeshBuffers& c = coarse_[i];
        if (c.vao == meshes_[i].vao) continue;  // shared with the fine one
        if (c.vao) glDeleteVertexArrays(1, &c.vao);
        if (c.vbo) glDeleteBuffers(1, &c.vbo);
        if (c.ibo) glDeleteBuffers(1, &c.ibo);
    }
    for (MeshBuffers& m : meshes_) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : targets_) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    if (skyVbo_) glDeleteBuffers(1, &skyVbo_);
    if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
    if (particleVbo_) glDeleteBuffers(1, &particleVbo_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
}

bool SceneRenderer::Init(GlDialect dialect) {
    // Stored first, since LitFor reads it for every variant it compiles, here and during drawing.
    dialect_ = dialect;
    struct Stage {
        GlProgram* program;
        const char* vs;
        const char* fs;
        const char* name;
    } stages[] = {{&depth_, kDepthVertexShader, kDepthFragmentShader, "shadow"},
                  {&particle_, kParticleVertexShader, kParticleFragmentShader, "particle"},
                  {&sky_, kSkyVertexShader, kSkyFragmentShader, "sky"}};
    for (const Stage& s : stages) {
        if (!s.program->Compile(dialect, s.vs, s.fs)) {
            error_ = std::string(s.name) + " shader: " + s.program->error();
            return false;
        }
    }
    // The variant with every feature, so a broken shader shows at once.
    if (!LitFor(kLitShadows | kLitPoints | (3 << kLitFogShift))) return false;

    // meshes_ and coarse_ are both indexed by the primitive type's number, which Gather stores in
    // each item as mesh.
    for (int i = 0; i < engine::kPrimitiveTypeCount; ++i) {
        const engine::MeshData& data =
            engine::PrimitiveMeshData(static_cast<engine::PrimitiveType>(i));
        std::vector<float> interleaved;
        interleaved.reserve(data.vertices.size() * 6);
        for (size_t v = 0; v < data.vertices.size(); ++v) {
            const Vector3& p = data.vertices[v];
            // A vertex without a normal gets one pointing up, so the interleaved layout stays at
            // six floats.
            const Vector3 n = v < data.normals.size() ? data.normals[v] : Vector3(0, 1, 0);
            interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
        Upload(meshes_[static_cast<size_t>(i)], interleaved, data.indices);
        std::vector<float> v;
        std::vector<uint32_t> idx;
        switch (static_cast<engine::PrimitiveType>(i)) {
            case engine::PrimitiveType::Sphere:
                Lathe(RoundProfile(0, 6), v, idx);
                break;
            case engine::PrimitiveType::Capsule:
                Lathe(RoundProfile(0.5f, 6), v, idx);
                break;
            case engine::PrimitiveType::Cylinder:
                // Side and caps are separate profiles so that the rim has two sets of vertices:
                // the side's normals point outwards and the caps' straight up or down, which keeps
                // the edge sharp.
                Lathe({{0.5f, 1, 1, 0}, {0.5f, -1, 1, 0}}, v, idx);
                Lathe({{0, 1, 0, 1}, {0.5f, 1, 0, 1}}, v, idx);
                Lathe({{0.5f, -1, 0, -1}, {0, -1, 0, -1}}, v, idx);
                break;
            case engine::PrimitiveType::Cone:
                // The side's normal (1, 0.5) is perpendicular to a slope that widens by 0.5 over a
                // height of 1. Lathe scales it to about (0.89, 0.45).
                Lathe({{0, 0.5f, 1, 0.5f}, {0.5f, -0.5f, 1, 0.5f}}, v, idx);
                Lathe({{0.5f, -0.5f, 0, -1}, {0, -0.5f, 0, -1}}, v, idx);
                break;
            default:  // boxes and flat shapes are coarse already
                break;
        }
        // No coarse shape was built, so the names are copied and both entries refer to the same GL
        // objects.
        if (v.empty()) {
            coarse_[static_cast<size_t>(i)] = meshes_[static_cast<size_t>(i)];
        } else {
            Upload(coarse_[static_cast<size_t>(i)], v, idx);
        }
    }

    // The corners (3, -1) and (-1, 3) lie outside the screen; the long edge passes exactly through
    // (1, 1), so the whole -1 to 1 square is covered without a diagonal seam.
    const float sky[] = {-1, -1, 3, -1, -1, 3};  // one triangle over the screen
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &skyVbo_);
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(sky), sky, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);

    // Particles: centre (3), corner (2), size (1), colour (4).
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // Ten floats for each vertex; DrawParticles must append its values in this same order, and
    // divides by 10 to get the vertex count.
    const GLsizei stride = 10 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(5 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindVertexArray(0);

    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, sampling returns the result of testing a reference depth against the
    // stored one instead of the depth itself. Linear filtering can then blend neighbouring results
    // and soften shadow edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // The framebuffer has depth but no colour attachment, so drawing to and reading from colour
    // are switched off. glDrawBuffers is used because ES has no glDrawBuffer.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!complete) {
        error_ = "the shadow map framebuffer is incomplete";
        return false;
    }
    return true;
}

// Creates new GL objects for one mesh, without releasing any that m held. Attribute 0 is the
// position and attribute 1 the normal, 24 bytes for each vertex.
void SceneRenderer::Upload(MeshBuffers& m, const std::vector<float>& interleaved,
                           const std::vector<uint32_t>& indices) {
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    // The vertex array remembers the index buffer bound while it is active, so this bind must come
    // after glBindVertexArray. Drawing then needs the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    m.count = static_cast<GLsizei>(indices.size());
    glBindVertexArray(0);
}

// Returns the lit shader for a set of feature bits, compiling it on first use. The bits index lit_
// directly, so they must stay within the range it was sized for. Returns null when the variant
// does not compile.
const SceneRenderer::LitProgram* SceneRenderer::LitFor(int features) {
    auto& slot = lit_[static_cast<size_t>(features)];
    // A slot whose program id is 0 failed earlier. It is kept, so the error is logged once and the
    // costly compile is not repeated every frame.
    if (slot) return slot->program.id() ? slot.get() : nullptr;
    slot = std::make_unique<LitProgram>();
    std::string defines;
    if (features & kLitShadows) defines += "#define ZF_SHADOWS\n";
    if (features & kLitPoints) defines += "#define ZF_POINTS\n";
    static const char* const fog[] = {"", "#define ZF_FOG_LINEAR\n", "#define ZF_FOG_EXP\n",
                                      "#define ZF_FOG_EXP2\n"};
    // Two bits select the fog: 0 for none, then 1 to 3 in the order of this table. DrawView adds 1
    // to the fog mode to match.
    defines += fog[(features >> kLitFogShift) & 3];
    if (!slot->program.Compile(dialect_, kLitVertexShader, kLitFragmentShader, defines)) {
        error_ = "lit shader: " + slot->program.error();
        engine::Log::Error(error_);
        return nullptr;
    }
    slot->uniforms.Read(slot->program);
    return slot.get();
}

// Finds or creates the framebuffer behind a render texture id and fits it to the given size. It
// returns with framebuffer 0 bound and may have changed the viewport and scissor test, so a caller
// that wants to draw into the target must bind it and set these afterwards.
SceneRenderer::Target& SceneRenderer::TargetFor(int32_t id, int width, int height) {
    // A side of 0 would make the framebuffer incomplete, so the smallest target is 1 by 1.
    width = std::max(width, 1);
    height = std::max(height, 1);
    Target& t = targets_[id];
    if (t.fbo && t.width == width && t.height == height) return t;
    if (!t.fbo) {
        glGenFramebuffers(1, &t.fbo);
        glGenTextures(1, &t.color);
        glGenRenderbuffers(1, &t.depth);
    }
    // A new size gives the existing objects new storage. The texture keeps its name, so one handed
    // out by TextureFor remains valid, but its picture is lost.
    t.width = width;
    t.height = height;
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    // Fresh storage has undefined contents. It is cleared to transparent black for readers that
    // come before the first render, and the scissor test is off so the clear reaches every pixel.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    return t;
}

GLuint SceneRenderer::TextureFor(const engine::TextureRef& ref) {
    if (!ref.valid()) return 0;
    auto it = targets_.find(ref.id);
    if (it != targets_.end()) return it->second.color;
    // A texture nobody has rendered into yet gets its cleared target now, so a valid reference
    // yields a real texture name and a later render with the same id and size fills that texture.
    return TargetFor(ref.id, ref.width, ref.height).color;
}

// Rebuilds items_ and the main light's state for this frame. Poses are collected first because the
// loop over the renderers looks them up by game object.
void SceneRenderer::Gather(engine::RenderWorld& world) {
    items_.clear();
    // Each live animator's pose, by the object it moves.
    struct Posed {
        Matrix4 toWorld, fromWorld;
        ModelPose pose;
    };
    std::unordered_map<const engine::GameObject*, Posed> posed;
    for (engine::Animator* a : world.animators()) {
        if (!a->controller()) continue;
        const engine::Transform& t = a->gameObject().transform();
        Posed p;
        p.toWorld = t.localToWorldMatrix();
        p.fromWorld = glm::inverse(p.toWorld);
        p.pose = PoseFor(PoseKindOf(a->currentStateName()), a->timeInState(), a->normalizedTime());
        // Turning model motion off removes the movement but leaves the flash of a hit.
        if (!modelMotion_) p.pose.offset = Matrix4(1);
        posed[&a->gameObject()] = p;
    }
    for (engine::Renderer* r : world.renderers()) {
        Item item;
        item.model = r->localToWorldMatrix();
        const auto& material = r->sharedMaterial();
        item.color = material ? material->color() : Color::White();
        if (material && material->emissionEnabled()) item.emission = Rgb(material->emissionColor());
        item.mesh = static_cast<int>(r->sharedMesh().type);
        item.closed = r->sharedMesh().type != engine::PrimitiveType::Plane &&
                      r->sharedMesh().type != engine::PrimitiveType::Quad;
        // The columns of the model matrix are its scaled axes, so this is the largest scale
        // factor. DrawView uses it to estimate the size on screen.
        item.radius =
            std::max({glm::length(Vector3(item.model[0])), glm::length(Vector3(item.model[1])),
                      glm::length(Vector3(item.model[2]))});
        item.layer = r->gameObject().layer();
        item.castsShadow = r->shadowCastingMode() == engine::ShadowCastingMode::On &&
                           CastsInShadowMap(r->sharedMesh().type);
        if (!posed.empty()) {
            // Walks from the renderer's object up through its parents and stops at the first posed
            // one, so the nearest animator wins and poses do not add up.
            for (const engine::Transform* t = &r->gameObject().transform(); t; t = t->parent()) {
                auto it = posed.find(&t->gameObject());
                if (it == posed.end()) continue;
                const Posed& p = it->second;
                // Read from the right: place the vertex in the world, take it into the animator's
                // local space, apply the pose there and return to the world. With an identity
                // offset the first three factors cancel and the model stays where it was.
                item.model = p.toWorld * p.pose.offset * p.fromWorld * item.model;
                item.flash = p.pose.flash;
                break;
            }
        }
        items_.push_back(item);
    }

    hasLight_ = false;
    shadowsOn_ = false;
    lightDir_ = kDefaultLightDir;
    lightColor_ = Vector3(0.95f, 0.92f, 0.86f);
    const engine::Light* main = nullptr;
    // The first directional light becomes the main one; further directional lights are not used.
    // Point lights are read later, in DrawView.
    for (const engine::Light* l : world.lights()) {
        if (l->type() == engine::LightType::Directional) {
            main = l;
            break;
        }
    }
    if (main) {
        // lightDir_ points from the surface towards the light, so the light's own direction is
        // reversed.
        lightDir_ = -glm::normalize(main->direction());
        lightColor_ = Rgb(main->color()) * main->intensity();
        shadowsOn_ = main->shadows() != engine::LightShadows::None;
    }
    hasLight_ = true;  // the default light stands in for a missing one
}

// Renders the depth of the casters into the shadow texture and leaves the matching matrix in
// lightViewProj_ for DrawView. It must follow Gather, and it moves the viewport, which drawCamera
// sets again before a view is drawn.
void SceneRenderer::RenderShadowMap() {
    // Fit an orthographic box round every caster, seen from the light.
    const Vector3 dir = -lightDir_;
    // lookAt breaks down when up is parallel to the view direction, so a light shining nearly
    // straight down or up uses the z axis instead.
    const Vector3 up = std::abs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    const Matrix4 look = glm::lookAt(Vector3(0), dir, up);
    Vector3 lo(1e30f), hi(-1e30f);
    bool any = false;
    for (const Item& item : items_) {
        if (!item.castsShadow) continue;
        const engine::MeshData& data =
            engine::PrimitiveMeshData(static_cast<engine::PrimitiveType>(item.mesh));
        // Each bit of c picks the minimum or maximum on one axis, which gives the 8 corners of the
        // mesh's box. They are measured in light space, so the box fits turned and scaled models
        // too.
        for (int c = 0; c < 8; ++c) {
            const Vector3 corner{(c & 1) ? data.boundsMax.x : data.boundsMin.x,
                                 (c & 2) ? data.boundsMax.y : data.boundsMin.y,
                                 (c & 4) ? data.boundsMax.z : data.boundsMin.z};
            const Vector3 p = Vector3(look * item.model * engine::Vector4(corner, 1));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        any = true;
    }
    if (!any) {
        // Without casters the bounds are still at their inverted start values. Switching shadows
        // off also makes DrawView choose the variant without shadows.
        shadowsOn_ = false;
        return;
    }
    const float pad = 0.5f;
    // Receivers below the casters must be inside the depth range too: reach well past them.
    const Matrix4 ortho =
        glm::ortho(lo.x - pad, hi.x + pad, lo.y - pad, hi.y + pad, -hi.z - 50.0f, -lo.z + 50.0f);
    lightViewProj_ = ortho * look;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Pushes the stored depths slightly away from the light, so that a lit surface does not shadow
    // itself through rounding.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    depth_.Use();
    const GLint model = depth_.Uniform("u_model");
    Set(depth_.Uniform("u_viewProj"), lightViewProj_);
    for (const Item& item : items_) {
        if (!item.castsShadow || item.color.a < 0.5f) continue;
        // The coarse mesh is enough for a silhouette in the shadow map and saves vertices.
        const MeshBuffers& m = coarse_[static_cast<size_t>(item.mesh)];
        Set(model, item.model);
        glBindVertexArray(m.vao);
        glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
        ++drawCalls_;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Fills what the opaque meshes left open with a gradient from top to horizon. DrawView skips the
// colour clear when a sky is wanted, and relies on this pass to cover those pixels.
void SceneRenderer::DrawSky(Color top) {
    const engine::RenderSettingsState& s = engine::RenderWorld::Current().settings();
    const Vector3 t = Rgb(top);
    // With fog on, the horizon takes the fog's colour, so distant fogged meshes fade into it.
    // Otherwise it is the top colour moved 45% towards white: a channel of 0.2 becomes 0.56.
    const Vector3 horizon = s.fog ? Rgb(s.fogColor) : glm::mix(t, Vector3(1), 0.45f);
    // At the far plane, after the opaque meshes: only the pixels nothing covers are shaded.
    glEnable(GL_DEPTH_TEST);
    // The cleared depth is the far plane itself, so an equal depth has to pass. Depth writes are
    // off since the sky should hide nothing drawn after it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    sky_.Use();
    Set(sky_.Uniform("u_top"), t);
    Set(sky_.Uniform("u_horizon"), horizon);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    glDepthMask(GL_TRUE);
}

// Draws one camera's picture into the framebuffer, viewport and scissor area already set by the
// caller. The order is opaque meshes, sky, particles, then see-through meshes; the height serves
// only to judge sizes in pixels.
void SceneRenderer::DrawView(const View& view, int width, int height, bool clearColor,
                             bool clearDepth, Color clear, bool sky) {
    (void)width;
    const engine::RenderSettingsState& settings = engine::RenderWorld::Current().settings();
    if (clearColor && !sky) {
        // The colour is multiplied by its alpha to match the blending below, which adds source
        // colours unscaled.
        glClearColor(clear.r * clear.a, clear.g * clear.a, clear.b * clear.a, clear.a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Clearing the colour, or drawing a sky in its place, also clears the depth. glClear obeys the
    // depth mask, so writes must be on first.
    if (clearDepth || clearColor) {
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    const Matrix4 viewProj = view.projection * view.view;
    // Point lights: the first four.
    float pointPos[16] = {};
    float pointColor[12] = {};
    int points = 0;
    for (const engine::Light* l : engine::RenderWorld::Current().lights()) {
        // A fifth point light is skipped, because the arrays and the uniform uploads hold four.
        if (l->type() != engine::LightType::Point || points == 4) continue;
        const Vector3 p = l->transform().position();
        const Vector3 c = Rgb(l->color()) * l->intensity();
        pointPos[points * 4 + 0] = p.x;
        pointPos[points * 4 + 1] = p.y;
        pointPos[points * 4 + 2] = p.z;
        pointPos[points * 4 + 3] = l->range();
        pointColor[points * 3 + 0] = c.x;
        pointColor[points * 3 + 1] = c.y;
        pointColor[points * 3 + 2] = c.z;
        ++points;
    }
    // These bits must be laid out as LitFor reads them. A view without fog, shadows or point
    // lights gets the plainest and cheapest variant.
    int features = (shadowsOn_ ? kLitShadows : 0) | (points > 0 ? kLitPoints : 0);
    if (settings.fog) features |= (static_cast<int>(settings.fogMode) + 1) << kLitFogShift;
    const LitProgram* litProgram = LitFor(features);
    if (!litProgram) return;
    const GlProgram& lit = litProgram->program;
    const LitUniforms& u = litProgram->uniforms;
    lit.Use();
    Set(u.viewProj, viewProj);
    Set(u.lightViewProj, lightViewProj_);
    Set(u.cameraPos, view.position);
    Set(u.lightDir, lightDir_);
    Set(u.lightColor, lightColor_);
    const Vector3 ambient = Rgb(settings.ambientLight);
    // The small constants are added to the scene's ambient light, so even with an ambient of black
    // the sides turned from the light keep some colour; the sky part is bluer and stronger than
    // the ground part.
    Set(u.skyAmbient, ambient * 1.1f + Vector3(0.06f, 0.07f, 0.09f));
    Set(u.groundAmbient, ambient * 0.6f + Vector3(0.04f, 0.03f, 0.02f));
    glUniform1i(u.shadowMap, 1);
    glUniform2f(u.shadowTexel, 1.0f / static_cast<float>(shadowSize_),
                1.0f / static_cast<float>(shadowSize_));
    // The shadow map stays on unit 1, as u.shadowMap says. Unit 0 is made active again, so later
    // texture binds do not replace it.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glActiveTexture(GL_TEXTURE0);
    Set(u.fogColor, Rgb(settings.fogColor));
    glUniform3f(u.fogParams, settings.fogStartDistance, settings.fogEndDistance,
                settings.fogDensity);
    glUniform1i(u.pointCount, points);
    glUniform4fv(u.pointPos, 4, pointPos);
    glUniform3fv(u.pointColor, 4, pointColor);

    // Pixels per world unit at distance 1 (perspective) or anywhere (orthographic).
    const bool ortho = std::abs(view.projection[3][3] - 1) < 1e-4f;
    // A 60 degree perspective has about 1.73 in [1][1], so at a height of 720 one unit at distance
    // 1 covers about 623 pixels.
    const float pixelsPerUnit = view.projection[1][1] * static_cast<float>(height) * 0.5f;
    bool cull = true;  // back faces of closed meshes are never seen through the front
    auto draw = [&](const Item& item) {
        // In an orthographic view size does not depend on distance, so 1 stands in. The lower
        // limit below avoids dividing by zero when the camera sits on the item's origin.
        float distance = ortho ? 1.0f : glm::length(Vector3(item.model[3]) - view.position);
        distance = std::max(distance, 1e-3f);
        // With those 623 pixels and a scale of 1, the coarse mesh takes over beyond a distance of
        // about 35.
        const bool small = item.radius * pixelsPerUnit / distance < 18.0f;  // under ~36 px across
        const MeshBuffers& m = (small ? coarse_ : meshes_)[static_cast<size_t>(item.mesh)];
        Set(u.model, item.model);
        const glm::mat3 linear(item.model);
        if (item.closed && cull) {
            glEnable(GL_CULL_FACE);
            // A mirroring transform turns the winding round.
            glFrontFace(glm::determinant(linear) < 0 ? GL_CW : GL_CCW);
        } else {
            glDisable(GL_CULL_FACE);
        }
        // The inverse transpose keeps normals perpendicular to the surface when a model is scaled
        // unevenly.
        const glm::mat3 normal = glm::inverseTranspose(linear);
        glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
        glUniform4f(u.color, item.color.r, item.color.g, item.color.b, item.color.a);
        Set(u.emission, item.emission);
        glUniform1f(u.flash, item.flash);
        glBindVertexArray(m.vao);
        glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
        ++drawCalls_;
    };
    auto visible = [&](const Item& item) {
        // The layer is checked before the shift, since shifting a 32-bit mask by a negative amount
        // or by 32 and more is undefined.
        return item.layer >= 0 && item.layer < 32 && ((view.cullingMask >> item.layer) & 1u) != 0;
    };
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Opaque meshes front to back, so the depth test rejects what they hide before it is
    // shaded (a software rasteriser pays for every shaded pixel), with ground planes last
    // since what stands on them hides part of them; then the sky behind everything, then
    // particles and see-through meshes back to front.
    opaque_.clear();
    blended_.clear();
    constexpr int plane = static_cast<int>(engine::PrimitiveType::Plane);
    for (Item& item : items_) {
        if (!visible(item)) continue;
        // The depth depends on this view's position, so it is computed again for each camera. It
        // is measured to the item's origin, not to its surface.
        item.depth = glm::length(Vector3(item.model[3]) - view.position);
        (item.color.a < 0.999f ? blended_ : opaque_).push_back(&item);
    }
    std::sort(opaque_.begin(), opaque_.end(), [](const Item* a, const Item* b) {
        const bool pa = a->mesh == plane, pb = b->mesh == plane;
        // When one of the two is a plane, the other comes first; otherwise the nearer one does.
        // Returning false for equal items keeps this a valid order for std::sort.
        return pa != pb ? pb : a->depth < b->depth;
    });
    for (const Item* item : opaque_)
        draw(*item);
    // The sky and the particles are flat and must not be culled by whatever the last mesh left
    // enabled.
    glDisable(GL_CULL_FACE);
    if (sky) DrawSky(settings.skyboxColor);
    DrawParticles(view);
    // The sky and the particles switched programs. The lit program has kept its uniform values, so
    // only the per-item ones are set again by draw.
    lit.Use();
    if (!blended_.empty()) {
        std::sort(blended_.begin(), blended_.end(),
                  [](const Item* a, const Item* b) { return a->depth > b->depth; });
        glEnable(GL_BLEND);
        // Source colours are added as they are, so they need to be already multiplied by alpha.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended meshes are still tested against the opaque depth, but they do not write it, so
        // one of them cannot cut away another behind it.
        glDepthMask(GL_FALSE);
        cull = false;  // a see-through mesh shows its far side
        for (const Item* item : blended_)
            draw(*item);
        glDepthMask(GL_TRUE);
    }
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

// Builds camera-facing squares for the visible particle systems in one vertex list and draws them
// with a single call. It runs after the opaque meshes, whose depth hides particles behind them,
// and the particles are not sorted among themselves.
void SceneRenderer::DrawParticles(const View& view) {
    particleVertices_.clear();
    // The first two columns of the inverse view are the camera's right and up axes in the world,
    // along which the shader can spread the corners.
    const Matrix4 inv = glm::inverse(view.view);
    const Vector3 right = glm::normalize(Vector3(inv[0]));
    const Vector3 up = glm::normalize(Vector3(inv[1]));
    static const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const engine::ParticleSystem* system : engine::RenderWorld::Current().particleSystems()) {
        const int layer = system->gameObject().layer();
        if (layer < 0 || layer >= 32 || ((view.cullingMask >> layer) & 1u) == 0) continue;
        for (const engine::Particle& p : system->particles()) {
            const float age = std::clamp(p.normalizedAge(), 0.0f, 1.0f);
            // Opacity starts at 30%, reaches its peak near 6% of the life and then falls: about
            // 75% at half the life and 0 at its end. The size shrinks to 65% meanwhile.
            const float fade = (1 - age * age) * std::min(1.0f, age * 12 + 0.3f);
            const float size = p.size * (1 - 0.35f * age);
            for (const auto& c : corners) {
                particleVertices_.insert(particleVertices_.end(),
                                         {p.position.x, p.position.y, p.position.z, c[0], c[1],
                                          size, p.color.r, p.color.g, p.color.b, p.color.a * fade});
            }
        }
    }
    if (particleVertices_.empty()) return;
    particle_.Use();
    Set(particle_.Uniform("u_viewProj"), view.projection * view.view);
    Set(particle_.Uniform("u_right"), right);
    Set(particle_.Uniform("u_up"), up);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // The whole buffer is given new storage each time, so the driver need not wait for a draw
    // still using the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(float)),
                 particleVertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVertices_.size() / 10));
    ++drawCalls_;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws one frame into the given rectangle of the window, and into render textures on the way. It
// leaves the screen's framebuffer, viewport and scissor set, with the depth test off in its usual
// end state.
void SceneRenderer::Render(const Viewport& screen) {
    drawCalls_ = 0;
    engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
    engine::RenderWorld* world = runtime ? runtime->FindSystem<engine::RenderWorld>() : nullptr;
    auto toScreen = [&] {
        // The scissor test matters besides the viewport: glClear ignores the viewport and would
        // otherwise paint the bars round the picture as well.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(screen.x, screen.y, screen.width, screen.height);
        glScissor(screen.x, screen.y, screen.width, screen.height);
        glEnable(GL_SCISSOR_TEST);
    };
    const Color defaultSky =
        world ? world->settings().skyboxColor : engine::RenderSettingsState{}.skyboxColor;
    if (!world || (world->cameras().empty() && world->renderRequests().empty())) {
        toScreen();
        glClearColor(defaultSky.r, defaultSky.g, defaultSky.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    Gather(*world);
    // One shadow map serves every view of the frame, because it depends on the casters and the
    // light and not on a camera.
    if (shadowsOn_) RenderShadowMap();

    auto drawCamera = [&](const engine::Camera& camera, const Matrix4& viewM, const Matrix4& projM,
                          const std::shared_ptr<engine::RenderTexture>& target) {
        View view;
        view.view = viewM;
        view.projection = projM;
        // The last column of the inverse view matrix is the camera's position in the world.
        view.position = Vector3(glm::inverse(viewM)[3]);
        view.camera = &camera;
        view.cullingMask = camera.cullingMask();
        int w = screen.width, h = screen.height;
        if (target) {
            // TargetFor unbinds the framebuffer after it creates or resizes a target, so it is
            // called before the bind. The size is read back from it because it may have been
            // raised to 1.
            Target& t = TargetFor(target->id(), target->width(), target->height());
            glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
            glDisable(GL_SCISSOR_TEST);
            w = t.width;
            h = t.height;
            glViewport(0, 0, w, h);
        } else {
            toScreen();
        }
        const engine::CameraClearFlags flags = camera.clearFlags();
        // Solid colour and skybox both count as clearing the colour, and DrawView then clears the
        // depth too. The depth-only flag keeps the picture, so this camera draws over the ones
        // before it.
        DrawView(view, w, h,
                 flags == engine::CameraClearFlags::SolidColor ||
                     flags == engine::CameraClearFlags::Skybox,
                 flags == engine::CameraClearFlags::Depth, camera.backgroundColor(),
                 flags == engine::CameraClearFlags::Skybox);
    };

    // Explicit renders into textures, then every live camera by depth (textures first, so
    // the screen's RawImages show this frame's pictures).
    for (const engine::RenderRequest& request : world->renderRequests()) {
        // The camera is checked because a request can hold an empty one; such a request, or one
        // without a target, is skipped.
        const engine::Camera* camera = request.camera.get();
        if (camera && request.target)
            drawCamera(*camera, request.view, request.projection, request.target);
    }
    const std::vector<engine::Camera*> cameras = world->camerasByDepth();
    for (const engine::Camera* camera : cameras) {
        if (camera->targetTexture())
            drawCamera(*camera, camera->viewMatrix(), camera->projectionMatrix(),
                       camera->targetTexture());
    }
    bool screenDrawn = false;
    for (const engine::Camera* camera : cameras) {
        if (camera->targetTexture()) continue;
        // If the first screen camera does not clear the colour, the last frame's picture would
        // show through, so the background is filled here. Later cameras are meant to draw over
        // what is there.
        if (!screenDrawn && camera->clearFlags() != engine::CameraClearFlags::Skybox &&
            camera->clearFlags() != engine::CameraClearFlags::SolidColor) {
            toScreen();
            glClearColor(defaultSky.r, defaultSky.g, defaultSky.b, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        drawCamera(*camera, camera->viewMatrix(), camera->projectionMatrix(), nullptr);
        screenDrawn = true;
    }
    // Cameras or requests may exist that all draw into textures; the screen still gets a plain
    // background.
    if (!screenDrawn) {
        toScreen();
        glClearColor(defaultSky.r, defaultSky.g, defaultSky.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // The last view may have gone to a texture, so the screen is selected again for whatever is
    // drawn on top.
    toScreen();
    glDisable(GL_DEPTH_TEST);
}

}  // namespace frontend
