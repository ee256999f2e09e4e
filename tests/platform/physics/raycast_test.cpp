/*
 * Casts rays at boxes and spheres in a TestWorld and checks which collider is hit first, and at
 * what distance, point and normal. The tests place objects along a ray, some of them meant to be
 * passed over, and call Physics::Raycast directly with no Step in between. Queries therefore have
 * to see colliders, transforms and destroyed objects as they are at the moment of the call.
 */
#include <string>

#include "platform/physics/physics.h"
#include "support/test_world.h"

namespace engine {
namespace {

using testing::TestWorld;

class RaycastTest : public TestWorld {
  protected:
    // The collider keeps its default size, and the expected distances count on a half size of 0.5:
    // a box at z = 5 is hit at 4.5.
    GameObject& Box(const std::string& name, Vector3 at, int layer) {
        auto& go = Make(name);
        go.transform().SetPosition(at);
        go.SetLayer(layer);
        go.AddComponent<BoxCollider>();
        return go;
    }
};

TEST_F(RaycastTest, NearestHitAmongTheLayersInTheMask) {
    Box("far", {0, 0, 10}, 8);
    Box("near", {0, 0, 5}, 0);
    auto& zone = Make("zone");
    zone.transform().SetPosition({0, 0, 3});
    zone.SetLayer(9);
    zone.AddComponent<SphereCollider>(0.5f).SetIsTrigger(true);
    // Its centre is the closest to the origin, but it spans x from 2.5 to 3.5 and the ray stays at
    // x = 0.
    Box("aside", {3, 0, 1}, 0);

    // With a length of 2 left in place, the box at 4.5 would be reported at 2.25.
    const Ray ray({0, 0, 0}, {0, 0, 2});  // normalised by the ray
    struct Case {
        const char* name;
        // The limit is inclusive: a reach of 4.5 still hits the face at 4.5, while 4 falls short.
        float maxDistance;
        int32_t mask;
        QueryTriggerInteraction triggers;
        const char* want;  // null: no hit
        float distance;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const auto hitTriggers = QueryTriggerInteraction::Collide;
    const auto noTriggers = QueryTriggerInteraction::Ignore;
    const Case cases[] = {
        {"everything: the trigger in front", inf, LayerMask::Everything, hitTriggers, "zone", 2.5f},
        {"triggers ignored", inf, LayerMask::Everything, noTriggers, "near", 4.5f},
        {"layer 8 only", inf, LayerMask::GetMask({8}), hitTriggers, "far", 9.5f},
        {"layers 0 and 8", inf, LayerMask::GetMask({0, 8}), hitTriggers, "near", 4.5f},
        {"out of reach", 4, LayerMask::GetMask({0, 8}), hitTriggers, nullptr, 0},
        {"reach just enough", 4.5f, LayerMask::GetMask({0}), hitTriggers, "near", 4.5f},
        {"no layers", inf, LayerMask::Nothing, hitTriggers, nullptr, 0},
        {"a layer with nothing on it", inf, LayerMask::GetMask({3, 40}), hitTriggers, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const bool got = Physics::Raycast(ray, c.maxDistance, c.mask, &hit, c.triggers);
        // Stops the test on a mismatch, so the checks below never read a hit that was not filled
        // in.
        ASSERT_EQ(got, c.want != nullptr);
        if (!got) continue;
        ASSERT_TRUE(hit.collider);
        EXPECT_EQ(hit.collider->name(), c.want);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        // The ray runs from the origin along +z, so the z of the hit point equals the distance.
        EXPECT_NEAR(hit.point.z, c.distance, 1e-4f);
        EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
    }
    EXPECT_TRUE(Physics::Raycast(ray));  // defaults: any distance, every layer, no hit out
}

TEST_F(RaycastTest, OnlyEnabledCollidersOnActiveObjectsOutsideTheOrigin) {
    // This box and the disabled one stand in front of "hit", so either would be returned if it
    // counted.
    auto& inactive = Box("inactive", {0, 0, 2}, 0);
    inactive.SetActive(false);
    auto& disabled = Box("disabled", {0, 0, 4}, 0);
    disabled.GetComponent<Collider>()->SetEnabled(false);
    Box("around", {0, 0, 0}, 0);  // the ray starts inside it
    Box("hit", {0, 0, 6}, 0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100, LayerMask::Everything, &hit));
    EXPECT_EQ(hit.collider->name(), "hit");
    // Gone once destroyed, even before the end of the frame.
    Destroy(hit.collider->gameObject());
    // The box around the origin is still there, so this also shows that starting inside a collider
    // gives no hit.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1})));
}

TEST_F(RaycastTest, TurnedAndScaledShapesGiveTheirSurfacePointAndNormal) {
    // A box turned 45 degrees about y shows an edge to a ray along +x; hit from above, its top
    // face. A sphere scaled by 2 has twice the radius.
    auto& box = Box("box", {0, 0, 0}, 0);
    box.transform().SetEulerAngles({0, 45, 0});
    RaycastHit hit;
    // The ray runs at z = 0.2 because at z = 0 it would meet the edge itself, where two faces
    // share the point and the normal is ambiguous.
    ASSERT_TRUE(Physics::Raycast(Ray({-5, 0, 0.2f}, {1, 0, 0}), 100, LayerMask::Everything, &hit));
    const float s = std::sqrt(0.5f);
    EXPECT_NEAR(hit.normal.x, -s, 1e-4f);
    // Only the size is checked, which leaves open which of the two slanted faces was met.
    EXPECT_NEAR(std::fabs(hit.normal.z), s, 1e-4f);
    // On the face: its distance from the centre along the normal is the half size.
    EXPECT_NEAR(glm::dot(hit.point, hit.normal), 0.5f, 1e-4f);
    ASSERT_TRUE(
        Physics::Raycast(Ray({0.1f, 5, 0.1f}, {0, -1, 0}), 100, LayerMask::Everything, &hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);

    auto& ball = Make("ball");
    // Far along z, since the turned box is still in this world.
    ball.transform().SetPosition({0, 0, 20});
    // Only x is scaled, yet the radius grows in every direction: 0.5 * 2 = 1, so a ray from y = 5
    // travels 4.
    ball.transform().SetLocalScale({2, 1, 1});
    ball.AddComponent<SphereCollider>(0.5f);
    ASSERT_TRUE(Physics::Raycast(Ray({0, 5, 20}, {0, -1, 0}), 100, LayerMask::Everything, &hit));
    EXPECT_NEAR(hit.distance, 4, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
}

}  // namespace
}  // namespace engine
