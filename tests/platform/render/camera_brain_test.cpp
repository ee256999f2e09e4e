/*
 * Checks how a CameraBrain drives a real camera from the virtual cameras in the world. Tests
 * create virtual cameras, step frames and read the position and field of view that the brain wrote
 * to the camera on its own object. The choice of the live camera depends on the frame in which
 * each was activated, so where a test calls Step between creations matters.
 */
#include "render_fixture.h"

namespace engine {
namespace {

using testing::ExpectNear;
using testing::RenderTest;

class CameraBrainTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        cam = &MakeCamera("Main Camera", {0, 0, 0});
        cam->gameObject().SetTag("MainCamera");
        brain = &cam->gameObject().AddComponent<CameraBrain>();
    }

    // The camera is active as soon as its component is added; lens and priority follow, before the
    // next Step lets the brain see them. Each call therefore counts as an activation in the
    // current frame.
    VirtualCamera& MakeVirtual(const std::string& name, Vector3 position, float fov = 60,
                               int priority = 10) {
        auto& go = Make(name);
        go.transform().SetPosition(position);
        auto& v = go.AddComponent<VirtualCamera>();
        v.SetFieldOfView(fov);
        v.SetPriority(priority);
        return v;
    }

    Vector3 camPos() const { return cam->transform().position(); }

    Camera* cam = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(CameraBrainTest, WithoutVirtualCamerasTheCameraIsLeftAlone) {
    // Values unlike the defaults, so that a brain writing anything at all would be noticed.
    cam->transform().SetPosition({3, 4, 5});
    cam->SetFieldOfView(42);
    Step(3);
    ExpectNear(camPos(), {3, 4, 5}, "position");
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 42);
    EXPECT_EQ(brain->activeVirtualCamera(), nullptr);
}

TEST_F(CameraBrainTest, CutsToTheFirstThenBlendsToTheLastActivatedAndFallsBack) {
    VirtualCamera& a = MakeVirtual("a", {0, 0, -10}, 60);
    Step();
    EXPECT_EQ(brain->activeVirtualCamera(), &a);
    ExpectNear(camPos(), {0, 0, -10}, "cut to the first");
    EXPECT_FALSE(brain->isBlending());

    // A lower priority does not matter: b was activated later.
    VirtualCamera& b = MakeVirtual("b", {10, 0, -10}, 30, /*priority=*/1);
    // The switch happens in this step, and the blend still stands at its start when it ends.
    Step();
    EXPECT_EQ(brain->activeVirtualCamera(), &b);
    EXPECT_TRUE(brain->isBlending());
    Step(6);  // a fifth of the default 0.5 s: eased in, so well short of a fifth of the way
    EXPECT_GT(camPos().x, 0.5f);
    EXPECT_LT(camPos().x, 1.5f);
    Step(9);  // halfway: the ease is symmetric
    // 6 + 9 = 15 of the 30 frames of the blend. Position and lens share one progress value: x is
    // midway between 0 and 10, the field of view midway between 60 and 30.
    EXPECT_NEAR(camPos().x, 5, 1e-3f);
    EXPECT_NEAR(cam->fieldOfView(), 45, 1e-3f);
    // That makes 31 frames, one more than the blend lasts.
    Step(16);
    EXPECT_FALSE(brain->isBlending());
    ExpectNear(camPos(), {10, 0, -10}, "arrived");
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 30);

    // The live one goes: back to a, blending.
    b.gameObject().SetActive(false);
    Step();
    EXPECT_EQ(brain->activeVirtualCamera(), &a);
    EXPECT_TRUE(brain->isBlending());
    StepSeconds(0.6);
    ExpectNear(camPos(), {0, 0, -10}, "fell back");

    // Reactivated: it is the last activated again.
    b.gameObject().SetActive(true);
    // Activation order is renewed by switching the object on, not fixed at creation, so b comes
    // before a again.
    Step();
    EXPECT_EQ(brain->activeVirtualCamera(), &b);
}

TEST_F(CameraBrainTest, ABlendOfZeroCuts) {
    brain->SetDefaultBlend(0);
    MakeVirtual("a", {0, 0, -10});
    Step();
    MakeVirtual("b", {10, 0, -10}, 35);
    Step();
    ExpectNear(camPos(), {10, 0, -10}, "cut");
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 35);
    EXPECT_FALSE(brain->isBlending());
}

TEST_F(CameraBrainTest, AmongThoseActivatedInOneFrameTheHighestPriorityWins) {
    // No Step separates the three, so they count as activated together and priority decides. The
    // low one is made last and would win if order alone counted.
    MakeVirtual("high", {1, 0, 0}, 60, 20);
    MakeVirtual("high too", {2, 0, 0}, 60, 20);  // equal priority: the later one
    MakeVirtual("low", {3, 0, 0}, 60, 5);
    Step();
    // Stops the test here, as the next line dereferences the pointer.
    ASSERT_NE(brain->activeVirtualCamera(), nullptr);
    EXPECT_EQ(brain->activeVirtualCamera()->name(), "high too");
    ExpectNear(camPos(), {2, 0, 0}, "cut");
}

TEST_F(CameraBrainTest, VirtualCameraFollowsAndLooksAtItsTargets) {
    auto& target = Make("target");
    target.transform().SetPosition({5, 0, 5});
    target.transform().SetEulerAngles({0, 90, 0});  // facing +x
    VirtualCamera& v = MakeVirtual("v", {0, 0, 0});
    v.SetFollow(&target.transform());
    v.SetLookAt(&target.transform());
    v.SetFollowOffset({0, 3, -4});
    v.SetLookAtOffset({0, 1, 0});
    Step();
    // (5, 0, 5) + (0, 3, -4) = (5, 3, 1).
    ExpectNear(camPos(), {5, 3, 1}, "world-space offset ignores the target's turn");
    const Vector3 toLook = glm::normalize(Vector3(5, 1, 5) - camPos());
    ExpectNear(cam->transform().forward(), toLook, "looks at target + offset");

    v.SetFollowOffsetSpace(FollowOffsetSpace::Target);
    Step();
    // The target's yaw of 90 degrees turns the offset's -4 along z into -4 along x: (5 - 4, 3, 5).
    // With a single virtual camera there is no blend, so the change shows after one step.
    ExpectNear(camPos(), {1, 3, 5}, "target-space offset turns with it");

    target.transform().SetPosition({20, 0, 5});
    Step();
    ExpectNear(camPos(), {16, 3, 5}, "keeps following");
    Destroy(target);
    // The last followed position, 20 - 4 = 16 along x, has to be kept; a jump to the bare offset
    // or to the origin fails.
    Step(2);  // a destroyed target leaves the camera where it was
    ExpectNear(camPos(), {16, 3, 5}, "after the target is gone");
}

}  // namespace
}  // namespace engine
