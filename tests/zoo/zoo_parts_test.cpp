// The zoo's parts that stand alone: the countdown texts and the clock rules of a stored
// level-up, the camera's pan and pinch, the animals' walking, and the plots' idle spots.
#include <set>

#include "platform/render/render.h"
#include "support/test_world.h"
#include "zoo/animals_ai_controller.h"
#include "zoo/land_camera_controller.h"
#include "zoo/land_controller.h"

namespace {

using engine::DateTime;
using engine::Vector2;
using engine::Vector3;

// 3725 s are 1 x 3600 + 2 x 60 + 5. Hours are not folded into days, so 90000 s read as 25h, and a
// negative count is written as zero.
TEST(LandTimeText, WritesHoursOnlyFromAnHourOn) {
    const struct {
        int32_t seconds;
        const char* text;
    } cases[] = {{3725, "01h02m05s"}, {65, "01m05s"}, {3600, "01h00m00s"}, {3599, "59m59s"},
                 {0, "00m00s"},       {-5, "00m00s"}, {90000, "25h00m00s"}};
    for (const auto& c : cases)
        EXPECT_EQ(zoo::LandTimeText(c.seconds), c.text) << c.seconds;
}

// Takes the seconds left and the whole wait, and gives 1 - left / total: 100 of 400 left is 0.75.
// With 500 of 400 left that would be -0.25, which is held at 0.
TEST(LandTimeFill, IsTheShareOfTheWaitSpent) {
    EXPECT_FLOAT_EQ(zoo::LandTimeFill(3725, 3725), 0);
    EXPECT_FLOAT_EQ(zoo::LandTimeFill(100, 400), 0.75f);
    EXPECT_FLOAT_EQ(zoo::LandTimeFill(0, 400), 1);
    EXPECT_FLOAT_EQ(zoo::LandTimeFill(500, 400), 0) << "never below empty";
}

// A stored level-up resumes with the seconds written less the time since they were written,
// whatever the clock did in between.
TEST(LevelupSecondsLeft, CountsOnlyTheTimeSinceTheCountWasWritten) {
    DateTime at;
    ASSERT_TRUE(DateTime::FromParts(2026, 12, 24, 12, 0, 0, &at));
    const struct {
        const char* what;
        int32_t stored;
        double secondsLater;
        // The whole wait from the level table, which caps the result. Time away is taken off the
        // stored count: 600 - 200 = 400, and 600 - 601 is held at 0. An elapsed time below zero
        // counts as none, so the clock set back a day leaves 600.
        int32_t total;
        int32_t left;
    } cases[] = {
        {"some time away", 600, 200, 900, 400},
        {"the wait passed while away", 600, 601, 900, 0},
        {"ten years later", 600, 10 * 365.25 * 86400, 900, 0},
        {"the clock moved back a day", 600, -86400, 900, 600},
        {"a count above the table's wait", 50000, 0, 900, 900},
        {"a negative count", -30, 0, 900, 0},
    };
    for (const auto& c : cases) {
        // The time of writing comes before the present time. Swapped, time spent away would look
        // like a clock moved back and take nothing off.
        EXPECT_EQ(zoo::LevelupSecondsLeft(c.stored, at, at.AddSeconds(c.secondsLater), c.total),
                  c.left)
            << c.what;
    }
}

// ---- Camera ----

class LandCameraTest : public engine::testing::TestWorld {
  protected:
    void SetUp() override {
        // Px() multiplies by the same 1000 and 2000. Change one without the other and the drags no
        // longer cover the shares of the screen that the tests name.
        engine::Screen::SetResolution(1000, 2000);
        engine::GameObject& cam = Make("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<engine::Camera>();
        cam.transform().SetPosition({0, 20, 0});
        ctrl = &cam.AddComponent<LandCameraController>();
        ctrl->_cameraTranform = &cam.transform();
        // Units the rig moves for a drag across the full width or height of the screen.
        ctrl->_moveSensivity = 40;
        ctrl->_zoomSensivily = 4;
        // Lowest and highest camera height. The start at 20 lies midway, with 10 units of room
        // each way.
        ctrl->_limitZoomCam = {10, 30};
        Step();
    }
    Vector3 At() const { return ctrl->_cameraTranform->localPosition(); }
    // One finger from a to b (viewport units) over `frames` frames.
    void Drag(Vector2 a, Vector2 b, int frames = 5) {
        // The finger rests for one frame at a, which gives the controller a point to measure from.
        // The last step, i == frames, lands on b itself and the release happens there too, so the
        // moves add up to b - a.
        auto& in = runtime().input();
        in.TouchDown(0, Px(a));
        Step();
        for (int i = 1; i <= frames; ++i) {
            in.TouchMove(0, Px(a + (b - a) * (static_cast<float>(i) / frames)));
            Step();
        }
        in.TouchUp(0, Px(b));
        Step();
    }
    // Two fingers about the centre from a distance d1 to d2 (viewport units).
    void Pinch(float d1, float d2, int frames = 5) {
        auto& in = runtime().input();
        // Puts the fingers on a level line, half of d to either side of the centre: d = 0.3 gives
        // x = 0.35 and 0.65.
        const auto at = [&](float d, int finger) {
            return Px({0.5f + (finger ? d : -d) / 2, 0.5f});
        };
        in.TouchDown(0, at(d1, 0));
        in.TouchDown(1, at(d1, 1));
        Step();
        for (int i = 1; i <= frames; ++i) {
            const float d = d1 + (d2 - d1) * static_cast<float>(i) / frames;
            // Both fingers move before the frame runs. A Step between the two calls would show the
            // controller a distance that belongs to neither position.
            in.TouchMove(0, at(d, 0));
            in.TouchMove(1, at(d, 1));
            Step();
        }
        in.TouchUp(0, at(d2, 0));
        in.TouchUp(1, at(d2, 1));
        Step();
    }
    static Vector2 Px(Vector2 viewport) { return {viewport.x * 1000, viewport.y * 2000}; }

    LandCameraController* ctrl = nullptr;
};

// Drags count as shares of the screen on either axis, so one factor serves both: 0.25 of the width
// x 40 is 10, 0.1 of the height x 40 is 4.
TEST_F(LandCameraTest, AQuarterScreenDragMovesTheRigTenUnitsTheOtherWay) {
    Drag({0.3f, 0.5f}, {0.55f, 0.5f});
    EXPECT_NEAR(At().x, -10, 1e-3);
    EXPECT_NEAR(At().z, 0, 1e-3);
    Drag({0.5f, 0.3f}, {0.5f, 0.4f});
    EXPECT_NEAR(At().z, -4, 1e-3) << "an upward drag moves the rig back";
}

TEST_F(LandCameraTest, ThePanStaysWithinItsRange) {
    // Set after the controller has started, so the limits are read as the camera moves. Each drag
    // of 0.8 asks for 32 units, far past either end.
    ctrl->_limitPosXCam = {-5, 5};
    ctrl->_limitPosZCam = {-3, 3};
    Drag({0.1f, 0.5f}, {0.9f, 0.5f});
    EXPECT_FLOAT_EQ(At().x, -5);
    Drag({0.5f, 0.1f}, {0.5f, 0.9f});
    EXPECT_FLOAT_EQ(At().z, -3);
    // Moves both axes in one drag, from -5 and -3 by 32 units each, so each is held at its own
    // upper end.
    Drag({0.9f, 0.9f}, {0.1f, 0.1f});
    EXPECT_FLOAT_EQ(At().x, 5);
    EXPECT_FLOAT_EQ(At().z, 3);
}

TEST_F(LandCameraTest, PinchZoomsWithinTheLimitsAndAnUnchangedPinchDoesNothing) {
    Pinch(0.3f, 0.3f);
    EXPECT_FLOAT_EQ(At().y, 20);
    Pinch(0.2f, 0.3f);
    EXPECT_NEAR(At().y, 18, 1e-3) << "spreading by 0.1 lowers the camera by 0.1 x 4 x 5";
    // Spreading by 0.8 asks for 0.8 x 4 x 5 = 16 units down, which from 18 would end at 2.
    Pinch(0.1f, 0.9f);
    EXPECT_FLOAT_EQ(At().y, 10) << "held at the lowest height";
    // Closing by 0.9 raises the camera by 18, from 10 to 28. Only the second pinch runs into the
    // limit of 30.
    Pinch(0.95f, 0.05f);
    Pinch(0.95f, 0.05f);
    EXPECT_FLOAT_EQ(At().y, 30) << "held at the highest height";
}

TEST_F(LandCameraTest, TouchesAreIgnoredWhileLocked) {
    // Unlocked, the drag below would move the rig by 10 and the pinch would lower it by 8. The
    // unchanged position shows that this one flag stops both.
    ctrl->SetIsLockControlCamera(true);
    Drag({0.3f, 0.5f}, {0.55f, 0.5f});
    Pinch(0.2f, 0.6f);
    EXPECT_EQ(At(), Vector3(0, 20, 0));
}

TEST_F(LandCameraTest, AFlightLocksTheCameraUntilItArrives) {
    bool arrived = false;
    ctrl->MoveCameraToLand({8, 24, -12}, [&] { arrived = true; });
    EXPECT_TRUE(ctrl->IsLockControlCamera());
    StepSeconds(1.5);
    EXPECT_FALSE(arrived) << "a second's delay, then a second's flight";
    // Comes in the middle of the flight, when 1.5 s have passed. Had it counted, the arrival point
    // would be off in x.
    Drag({0.3f, 0.5f}, {0.55f, 0.5f});
    StepSeconds(0.7);
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(ctrl->IsLockControlCamera());
    EXPECT_NEAR(glm::length(At() - Vector3(8, 24, -12)), 0, 1e-3)
        << "the drag in flight did nothing";
}

// ---- Animals ----

class AnimalTest : public engine::testing::TestWorld {
  protected:
    AnimalsAIController& Animal(bool isMove, Vector3 at) {
        engine::GameObject& go = Make("Animal");
        go.transform().SetPosition(at);
        auto& agent = go.AddComponent<engine::NavMeshAgent>();
        agent.SetSpeed(4);
        // An agent counts as arrived this far from its goal, so tests on where an animal stops
        // need a tolerance a little above 0.1.
        agent.SetStoppingDistance(0.1f);
        auto& ai = go.AddComponent<AnimalsAIController>();
        ai._agent = &agent;
        ai._isMove = isMove;
        return ai;
    }
    engine::Transform& Center(Vector3 at) {
        engine::GameObject& go = Make("Center");
        go.transform().SetPosition(at);
        return go.transform();
    }
};

TEST_F(AnimalTest, AStandingAnimalKeepsItsSpot) {
    // The spot is about 3.16 from the centre, inside the radius of 4 but not on the centre, so a
    // move to either the centre or a random goal would show.
    AnimalsAIController& ai = Animal(false, {3, 0, 1});
    engine::Transform& center = Center({0, 0, 0});
    Step();
    ai.SetNewPosAnimal(&center, 4);
    StepSeconds(5);
    EXPECT_NEAR(glm::length(ai.transform().position() - Vector3(3, 0, 1)), 0, 1e-4);
}

TEST_F(AnimalTest, AWalkingAnimalRoamsInsideItsCircle) {
    AnimalsAIController& ai = Animal(true, {0, 0, 0});
    engine::Transform& center = Center({10, 0, 0});
    Step();
    ai.SetNewPosAnimal(&center, 3);
    // Goals are kept in tenths of a unit, so tiny float differences do not pass for new goals.
    std::set<std::pair<int, int>> goals;
    for (int i = 0; i < 600; ++i) {
        Step();
        const Vector3 goal = ai._agent->destination();
        // Checked in each frame, so the first goal must lie in the circle too, although the animal
        // starts 10 units away from its centre.
        EXPECT_LE(glm::length(goal - Vector3(10, 0, 0)), 3.0f + 1e-4f);
        goals.insert({static_cast<int>(goal.x * 10), static_cast<int>(goal.z * 10)});
    }
    EXPECT_GT(goals.size(), 2u) << "it picks new goals as it arrives";
    // The animal has walked in from outside. The half unit above the radius leaves room for the
    // way it stops and turns.
    EXPECT_LT(glm::length(ai.transform().position() - Vector3(10, 0, 0)), 3.5f);
}

TEST_F(AnimalTest, AWalkingAnimalWithRadiusZeroWaitsAtTheCentre) {
    AnimalsAIController& ai = Animal(true, {0, 0, 0});
    engine::Transform& center = Center({5, 0, 0});
    Step();
    ai.SetNewPosAnimal(&center, 0);
    StepSeconds(4);
    // The goal is the centre exactly, but the agent may halt up to its stopping distance of 0.1
    // before it. At speed 4 the 5 units take well under the 4 s.
    EXPECT_NEAR(glm::length(ai.transform().position() - Vector3(5, 0, 0)), 0, 0.15f);
    EXPECT_EQ(ai._agent->destination(), Vector3(5, 0, 0));
}

// ---- Idle spots ----

TEST_F(AnimalTest, EachStandingAnimalGetsItsOwnSpotUntilTheSpotsRunOut) {
    runtime().BeginBuild();
    engine::GameObject& plot = Make("Plot");
    auto& land = plot.AddComponent<LandController>();
    std::set<float> spots;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& s = Make("Spot", &plot.transform());
        s.transform().SetLocalPosition({static_cast<float>(i), 0, 0});
        // The list is filled before EndBuild and the first Step, so the plot has its spots before
        // it runs a frame. The x of a spot, 0 to 2, is what identifies it below.
        land._posSpawn.emplace_back(&s.transform());
        spots.insert(static_cast<float>(i));
    }
    runtime().EndBuild();
    Step();
    std::set<float> first;
    for (int i = 0; i < 3; ++i)
        first.insert(land.GetNewPosIdleInLand().x);
    // A set drops duplicates, so three calls can only match three spots if none was handed out
    // twice.
    EXPECT_EQ(first, spots) << "three distinct spots";
    // The fourth and fifth calls find the spots used up. They may repeat one, but must still
    // return a spot from the list.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(spots.count(land.GetNewPosIdleInLand().x)) << "then any of the spots";
}

}  // namespace
