/*
 * Checks how PositionConstraint and ParentConstraint move an object towards weighted sources. Each
 * test builds objects in a TestWorld, gives one of them a constraint with sources, weights and
 * offsets, switches it on and calls Step to run frames before comparing the pose. The table tests
 * run all their cases in one world, so each case destroys its objects and steps once more before
 * the next begins.
 */
#include <string>
#include <vector>

#include "platform/physics/physics.h"
#include "support/test_world.h"

namespace engine {
namespace {

using testing::TestWorld;

// The tolerance is absolute and applies to each axis, and a miss on one axis does not keep the
// others from being checked.
void ExpectNear(Vector3 got, Vector3 want, const char* what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-4f) << what << " axis " << i;
}

using ConstraintTest = TestWorld;

// Source weights count only relative to each other: (4, 0, 0) at weight 1 and (0, 8, 0) at weight
// 3 give (4, 24, 0) / 4 = (1, 6, 0).
TEST_F(ConstraintTest, PositionConstraintBlendsSourcesByWeight) {
    struct Source {
        Vector3 at;
        float weight;
        bool destroyed = false;
    };
    struct Case {
        const char* name;
        std::vector<Source> sources;
        // The constraint's overall weight, which blends from the object's own position to the
        // source average: 0.5 on the way from the origin to (4, 2, 0) gives (2, 1, 0).
        float weight;
        bool active;
        Vector3 offset;
        Vector3 want;  // the object starts at the origin
    };
    const Case cases[] = {
        {"one source", {{{4, 2, 0}, 1}}, 1, true, {0, 0, 0}, {4, 2, 0}},
        {"source weight alone does not scale", {{{4, 2, 0}, 0.25f}}, 1, true, {0, 0, 0}, {4, 2, 0}},
        {"weighted average", {{{4, 0, 0}, 1}, {{0, 8, 0}, 3}}, 1, true, {0, 0, 0}, {1, 6, 0}},
        {"overall weight from own position", {{{4, 2, 0}, 1}}, 0.5f, true, {0, 0, 0}, {2, 1, 0}},
        {"overall weight zero", {{{4, 2, 0}, 1}}, 0, true, {0, 0, 0}, {0, 0, 0}},
        {"offset added", {{{4, 2, 0}, 1}}, 1, true, {0, 1, -1}, {4, 3, -1}},
        {"zero-weight source skipped",
         {{{4, 0, 0}, 1}, {{0, 8, 0}, 0}},
         1,
         true,
         {0, 0, 0},
         {4, 0, 0}},
        {"destroyed source skipped",
         {{{4, 0, 0}, 1}, {{0, 8, 0}, 1, true}},
         1,
         true,
         {0, 0, 0},
         {4, 0, 0}},
        {"no live source", {{{4, 0, 0}, 1, true}}, 1, true, {0, 0, 0}, {0, 0, 0}},
        {"inactive", {{{4, 2, 0}, 1}}, 1, false, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& follower = Make("follower");
        auto& constraint = follower.AddComponent<PositionConstraint>();
        // Holds only objects still alive at the end of the case, so that none is destroyed twice.
        std::vector<GameObject*> made{&follower};
        for (const Source& s : c.sources) {
            auto& src = Make("source");
            src.transform().SetPosition(s.at);
            // Added before it may be destroyed, so the constraint is left holding a reference to
            // an object that goes away.
            constraint.AddSource({Ref<Transform>(src.transform()), s.weight});
            if (s.destroyed) {
                Destroy(src);
            } else {
                made.push_back(&src);
            }
        }
        constraint.SetWeight(c.weight);
        constraint.SetTranslationOffset(c.offset);
        constraint.SetConstraintActive(c.active);
        Step();  // the destroyed sources go at the end of this frame
        // The first frame may already have moved the follower. Without this reset, weight 0.5
        // would blend again from (2, 1, 0) and end at (3, 1.5, 0).
        follower.transform().SetPosition({0, 0, 0});
        Step();
        ExpectNear(follower.transform().position(), c.want, "position");
        for (GameObject* go : made)
            Destroy(*go);
        // Lets the destroyed objects go before the next case makes its own.
        Step();
    }
}

// Moves its object along z every frame, as a tween would.
class Drifter : public Component {
  protected:
    // A fixed step per frame, independent of frame time, so ten frames give exactly 10 units.
    void Update() override { transform().Translate({0, 0, 1}); }
};

TEST_F(ConstraintTest, OnlyConstrainedAxesAreWrittenAndBodiesMoveFirst) {
    auto& target = Make("target");
    // Each coordinate differs from where the follower would end up on its own, so a write to a
    // free axis shows: z must reach 10 by drifting, not 9.
    target.transform().SetPosition({5, 7, 9});
    auto& follower = Make("follower");
    follower.transform().SetPosition({0, 10, 0});
    follower.AddComponent<Drifter>();
    follower.AddComponent<Rigidbody>();  // falls in y meanwhile
    auto& constraint = follower.AddComponent<PositionConstraint>();
    constraint.AddSource({Ref<Transform>(target.transform()), 1});
    constraint.SetTranslationAxis(Axis::X);
    constraint.SetConstraintActive(true);
    Step(10);
    const Vector3 p = follower.transform().position();
    EXPECT_FLOAT_EQ(p.x, 5);
    EXPECT_NEAR(p.z, 10, 1e-4f) << "free axis left to the component";
    EXPECT_LT(p.y, 9.9f) << "free axis left to the body";

    // With the body constrained in y too, the constraint has the last word.
    constraint.SetTranslationAxis(Axis::X | Axis::Y);
    // The body falls in this frame too, so y can equal the target's 7 only if the constraint
    // writes after it.
    Step();
    EXPECT_FLOAT_EQ(follower.transform().position().y, 7);
}

TEST_F(ConstraintTest, ParentConstraintFollowsLikeAChildWithOffsets) {
    auto& rig = Make("rig");
    rig.transform().SetPosition({10, 0, 0});
    rig.transform().SetEulerAngles({0, 90, 0});
    auto& item = Make("item");
    auto& constraint = item.AddComponent<ParentConstraint>();
    // Offsets belong to a source, so the index returned here selects which one to set.
    const int32_t index = constraint.AddSource({Ref<Transform>(rig.transform()), 1});
    // Applied in the rig's space: the turn of 90 degrees about y takes (0, 1, 2) to (2, 1, 0), and
    // adding the rig's position gives (12, 1, 0).
    constraint.SetTranslationOffset(index, {0, 1, 2});
    constraint.SetRotationOffset(index, {0, 0, 30});
    constraint.SetConstraintActive(true);
    Step();
    // Local +z of the rig is world +x.
    ExpectNear(item.transform().position(), {12, 1, 0}, "position");
    // The order matters: the offset is multiplied on the right, so it turns about the rig's own
    // axes.
    const Quaternion want = rig.transform().rotation() * math::Euler({0, 0, 30});
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::fabs(glm::dot(item.transform().rotation(), want)), 1, 1e-5f);
    // It keeps following.
    rig.transform().SetPosition({0, 0, 0});
    Step();
    ExpectNear(item.transform().position(), {2, 1, 0}, "followed");
}

// Weights 1 and 3 put the item three quarters of the way to b: x = 4 * 3 / 4 = 3 and yaw = 90 * 3
// / 4 = 67.5.
TEST_F(ConstraintTest, ParentConstraintBlendsSourcesAndOverallWeight) {
    struct Case {
        const char* name;
        float weightA, weightB, overall;
        Vector3 wantPosition;
        float wantYaw;
    };
    // Source a at x = 0 facing yaw 0, source b at x = 4 facing yaw 90; the item starts at
    // (0, 0, 8) facing yaw 0.
    const Case cases[] = {
        {"only a", 1, 0, 1, {0, 0, 0}, 0},
        {"equal sources", 1, 1, 1, {2, 0, 0}, 45},
        {"b weighs three times a", 1, 3, 1, {3, 0, 0}, 67.5f},
        {"half overall weight", 0, 1, 0.5f, {2, 0, 4}, 45},
        {"no weight", 1, 1, 0, {0, 0, 8}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& a = Make("a");
        auto& b = Make("b");
        b.transform().SetPosition({4, 0, 0});
        b.transform().SetEulerAngles({0, 90, 0});
        auto& item = Make("item");
        // Off the line between a and b, so that z shows how much of the item's own position
        // remains: half the overall weight leaves 4 of 8.
        item.transform().SetPosition({0, 0, 8});
        auto& constraint = item.AddComponent<ParentConstraint>();
        constraint.SetSources({{Ref<Transform>(a.transform()), c.weightA},
                               {Ref<Transform>(b.transform()), c.weightB}});
        constraint.SetWeight(c.overall);
        constraint.SetConstraintActive(true);
        // Exactly one frame, because a partial weight blends from the current pose: a second frame
        // would take z from 4 to 2.
        Step();
        ExpectNear(item.transform().position(), c.wantPosition, "position");
        // Two sources at 0 and 90 degrees: the normalised quaternion sum lands within a
        // degree or so of the linear angle blend.
        EXPECT_NEAR(item.transform().eulerAngles().y, c.wantYaw, 1.5f);
        Destroy(a);
        Destroy(b);
        Destroy(item);
        Step();
    }
}

TEST_F(ConstraintTest, RemovingASourceKeepsTheOthersOffsets) {
    auto& a = Make("a");
    auto& b = Make("b");
    b.transform().SetPosition({0, 0, 5});
    auto& item = Make("item");
    auto& constraint = item.AddComponent<ParentConstraint>();
    constraint.AddSource({Ref<Transform>(a.transform()), 1});
    constraint.AddSource({Ref<Transform>(b.transform()), 1});
    constraint.SetTranslationOffset(0, {1, 0, 0});
    constraint.SetTranslationOffset(1, {0, 2, 0});
    // Source b moves down to index 0 and must bring its own offset along.
    constraint.RemoveSource(0);
    ASSERT_EQ(constraint.sourceCount(), 1);
    EXPECT_EQ(constraint.GetTranslationOffset(0), Vector3(0, 2, 0));
    EXPECT_EQ(constraint.GetTranslationOffset(1), Vector3(0));  // out of range reads zero
    constraint.SetConstraintActive(true);
    Step();
    // b's position (0, 0, 5) plus its offset (0, 2, 0). With the removed source's offset it would
    // be (1, 0, 5).
    ExpectNear(item.transform().position(), {0, 2, 5}, "position");
}

}  // namespace
}  // namespace engine
