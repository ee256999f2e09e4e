/*
 * Checks the built-in primitive meshes, the materials a renderer hands out, the render world's
 * lists and the render settings. The mesh tests read the data behind PrimitiveMeshData: one looks
 * at sizes, indices and normals, the other projects triangles through a camera and compares their
 * winding with the way they face. The remaining tests change objects or scenes in the fixture's
 * world and read the result back through the renderer, RenderWorld::Current() or RenderSettings.
 * Where objects are destroyed, a Step() runs before the lists are read.
 */
#include "render_fixture.h"

namespace engine {
namespace {

using testing::ExpectNear;
using testing::RenderTest;

// Read by the winding test; a primitive left out of this list is not checked for winding, and the
// size test keeps its own table.
constexpr PrimitiveType kAll[] = {
    PrimitiveType::Box,  PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder,
    PrimitiveType::Cone, PrimitiveType::Plane,  PrimitiveType::Quad};

TEST(MeshTest, PrimitivesAreWellFormedAtTheirNaturalSize) {
    struct Case {
        PrimitiveType type;
        Vector3 min, max;
        Vector3 facing;  // flat ones: where every normal points; closed ones: (0, 0, 0)
    };
    // Doubles as a marker for closed shapes: the facing of a flat shape has length 1, so it can't
    // be mistaken for the zero vector.
    const Vector3 closed{0, 0, 0};
    const Case cases[] = {
        {PrimitiveType::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, closed},
        {PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, closed},
        {PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, closed},
        {PrimitiveType::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, closed},
        {PrimitiveType::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, closed},
        {PrimitiveType::Plane, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {0, 1, 0}},
        {PrimitiveType::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        const MeshData& m = PrimitiveMeshData(c.type);
        const char* what = PrimitiveTypeName(c.type);
        ASSERT_FALSE(m.indices.empty()) << what;
        EXPECT_EQ(m.indices.size() % 3, 0u) << what;
        EXPECT_EQ(m.normals.size(), m.vertices.size()) << what;
        for (uint32_t i : m.indices)
            ASSERT_LT(i, m.vertices.size()) << what;
        for (size_t i = 0; i < m.normals.size(); ++i) {
            const Vector3& n = m.normals[i];
            ASSERT_NEAR(glm::length(n), 1, 1e-4f) << what;
            if (c.facing == closed) {
                // Outward: every primitive is convex around its origin.
                ASSERT_GT(glm::dot(n, m.vertices[i]), 0) << what << " vertex " << i;
            } else {
                ExpectNear(n, c.facing, what);
            }
        }
        ExpectNear(m.boundsMin, c.min, what, 1e-5f);
        ExpectNear(m.boundsMax, c.max, what, 1e-5f);
        // Compares addresses, not contents: a Mesh made on the spot must refer to the very object
        // PrimitiveMeshData returned.
        EXPECT_EQ(&m, &Mesh{c.type}.data()) << what << ": built once and shared";
    }
    const MeshData& box = PrimitiveMeshData(PrimitiveType::Box);
    EXPECT_EQ(box.vertices.size(), 24u);  // four per face, so each face has its own normal
    // Six faces of two triangles with three indices each: 6 * 2 * 3 = 36.
    EXPECT_EQ(box.indices.size(), 36u);
}

// The contract with the GL front end: seen through a camera, the triangles facing it are
// counter-clockwise on screen, and the others clockwise (so back-face culling removes them).
TEST_F(RenderTest, PrimitiveTrianglesFacingTheCameraAreCounterClockwiseOnScreen) {
    Camera& cam = MakeCamera("cam", {0, 0, -6});
    auto& model = Make("model");
    // Only a rotation is set, so the same matrix can carry the normals below; a non-uniform scale
    // would need the inverse transpose for them.
    model.transform().SetEulerAngles({25, 40, 10});
    const Matrix4 world = model.transform().localToWorldMatrix();
    for (PrimitiveType type : kAll) {
        const MeshData& m = PrimitiveMeshData(type);
        int front = 0, wrong = 0;
        // From in front and from above, so one-sided planes face the camera once.
        for (Vector3 eye : {Vector3(0, 0, -6), Vector3(0, 6, -1)}) {
            cam.transform().SetPosition(eye);
            cam.transform().LookAt({0, 0, 0});
            const Matrix4 vp = cam.viewProjectionMatrix();
            for (size_t t = 0; t < m.indices.size(); t += 3) {
                Vector3 p[3];
                Vector2 s[3];
                Vector3 normals{0, 0, 0};
                for (int k = 0; k < 3; ++k) {
                    const uint32_t i = m.indices[t + static_cast<size_t>(k)];
                    p[k] = Vector3(world * Vector4(m.vertices[i], 1));
                    const Vector4 clip = vp * Vector4(p[k], 1);
                    // The perspective divide gives screen positions with y pointing up, which the
                    // sign of the area below relies on.
                    s[k] = Vector2(clip) / clip.w;
                    // With w = 0 the matrix's translation has no effect on a normal. The sum isn't
                    // normalized, since only the side it points to is used.
                    normals += Vector3(world * Vector4(m.normals[i], 0));
                }
                // The face's own normal, on the side its vertex normals give as outside.
                Vector3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
                // Without this flip a triangle wound backwards would also give a backwards normal;
                // both signs would change together and the mistake would go uncounted.
                if (glm::dot(n, normals) < 0) n = -n;
                const float facing = glm::dot(glm::normalize(n), glm::normalize(eye - p[0]));
                // Twice the signed area, positive for counter-clockwise corners: (0,0), (1,0),
                // (0,1) give 1 * 1 - 0 * 0 = 1, and swapping the last two gives -1.
                const float area =
                    (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
                // The projected area is then close to zero and rounding could decide its sign, so
                // these triangles are left out of both counts.
                if (std::fabs(facing) < 1e-3f) continue;  // edge-on
                if (facing > 0) ++front;
                if ((area > 0) != (facing > 0)) ++wrong;
            }
        }
        // Guards against an empty pass: if no triangle counted as facing the camera, zero wrong
        // ones would prove little.
        EXPECT_GT(front, 0) << PrimitiveTypeName(type);
        EXPECT_EQ(wrong, 0) << PrimitiveTypeName(type) << ": triangles wound the wrong way";
    }
}

TEST_F(RenderTest, MaterialInstancesAreClonedOnFirstAccessOnly) {
    auto shared = Material::Create({1, 0, 0, 1}, "Fur");
    auto& a = Make("a").AddComponent<MeshRenderer>(Mesh{PrimitiveType::Sphere}, shared);
    auto& b = Make("b").AddComponent<SkinnedMeshRenderer>(Mesh{PrimitiveType::Capsule}, shared);
    EXPECT_EQ(a.sharedMaterial(), b.sharedMaterial());

    // The first material() call makes the copy. Holding it here also keeps it alive once the
    // renderer lets go of it, so a later copy can't land at the same address and upset the
    // inequality further down.
    const std::shared_ptr<Material> own = a.material();
    EXPECT_NE(own, shared);
    EXPECT_TRUE(own->isInstance());
    EXPECT_EQ(own->name(), "Fur (Instance)");
    EXPECT_EQ(own->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(a.material(), own) << "cloned once";
    EXPECT_EQ(a.sharedMaterial(), own) << "the renderer now uses its copy";

    own->SetColor({0, 1, 0, 1});
    EXPECT_EQ(shared->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(b.sharedMaterial()->color(), (Color{1, 0, 0, 1}));

    a.SetSharedMaterial(shared);
    EXPECT_FALSE(a.hasMaterialInstance());
    EXPECT_NE(a.material(), own) << "a fresh copy after a new shared material";

    // A renderer without a material gets a white copy of its own.
    auto& bare = Make("bare").AddComponent<MeshRenderer>();
    // Has to be read before material() is called, as that call gives the renderer a material.
    EXPECT_EQ(bare.sharedMaterial(), nullptr);
    EXPECT_EQ(bare.material()->color(), Color::White());
    b.BakeMesh();
    EXPECT_EQ(b.sharedMesh().type, PrimitiveType::Capsule);
}

// Renderers leave the list out of order, many at once (a scene torn down), and come back:
// the list keeps the order in which the live ones became live.
TEST_F(RenderTest, RenderWorldKeepsLiveOrderThroughRemovals) {
    std::vector<MeshRenderer*> all;
    for (int i = 0; i < 200; ++i)
        all.push_back(&Make("r" + std::to_string(i)).AddComponent<MeshRenderer>());
    RenderWorld& world = RenderWorld::Current();
    // Lists the live renderers in creation order, which equals live order only until one is
    // enabled again; from then on the test spells the order out in stayed.
    auto expectLive = [&](const char* when) {
        std::vector<Renderer*> want;
        for (MeshRenderer* r : all) {
            if (r->isActiveAndEnabled()) want.push_back(r);
        }
        EXPECT_EQ(world.renderers(), want) << when;
    };
    all[5]->SetEnabled(false);
    all[0]->SetEnabled(false);
    expectLive("two holes, read at once");
    // Starts with all[0], which is already disabled, so this also covers disabling a renderer
    // twice.
    for (size_t i = 0; i < all.size(); i += 3)
        all[i]->SetEnabled(false);
    // The comparison comes before the decrement, so i runs from 199 down to 100 inside the loop.
    for (size_t i = all.size(); i-- > 100;)
        all[i]->SetEnabled(false);
    expectLive("most gone, closed up while removing");
    all[0]->SetEnabled(true);
    all[150]->SetEnabled(true);
    // Back in the order they came back, after those that stayed.
    std::vector<Renderer*> stayed;
    // Of the first 100, 34 are multiples of three and all[5] is gone too, so 65 stayed; the two
    // that came back make 67.
    for (size_t i = 0; i < 100; ++i) {
        if (i % 3 != 0 && i != 5) stayed.push_back(all[i]);
    }
    stayed.push_back(all[0]);
    stayed.push_back(all[150]);
    EXPECT_EQ(world.renderers(), stayed);
    all[0]->SetEnabled(false);  // a renderer removed again after coming back
    // The second entry from the end is all[0]; all[150] stays last.
    stayed.erase(stayed.end() - 2);
    EXPECT_EQ(world.renderers(), stayed);
}

TEST_F(RenderTest, RenderWorldListsLiveComponentsOnly) {
    auto& parent = Make("parent");
    auto& r = Make("r", &parent.transform()).AddComponent<MeshRenderer>();
    auto& light = Make("sun").AddComponent<Light>(LightType::Directional);
    light.transform().SetEulerAngles({90, 0, 0});
    ExpectNear(light.direction(), {0, -1, 0}, "shines down");
    RenderWorld& world = RenderWorld::Current();
    EXPECT_EQ(world.renderers(), std::vector<Renderer*>{&r});
    EXPECT_EQ(world.lights(), std::vector<Light*>{&light});

    r.SetEnabled(false);
    EXPECT_TRUE(world.renderers().empty());
    r.SetEnabled(true);
    // The renderer itself stays enabled here, so the inactive parent alone has to take it off the
    // list.
    parent.SetActive(false);
    EXPECT_TRUE(world.renderers().empty());
    parent.SetActive(true);
    EXPECT_EQ(world.renderers().size(), 1u);
    Destroy(parent);
    Destroy(light.gameObject());
    Step();
    EXPECT_TRUE(world.renderers().empty());
    EXPECT_TRUE(world.lights().empty());

    // Both cameras stand at the same point, so the names say nothing about distance: depth -1
    // comes before 5, although that camera was made second.
    MakeCamera("far", {0, 0, 0}).SetDepth(5);
    MakeCamera("near", {0, 0, 0}).SetDepth(-1);
    const auto ordered = world.camerasByDepth();
    ASSERT_EQ(ordered.size(), 2u);
    EXPECT_EQ(ordered[0]->name(), "near");
}

TEST_F(RenderTest, RenderSettingsGoBackToDefaultsWhenASceneIsUnloaded) {
    runtime().AddScene(0, "foggy", [] {
        RenderSettings::SetFog(true);
        RenderSettings::SetFogColor({0.1f, 0.2f, 0.3f, 1});
        RenderSettings::SetFogMode(FogMode::Linear);
    });
    // Sets nothing, so the defaults seen after the second load can't have been written by this
    // scene.
    runtime().AddScene(1, "clear", [] {});
    runtime().LoadSceneNow(0);
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::fogColor(), (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(RenderSettings::fogMode(), FogMode::Linear);
    runtime().LoadSceneNow(1);
    EXPECT_FALSE(RenderSettings::fog());
    // Compared with a default-built state, so the expectation follows the default if that changes.
    EXPECT_EQ(RenderSettings::fogMode(), RenderSettingsState{}.fogMode);
}

}  // namespace
}  // namespace engine
