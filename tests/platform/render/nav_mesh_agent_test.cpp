/*
 * Walks one agent frame by frame and checks its distance, velocity, heading and path state on the
 * way. The fixture hands each test an agent that has already started, stands at height 0.5 and has
 * no acceleration limit, so positions follow from speed times time at 60 frames a second. A
 * destination set between frames is acted on in the next Step.
 */
#include "render_fixture.h"

namespace engine {
namespace {

using testing::ExpectNear;
using testing::RenderTest;

class NavMeshAgentTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        auto& go = Make("walker");
        go.transform().SetPosition({0, 0.5f, 0});
        agent = &go.AddComponent<NavMeshAgent>();
        agent->SetAcceleration(0);  // full speed at once unless a test says otherwise
        agent->SetSpeed(3);
        agent->SetAngularSpeed(3600);
        Step();  // started
    }
    Vector3 pos() const { return agent->transform().position(); }
    NavMeshAgent* agent = nullptr;
};

TEST_F(NavMeshAgentTest, WalksStraightToTheDestinationKeepingItsHeight) {
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0);
    ASSERT_TRUE(agent->SetDestination({6, 3, 8}));  // 10 away on the ground
    EXPECT_TRUE(agent->hasPath());
    EXPECT_TRUE(agent->pathPending());
    // Height is left out: sqrt(36 + 64) = 10, where counting the 2.5 rise would give about 10.3.
    EXPECT_NEAR(agent->remainingDistance(), 10, 1e-4f);
    Step();  // set between frames: the path is ready for the next one
    EXPECT_FALSE(agent->pathPending());

    // With the Step above this makes 60 frames, one second: 10 - 3 leaves 7.
    Step(59);
    EXPECT_NEAR(agent->remainingDistance(), 7, 1e-3f) << "3 units a second";
    EXPECT_NEAR(glm::length(agent->velocity()), 3, 1e-4f);
    ExpectNear(glm::normalize(agent->velocity()), {0.6f, 0, 0.8f}, "heading");
    ExpectNear(agent->transform().forward(), {0.6f, 0, 0.8f}, "faces its motion");
    EXPECT_FLOAT_EQ(pos().y, 0.5f);

    // 3.5 s in all would cover 10.5 units, so the agent has to end its walk at 10 without
    // overshooting.
    StepSeconds(2.5);
    ExpectNear(pos(), {6, 0.5f, 8}, "arrived");
    EXPECT_NEAR(agent->remainingDistance(), 0, 1e-4f);
    ExpectNear(agent->velocity(), {0, 0, 0}, "at rest");
    EXPECT_TRUE(agent->hasPath());
}

TEST_F(NavMeshAgentTest, StopsAtTheStoppingDistanceAndHoldsWhenStopped) {
    agent->SetStoppingDistance(2);
    agent->SetDestination({0, 0, 10});
    // The 8 units to walk take about 2.7 s; the time left over shows that it stays there.
    StepSeconds(5);
    EXPECT_NEAR(agent->remainingDistance(), 2, 1e-4f);
    ExpectNear(pos(), {0, 0.5f, 8}, "short of the destination");

    agent->SetDestination({0, 0, -10});
    Step(2);
    agent->SetIsStopped(true);
    const Vector3 held = pos();
    Step(30);
    ExpectNear(pos(), held, "held");
    EXPECT_TRUE(agent->hasPath());
    agent->SetIsStopped(false);
    Step(30);
    EXPECT_LT(pos().z, held.z);

    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0);
    agent->SetDestination({5, 0, 0});
    // No frame has run since the destination was set. Warp must drop that path too, or the Steps
    // below would walk the agent away.
    agent->Warp({-3, 0.5f, -3});
    EXPECT_FALSE(agent->hasPath());
    Step(10);
    ExpectNear(pos(), {-3, 0.5f, -3}, "warped, no path");
}

TEST_F(NavMeshAgentTest, AcceleratesUpToSpeed) {
    agent->SetAcceleration(6);
    agent->SetDestination({100, 0, 0});
    Step();  // one frame of acceleration
    EXPECT_NEAR(glm::length(agent->velocity()), 6.0f / 60, 1e-4f);
    // At 6 units per second squared the limit of 3 is reached after 0.5 s, so the speed must level
    // off.
    StepSeconds(1);
    EXPECT_NEAR(glm::length(agent->velocity()), 3, 1e-4f);
}

}  // namespace
}  // namespace engine
