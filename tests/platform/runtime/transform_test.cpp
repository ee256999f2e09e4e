/*
 * Checks the transform tree: composing world poses from parent links, reparenting, sibling order,
 * lookup by name or path, and activity inherited from ancestors. Tests build chains with Make and
 * read results back without stepping a frame, so changes must be visible at once. Approximate
 * values go through ExpectNear, while the combined world frame is compared exactly with the
 * separate getters.
 */
#include "support/test_world.h"

namespace engine {
namespace {

using testing::TestWorld;

// Compares axis by axis with an absolute tolerance, so a failure names both the check and the
// axis.
void ExpectNear(Vector3 got, Vector3 want, const char* what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-4f) << what << " axis " << i;
}

using TransformTest = TestWorld;

TEST_F(TransformTest, WorldPoseComposesParentTranslationRotationAndScale) {
    auto& parent = Make("parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});  // +z turns into +x
    parent.transform().SetLocalScale({2, 2, 2});
    auto& child = Make("child", &parent.transform());
    child.transform().SetLocalPosition({0, 0, 1});
    // Local z 1 is scaled to 2, turned into +x by the 90 degree yaw, then moved by 10, giving x =
    // 12.
    ExpectNear(child.transform().position(), {12, 0, 0}, "position");
    ExpectNear(child.transform().forward(), {1, 0, 0}, "forward");
    ExpectNear(child.transform().lossyScale(), {2, 2, 2}, "scale");
    child.transform().SetPosition({10, 4, 0});
    // Undoing the parent: (10, 4, 0) minus (10, 0, 0) is (0, 4, 0); the yaw leaves y alone, and
    // dividing by 2 gives (0, 2, 0).
    ExpectNear(child.transform().localPosition(), {0, 2, 0}, "local from world");
    ExpectNear(
        parent.transform().InverseTransformPoint(parent.transform().TransformPoint({1, 2, 3})),
        {1, 2, 3}, "round trip");
}

// Colliders read all three at once; the one-walk form must give what the three getters give,
// bit for bit (physics results must not shift), at every depth, including past its own chain
// buffer.
TEST_F(TransformTest, WorldFramesMatchTheSeparateGettersExactly) {
    for (const int depth : {1, 2, 5, 32, 33, 40}) {
        Transform* parent = nullptr;
        for (int i = 0; i < depth; ++i) {
            auto& go = Make("link", parent);
            const float f = static_cast<float>(i + 1);
            // Values differ from level to level, so skipping or swapping links changes the result.
            go.transform().SetLocalPosition({0.3f * f, -1.7f, 0.9f / f});
            go.transform().SetLocalEulerAngles({11.0f * f, 37.0f + f, -23.0f * f});
            go.transform().SetLocalScale({1.1f, 0.7f + 0.01f * f, -1.3f});  // uneven, mirrored
            parent = &go.transform();
        }
        const Vector3 local(0.25f, -2.5f, 4.0f);
        // After the loop, parent is the deepest link, so these getters walk the whole chain.
        const Quaternion rotation = parent->rotation();
        const Vector3 scale = parent->lossyScale();
        const struct {
            const char* what;
            Transform::WorldFrame got;
            Vector3 point;
            Quaternion rotation;
        } cases[] = {
            {"of a point", parent->WorldFrameOf(local), parent->TransformPoint(local), rotation},
            {"own", parent->worldFrame(), parent->position(), rotation},
            {"point and scale alone", parent->WorldPointAndScaleOf(local),
             parent->TransformPoint(local), Quaternion(1, 0, 0, 0)},
        };
        // The form without rotation is expected to report Quaternion(1, 0, 0, 0), whatever the
        // chain's real rotation is.
        for (const auto& c : cases) {
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(c.got.point[k], c.point[k])
                    << c.what << " depth " << depth << " point " << k;
                EXPECT_EQ(c.got.scale[k], scale[k])
                    << c.what << " depth " << depth << " scale " << k;
            }
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(c.got.rotation[k], c.rotation[k])
                    << c.what << " depth " << depth << " rotation " << k;
        }
    }
}

TEST_F(TransformTest, SetParentKeepsWorldPoseUnlessAskedNot) {
    auto& a = Make("a");
    a.transform().SetPosition({5, 0, 0});
    auto& b = Make("b");
    b.transform().SetPosition({1, 1, 1});
    b.transform().SetParent(&a.transform());
    ExpectNear(b.transform().position(), {1, 1, 1}, "kept world");
    // Staying at world x = 1 under a parent at x = 5 needs local x = 1 - 5 = -4.
    ExpectNear(b.transform().localPosition(), {-4, 1, 1}, "new local");
    auto& c = Make("c");
    c.transform().SetLocalPosition({1, 0, 0});
    c.transform().SetParent(&a.transform(), false);
    // With the local pose kept, world x becomes 5 + 1 = 6.
    ExpectNear(c.transform().position(), {6, 0, 0}, "kept local");
    // No cycles.
    a.transform().SetParent(&b.transform());
    // b already hangs under a, so the request would close a loop; it is ignored and a stays a
    // root.
    EXPECT_EQ(a.transform().parent(), nullptr);
}

TEST_F(TransformTest, ChildrenKeepSiblingOrderAndFindByNameOrPath) {
    auto& root = Make("root");
    auto& x = Make("x", &root.transform());
    auto& y = Make("y", &root.transform());
    auto& z = Make("z", &root.transform());
    auto& deep = Make("deep", &y.transform());
    deep.SetActive(false);
    EXPECT_EQ(root.transform().GetChild(0), &x.transform());
    // Three children have indexes 0 to 2; one past the end gives null.
    EXPECT_EQ(root.transform().GetChild(3), nullptr);
    z.transform().SetAsFirstSibling();
    EXPECT_EQ(root.transform().GetChild(0), &z.transform());
    // The order is now z, x, y, so x moves from index 0 to 1.
    EXPECT_EQ(x.transform().GetSiblingIndex(), 1);
    EXPECT_EQ(root.transform().Find("y/deep"), &deep.transform()) << "inactive ones too";
    EXPECT_EQ(root.transform().Find("deep"), nullptr) << "direct children only";
    EXPECT_EQ(root.transform().Find("y/none"), nullptr);
    EXPECT_EQ(GameObject::Find("deep"), nullptr) << "global find skips inactive";
    EXPECT_EQ(GameObject::Find("z"), &z);
}

TEST_F(TransformTest, ActiveInHierarchyFollowsAncestors) {
    auto& a = Make("a");
    auto& b = Make("b", &a.transform());
    auto& c = Make("c", &b.transform());
    b.SetActive(false);
    EXPECT_FALSE(c.activeInHierarchy());
    EXPECT_TRUE(c.activeSelf());
    // c's own flag was true all along; leaving b is enough to make it active again.
    c.transform().SetParent(&a.transform());
    EXPECT_TRUE(c.activeInHierarchy()) << "moving out from under an inactive parent";
}

TEST_F(TransformTest, EulerGettersAreInZeroTo360) {
    auto& go = Make("go");
    go.transform().SetLocalEulerAngles({-30, -90, 400});
    const Vector3 e = go.transform().localEulerAngles();
    // Angles wrap by whole turns: -30 becomes 330, -90 becomes 270 and 400 becomes 40.
    ExpectNear(e, {330, 270, 40}, "euler");
}

}  // namespace
}  // namespace engine
