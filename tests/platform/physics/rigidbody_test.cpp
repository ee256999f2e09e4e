/*
 * Drops, pushes and blasts rigid bodies and checks where they come to rest, how fast they move and
 * when they sleep. Tests make bodies through the fixture, give them colliders where the shape
 * matters, and then let time pass either in whole frames, which suits falling and settling, or in
 * single fixed steps, where a speed must match a formula. Sleep is the common end state: a settled
 * body must report it with its velocity at zero, and a later move of its world pose must end it.
 * The ground is the plane y = 0, with no object made for it.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
#include "support/test_world.h"

namespace engine {
namespace {

using testing::TestWorld;

class RigidbodyTest : public TestWorld {
  protected:
    // Places the object before the Rigidbody is added and gives it no collider. A test that needs
    // a shape adds one itself, and without one the body meets the ground at its own position.
    Rigidbody& Body(const std::string& name, Vector3 at) {
        auto& go = Make(name);
        go.transform().SetPosition(at);
        return go.AddComponent<Rigidbody>();
    }
    // Lowest point of the object's collider, or its position without one.
    static float Lowest(GameObject& go) {
        auto* c = go.GetComponent<Collider>();
        // The world shape takes in rotation, so for a tilted box this is its lowest corner and not
        // half a side below the centre.
        return c ? c->worldShape().lowestY() : go.transform().position().y;
    }
    // Exactly one fixed step, whatever the frame rate.
    static void FixedStep() {
        // Steps the bodies directly instead of running a frame, since a frame need not hold
        // exactly one fixed step and the expected speeds below count on one.
        Runtime::Current().GetSystem<PhysicsSystem>().StepBodies(Time::fixedDeltaTime());
    }
};

TEST_F(RigidbodyTest, FallsBouncesALittleAndComesToRestOnTheGround) {
    struct Case {
        const char* name;
        enum { Box, Sphere, Point } shape;
        Vector3 euler;
        float restHeight;  // of the object's position
    };
    const Case cases[] = {
        {"box", Case::Box, {0, 0, 0}, 0.5f},
        {"tilted box", Case::Box, {30, 10, 20}, -1},  // any face down
        {"sphere", Case::Sphere, {0, 0, 0}, 0.5f},
        {"no collider", Case::Point, {0, 0, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Bodies of earlier cases are not removed and lie under this same drop point, yet the rest
        // heights are measured from the ground: bodies are expected to pass through each other,
        // not to stack.
        Rigidbody& body = Body(c.name, {0, 3, 0});
        GameObject& go = body.gameObject();
        go.transform().SetEulerAngles(c.euler);
        if (c.shape == Case::Box) go.AddComponent<BoxCollider>();
        if (c.shape == Case::Sphere) go.AddComponent<SphereCollider>();

        // The height actually fallen, taken once the turn and the collider are in place: 3 - 0.5 =
        // 2.5 m for the upright box and the sphere, 3 m for the bare point.
        const float drop = Lowest(go);
        float lowestSeen = drop, impactSpeed = 0, reboundSpeed = 0;
        for (int frame = 0; frame < 60 * 8; ++frame) {
            Step();
            lowestSeen = std::min(lowestSeen, Lowest(go));
            const float vy = body.velocity().y;
            // The impact speed stops growing once an upward speed has been seen, so only the first
            // fall counts. This test must stay ahead of the rebound update below.
            if (reboundSpeed == 0) impactSpeed = std::max(impactSpeed, -vy);
            reboundSpeed = std::max(reboundSpeed, vy);
        }
        EXPECT_GE(lowestSeen, -0.01f) << "sank into the ground";
        EXPECT_NEAR(Lowest(go), 0.0f, 0.01f);
        // A negative rest height means the height of the centre is not checked, only that the
        // lowest point is on the ground.
        if (c.restHeight >= 0) {
            EXPECT_NEAR(go.transform().position().y, c.restHeight, 0.01f);
        }
        EXPECT_TRUE(body.IsSleeping());
        // Compared exactly: falling asleep has to clear the velocity, not just leave it small.
        EXPECT_EQ(body.velocity(), Vector3(0));
        // It lands at about the speed of its drop (read once a frame, so a little less) and
        // comes back up noticeably slower.
        const float fallSpeed = std::sqrt(2 * 9.81f * drop);
        // For a 2.5 m drop this is sqrt(2 * 9.81 * 2.5), about 7.0 m/s, give or take 0.7.
        EXPECT_NEAR(impactSpeed, fallSpeed, 0.1f * fallSpeed);
        EXPECT_GT(reboundSpeed, 0.5f);
        EXPECT_LT(reboundSpeed, impactSpeed * 0.5f);
        if (c.shape == Case::Box) {
            // At rest a face lies flat: one of the box's axes points straight up or down.
            const Quaternion q = go.transform().rotation();
            const float up =
                std::max({std::fabs((q * Vector3(1, 0, 0)).y), std::fabs((q * Vector3(0, 1, 0)).y),
                          std::fabs((q * Vector3(0, 0, 1)).y)});
            // 0.999 is the cosine of about 2.6 degrees, the largest tilt still taken as flat.
            EXPECT_GT(up, 0.999f);
        }
    }
}

TEST_F(RigidbodyTest, SlidesAndRollsToRestWithFriction) {
    Rigidbody& crate = Body("crate", {0, 0.5f, 0});
    crate.gameObject().AddComponent<BoxCollider>();
    crate.SetVelocity({5, 0, 0});
    // Starts at z = 5, clear of the crate's path along x, and is given no spin, so friction has to
    // set it rolling.
    Rigidbody& ball = Body("ball", {0, 0.5f, 5});
    ball.gameObject().AddComponent<SphereCollider>();
    ball.SetVelocity({0, 0, 4});
    StepSeconds(12);
    EXPECT_TRUE(crate.IsSleeping());
    EXPECT_TRUE(ball.IsSleeping());
    // Sliding friction of 0.6 g stops 5 m/s in about v^2 / 2 mu g = 2.1 m.
    const float slid = crate.transform().position().x;
    EXPECT_GT(slid, 1.6f);
    EXPECT_LT(slid, 2.8f);
    // The ball rolls on, further than the crate slides, then stops.
    const float rolled = ball.transform().position().z - 5;
    EXPECT_GT(rolled, slid);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.01f);
}

TEST_F(RigidbodyTest, ForceModesScaleByMassAndTime) {
    struct Case {
        ForceMode mode;
        float mass;
        float wantSpeed;  // after one 0.02 s step of a push of 10 along x
    };
    // The push of 10 on a mass of 2 gives 0.1, 0.2, 5 and 10 m/s in turn. Mass divides only Force
    // and Impulse, and the step time scales only Force and Acceleration.
    const Case cases[] = {
        {ForceMode::Force, 2, 10.0f / 2 * 0.02f},
        {ForceMode::Acceleration, 2, 10.0f * 0.02f},
        {ForceMode::Impulse, 2, 10.0f / 2},
        {ForceMode::VelocityChange, 2, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody& body = Body("b", {0, 10, 0});
        // Without gravity, and 10 m up, the push is all that changes the velocity.
        body.SetUseGravity(false);
        body.SetMass(c.mass);
        body.AddForce({10, 0, 0}, c.mode);
        FixedStep();
        EXPECT_NEAR(body.velocity().x, c.wantSpeed, 1e-5f);
        // Continuous forces last one step only.
        FixedStep();
        // The unchanged speed also shows that no drag acts by default: even 10 m/s must hold to
        // within 1e-5.
        EXPECT_NEAR(body.velocity().x, c.wantSpeed, 1e-5f);
        Destroy(body.gameObject());
        Step();
    }
}

TEST_F(RigidbodyTest, ForceAtAPointOffTheCentreAddsSpin) {
    Rigidbody& body = Body("b", {0, 10, 0});
    body.SetUseGravity(false);
    body.gameObject().AddComponent<BoxCollider>();
    // An impulse shows in the velocities at once, so no step is needed before reading them. This
    // one goes through the centre and gives 1 m/s at the default mass without any spin.
    body.AddForceAtPosition({0, 0, 1}, {0, 10, 0}, ForceMode::Impulse);
    EXPECT_EQ(body.angularVelocity(), Vector3(0));
    EXPECT_NEAR(body.velocity().z, 1.0f, 1e-6f);
    // Pushing +z at the +x side turns the body about -y.
    body.AddForceAtPosition({0, 0, 1}, {1, 10, 0}, ForceMode::Impulse);
    // The spin follows the cross product of arm and push: (1, 0, 0) x (0, 0, 1) = (0, -1, 0). The
    // linear part is the same as for a central push, so z speed reaches 2.
    EXPECT_LT(body.angularVelocity().y, -0.1f);
    EXPECT_NEAR(body.angularVelocity().x, 0, 1e-6f);
    EXPECT_NEAR(body.velocity().z, 2.0f, 1e-6f);
    const float yawBefore = body.transform().eulerAngles().y;
    // The impulse changed only the velocities; the rotation itself moves when a step integrates
    // them.
    FixedStep();
    EXPECT_NE(body.transform().eulerAngles().y, yawBefore);
}

TEST_F(RigidbodyTest, ExplosionPushesAwayAndUpAndFadesWithDistance) {
    const Vector3 centre(0, 0.5f, 0);
    Rigidbody& nearBody = Body("near", {2, 0.5f, 0});
    Rigidbody& farBody = Body("far", {0, 0.5f, -4});
    Rigidbody& outside = Body("outside", {7, 0.5f, 0});
    Rigidbody& heavy = Body("heavy", {-2, 0.5f, 0});
    heavy.SetMass(4);
    for (Rigidbody* b : {&nearBody, &farBody, &outside, &heavy}) {
        // The collider has to be there before the blast, because distance is measured to its
        // surface and not to the body's position.
        b->gameObject().AddComponent<SphereCollider>();
        b->AddExplosionForce(10, centre, 6, 1, ForceMode::Impulse);
    }
    EXPECT_GT(nearBody.velocity().x, 0);
    EXPECT_GT(nearBody.velocity().y, 0) << "the upwards modifier lifts";
    EXPECT_LT(farBody.velocity().z, 0);
    EXPECT_GT(farBody.velocity().y, 0);
    EXPECT_LT(heavy.velocity().x, 0);
    EXPECT_GT(glm::length(nearBody.velocity()), glm::length(farBody.velocity()));
    // Same distance as the near body but four times the mass, so a quarter of the speed: 7.5 / 4 =
    // 1.875 m/s.
    EXPECT_NEAR(glm::length(heavy.velocity()) * 4, glm::length(nearBody.velocity()), 1e-4f);
    // Its nearest surface point is 6.5 m away, just beyond the radius of 6.
    EXPECT_EQ(outside.velocity(), Vector3(0));
    // Linear fall-off from the nearest surface point (1.5 m of 6): 10 * 0.75 per unit mass.
    EXPECT_NEAR(glm::length(nearBody.velocity()), 7.5f, 1e-3f);

    // Without a modifier the push is straight out along the ground.
    Rigidbody& flat = Body("flat", {0, 0.5f, 3});
    flat.gameObject().AddComponent<SphereCollider>();
    // Body and blast centre are both at height 0.5, so the direction is purely +z.
    flat.AddExplosionForce(10, centre, 0, 0, ForceMode::VelocityChange);
    EXPECT_NEAR(flat.velocity().y, 0, 1e-6f);
    EXPECT_NEAR(flat.velocity().z, 10, 1e-5f) << "radius 0: no fall-off";

    // The pieces scatter and settle.
    StepSeconds(10);
    EXPECT_GT(nearBody.transform().position().x, 3);
    EXPECT_TRUE(nearBody.IsSleeping());
}

TEST_F(RigidbodyTest, TimeScaleZeroFreezesBodiesAndTheyResumeAfter) {
    Rigidbody& body = Body("b", {0, 5, 0});
    body.SetVelocity({1, 0, 0});
    Step(5);
    const Vector3 held = body.transform().position();
    const Vector3 heldVelocity = body.velocity();
    Time::SetTimeScale(0);
    Step(30);
    // Exact equality is meant: frames still run at time scale 0, but none of them may touch the
    // body.
    EXPECT_EQ(body.transform().position(), held);
    EXPECT_EQ(body.velocity(), heldVelocity);
    Time::SetTimeScale(1);
    Step(5);
    EXPECT_LT(body.transform().position().y, held.y);
    EXPECT_GT(body.transform().position().x, held.x);
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheTransformAndSleepersWakeWhenMoved) {
    Rigidbody& kinematic = Body("k", {0, 2, 0});
    kinematic.SetIsKinematic(true);
    // A kinematic body must drop this push, not store it, and must hang at y = 2 without falling.
    kinematic.AddForce({100, 0, 0}, ForceMode::VelocityChange);
    Step(20);
    EXPECT_EQ(kinematic.transform().position(), Vector3(0, 2, 0));
    EXPECT_EQ(kinematic.velocity(), Vector3(0));

    Rigidbody& crate = Body("crate", {3, 0.5f, 0});
    crate.gameObject().AddComponent<BoxCollider>();
    // The crate starts at its rest height, so it has nothing to fall and can be asleep within
    // these frames.
    Step(60);
    ASSERT_TRUE(crate.IsSleeping());
    crate.transform().SetPosition({3, 4, 0});  // picked up and dropped
    // Falling the 3.5 m back to rest takes about 0.84 s, so after ten frames the crate should
    // still be on its way down.
    Step(10);
    EXPECT_FALSE(crate.IsSleeping());
    EXPECT_LT(crate.transform().position().y, 4);
    StepSeconds(5);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.01f);
}

// A sleeping body notices a move of its world pose however it came about: by its own
// setters, an ancestor's or a new parent.
TEST_F(RigidbodyTest, ASleeperWakesWhenAnythingMovesItsWorldPose) {
    // A chain of three, top over rig over part, with the body on the part. The pointers are filled
    // anew for each case.
    struct Rig {
        Transform *top, *rig, *part;
    };
    const struct {
        const char* what;
        std::function<void(Rig&)> move;
    } cases[] = {
        {"its own local position",
         [](Rig& r) {
             r.part->SetLocalPosition({0, 3, 0});
         }},
        {"its parent raised",
         [](Rig& r) {
             r.rig->SetLocalPosition({10, 3, 0});
         }},
        {"its grandparent raised",
         [](Rig& r) {
             r.top->SetPosition({0, 3, 0});
         }},
        {"a raised new parent, local pose kept",
         [](Rig& r) {
             auto& high = GameObject::Create("high");
             high.transform().SetPosition({-5, 3, 0});
             // Passing false keeps the local pose, so the world pose jumps up with the new parent.
             // Keeping the world pose would leave the body where it was, with nothing to wake it.
             r.part->SetParent(&high.transform(), false);
         }},
    };
    for (const auto& c : cases) {
        Rig r{};
        r.top = &Make("top").transform();
        r.rig = &Make("rig", r.top).transform();
        r.rig->SetLocalPosition({10, 0, 0});
        auto& part = Make("part", r.rig);
        r.part = &part.transform();
        part.AddComponent<SphereCollider>(0.25f);
        Rigidbody& body = part.AddComponent<Rigidbody>();
        StepSeconds(3);
        ASSERT_TRUE(body.IsSleeping()) << c.what;
        const float rested = r.part->position().y;

        c.move(r);
        // Read before any step, so it holds the height the move alone produced, and the fall is
        // measured from there.
        const float moved = r.part->position().y;
        ASSERT_GT(moved, rested + 1) << c.what;
        Step(5);
        EXPECT_FALSE(body.IsSleeping()) << c.what;
        EXPECT_LT(r.part->position().y, moved) << c.what << ": it falls from there";
        r.top->gameObject().SetActive(false);  // out of the next case's way
        // In the last case the part no longer hangs under top, so switching top off does not reach
        // it.
        if (r.part->parent() != r.rig) r.part->gameObject().SetActive(false);
    }
}

TEST_F(RigidbodyTest, ABodyUnderAMovedParentWritesItsWorldPose) {
    auto& rig = Make("rig");
    rig.transform().SetPosition({10, 0, 0});
    rig.transform().SetEulerAngles({0, 90, 0});
    auto& part = Make("part", &rig.transform());
    // The offset lies along the rig's turning axis, so the part starts at (10, 2, 0) in the world.
    // It must fall straight down from there to its radius of 0.25, though its local axes are
    // turned by 90 degrees.
    part.transform().SetLocalPosition({0, 2, 0});
    part.AddComponent<SphereCollider>(0.25f);
    Rigidbody& body = part.AddComponent<Rigidbody>();
    StepSeconds(3);
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_NEAR(part.transform().position().x, 10, 1e-4f);
    EXPECT_NEAR(part.transform().position().y, 0.25f, 0.01f);
}

}  // namespace
}  // namespace engine
