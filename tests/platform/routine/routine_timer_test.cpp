// Routines waiting on time wake from a timer queue; these check what the frame loop must
// still see through it: start order among routines waking together, waits begun inside a
// frame, and stopped waits that leave nothing behind.
#include <string>
#include <vector>

#include "support/test_world.h"

namespace engine {
namespace {

using testing::TestWorld;

class Host : public Component {};

// Starts a routine from its Update in the frame given.
class StartsInUpdate : public Component {
  public:
    int64_t startFrame = 0;
    int64_t resumedAt = -1;

  protected:
    void Update() override {
        if (Time::frameCount() != startFrame) return;
        StartRoutine([](int64_t& at) -> Routine {
            co_await WaitForSeconds(0.25f);
            at = Time::frameCount();
        }(resumedAt));
    }
};

class RoutineTimerTest : public TestWorld {
  protected:
    Host& host = Make("host").AddComponent<Host>();
    std::vector<std::string> order;

    Routine Sleep(std::string name, float seconds, bool realTime = false) {
        if (realTime) {
            co_await WaitForSecondsRealtime(seconds);
        } else {
            co_await WaitForSeconds(seconds);
        }
        order.push_back(name + "@" + std::to_string(Time::frameCount()));
    }
};

TEST_F(RoutineTimerTest, RoutinesWakingTogetherResumeInStartOrder) {
    // At 60 fps all four are due at frame 60; a routine asked every frame sees what one
    // started before it did in that same frame.
    bool aWoke = false;
    host.StartRoutine([](bool& woke, std::vector<std::string>& log) -> Routine {
        co_await WaitForSeconds(1);
        woke = true;
        log.push_back("a@" + std::to_string(Time::frameCount()));
    }(aWoke, order));
    host.StartRoutine([](bool& woke, std::vector<std::string>& log) -> Routine {
        co_await WaitUntil([&] { return woke; });
        log.push_back("poll@" + std::to_string(Time::frameCount()));
    }(aWoke, order));
    host.StartRoutine(Sleep("real", 1, true));
    Step(30);
    host.StartRoutine(Sleep("late", 0.5f));
    host.StartRoutine(Sleep("sooner", 0.25f));
    Step(40);
    EXPECT_EQ(order,
              (std::vector<std::string>{"sooner@45", "a@60", "poll@60", "real@60", "late@60"}));
}

TEST_F(RoutineTimerTest, AWaitBegunInUpdateCountsFromTheNextFrame) {
    // 0.25 s at 60 fps is 15 frames after the frame the wait began in, whether it began
    // before or during a frame.
    auto& starter = Make("starter").AddComponent<StartsInUpdate>();
    starter.startFrame = Time::frameCount() + 3;
    Step(30);
    EXPECT_EQ(starter.resumedAt - starter.startFrame, 15);
}

TEST_F(RoutineTimerTest, StoppedLongWaitsLeaveNothingBehind) {
    int alive = 0;
    struct Tracker {
        explicit Tracker(int* a) : alive(a) { ++*alive; }
        ~Tracker() { --*alive; }
        int* alive;
    };
    for (int round = 0; round < 5; ++round) {
        std::vector<RoutineHandle> handles;
        for (int i = 0; i < 200; ++i) {
            handles.push_back(host.StartRoutine([](int* a) -> Routine {
                Tracker t(a);
                co_await WaitForSeconds(1e6f);
            }(&alive)));
        }
        EXPECT_EQ(alive, 200);
        for (RoutineHandle& h : handles)
            host.StopRoutine(h);
        EXPECT_EQ(alive, 0);
        Step();
    }
    // The queue still wakes what is due after all that.
    host.StartRoutine(Sleep("short", 0.5f));
    Step(30);
    EXPECT_EQ(order, std::vector<std::string>{"short@" + std::to_string(Time::frameCount())});
}

}  // namespace
}  // namespace engine
