// How models move in their animator's state: the state's kind from its name, and the pose
// of each kind where it matters (mid-attack, the start and end of a hit, after dying).
#include <gtest/gtest.h>

#include "frontend/sdl/model_pose.h"

namespace frontend {
namespace {

using engine::Vector3;
using engine::Vector4;

Vector3 Moved(const ModelPose& pose, Vector3 p) {
    return Vector3(pose.offset * Vector4(p, 1));
}

TEST(ModelPoseTest, StateNamesChooseTheMotion) {
    struct Case {
        const char* name;
        PoseKind kind;
    } cases[] = {{"Idle", PoseKind::Idle},        {"", PoseKind::Idle},
                 {"Run", PoseKind::Run},          {"isWalking", PoseKind::Run},
                 {"Attack", PoseKind::Attack},    {"BITE", PoseKind::Attack},
                 {"HitAttack", PoseKind::Attack}, {"Hit", PoseKind::Hit},
                 {"TakeDamage", PoseKind::Hit},   {"Death", PoseKind::Die},
                 {"DeathHit", PoseKind::Die},     {"Victory", PoseKind::Celebrate},
                 {"Jump", PoseKind::Celebrate},   {"Sleep", PoseKind::Idle},
                 {"Open", PoseKind::None},        {"Shake", PoseKind::None}};
    for (const Case& c : cases)
        EXPECT_EQ(PoseKindOf(c.name), c.kind) << c.name;
}

TEST(ModelPoseTest, EachMotionMovesTheModelItsWay) {
    const Vector3 head{0, 1, 0.5f};
    // Attack: forward (+z) halfway through, back home at the end.
    EXPECT_GT(Moved(PoseFor(PoseKind::Attack, 0.3f, 0.5f), head).z, head.z + 0.3f);
    EXPECT_NEAR(Moved(PoseFor(PoseKind::Attack, 0.6f, 1.0f), head).z, head.z, 1e-3);
    // Hit: a white flash that fades, pushed back meanwhile.
    const ModelPose hitStart = PoseFor(PoseKind::Hit, 0, 0.05f);
    const ModelPose hitEnd = PoseFor(PoseKind::Hit, 0.4f, 1.0f);
    EXPECT_GT(hitStart.flash, 0.5f);
    EXPECT_FLOAT_EQ(hitEnd.flash, 0);
    EXPECT_LT(Moved(PoseFor(PoseKind::Hit, 0.2f, 0.5f), head).z, head.z - 0.1f);
    // Run: off the ground during a stride.
    EXPECT_GT(Moved(PoseFor(PoseKind::Run, 0.1f, 0.2f), {0, 0, 0}).y, 0.05f);
    // Die: lies on its side once done (its up points sideways).
    const Vector3 up = Moved(PoseFor(PoseKind::Die, 2, 1.0f), {0, 1, 0});
    EXPECT_NEAR(up.y, 0, 1e-3);
    EXPECT_GT(std::abs(up.x), 0.85f);
    // Idle: breathing, small.
    const Vector3 top = Moved(PoseFor(PoseKind::Idle, 0.45f, 0.45f), {0, 1, 0});
    EXPECT_NE(top.y, 1.0f);
    EXPECT_NEAR(top.y, 1.0f, 0.05f);
    EXPECT_FLOAT_EQ(PoseFor(PoseKind::Idle, 1, 1).flash, 0);
    // A state of no known motion leaves the object where its scene put it.
    const ModelPose none = PoseFor(PoseKind::None, 0.7f, 0.3f);
    EXPECT_EQ(none.offset, engine::Matrix4(1));
    EXPECT_FLOAT_EQ(none.flash, 0);
}

}  // namespace
}  // namespace frontend
