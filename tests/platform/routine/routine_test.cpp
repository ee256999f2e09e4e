/*
 * Starts coroutine routines and delayed invokes on a component, steps a test world frame by frame,
 * and checks when they resume and what ends them. Results come back through references handed to
 * each coroutine lambda as arguments. They are not captured, because a coroutine frame keeps its
 * parameters but not the closure, and a lambda called on the spot is gone once the starting
 * statement ends. Tracker locals show whether frames were freed, and the runtime's routine count
 * shows whether anything is still registered.
 */
#include <memory>
#include <vector>

#include "support/test_world.h"

namespace engine {
namespace {

using testing::TestWorld;

class Host : public Component {};

// Counts constructions and destructions of a routine local, to show frames are freed.
struct Tracker {
    // Only this constructor counts up, so a Tracker must not be copied: the copy would count down
    // without having counted up.
    explicit Tracker(int* alive) : alive_(alive) { ++*alive_; }
    ~Tracker() { --*alive_; }
    int* alive_;
};

class RoutineTest : public TestWorld {
  protected:
    // Base classes are constructed before members, so the test world exists by the time Make runs
    // here.
    Host& host = Make("host").AddComponent<Host>();
    std::vector<int64_t> frames;  // frames at which the routine resumed

    void Mark() { frames.push_back(Time::frameCount()); }
};

TEST_F(RoutineTest, BodyRunsAtOnceUntilItsFirstWait) {
    bool before = false, after = false;
    host.StartRoutine([](bool& b, bool& a) -> Routine {
        b = true;
        co_await NextFrame();
        a = true;
    }(before, after));
    EXPECT_TRUE(before);
    EXPECT_FALSE(after);
    Step();
    EXPECT_TRUE(after);
}

TEST_F(RoutineTest, WaitsResumeOnTheFirstFrameTheirTimeIsReached) {
    // At 60 fps: 1 s is 60 frames after the frame the wait began in; 0 s is the next frame.
    struct Case {
        float seconds;
        int frames;
    };
    for (const Case c : {Case{1.0f, 60}, Case{0.0f, 1}, Case{0.25f, 15}, Case{0.26f, 16}}) {
        // If the routine never resumes, this stays -1 and the difference below can't match a case.
        int64_t resumedAt = -1;
        const int64_t startedAt = Time::frameCount();
        host.StartRoutine([](float s, int64_t& at) -> Routine {
            co_await WaitForSeconds(s);
            at = Time::frameCount();
        }(c.seconds, resumedAt));
        // Longer than the longest wait of 60 frames, so each routine is done before the loop
        // locals it refers to go away.
        Step(80);
        EXPECT_EQ(resumedAt - startedAt, c.frames) << c.seconds << " s";
    }
}

TEST_F(RoutineTest, ScaledWaitStandsStillAtTimeScaleZeroRealtimeDoesNot) {
    bool scaled = false, real = false;
    host.StartRoutine([](bool& done) -> Routine {
        co_await WaitForSeconds(0.5f);
        done = true;
    }(scaled));
    host.StartRoutine([](bool& done) -> Routine {
        co_await WaitForSecondsRealtime(0.5f);
        done = true;
    }(real));
    Time::SetTimeScale(0);
    StepSeconds(2);
    EXPECT_TRUE(real);
    EXPECT_FALSE(scaled);
    Time::SetTimeScale(2);
    // At time scale 2, 0.25 s of real time is 0.5 s of scaled time, just the length of the wait.
    StepSeconds(0.25);
    EXPECT_TRUE(scaled);
}

TEST_F(RoutineTest, WaitUntilAndAwaitingAnotherRoutine) {
    bool flag = false;
    std::vector<std::string> order;
    auto child = [](std::vector<std::string>& o) -> Routine {
        o.push_back("child start");
        co_await WaitForSeconds(0.1f);
        o.push_back("child end");
    };
    // The child lambda is taken by value, so the coroutine frame owns its copy and can still call
    // it after the wait.
    host.StartRoutine([](bool& f, std::vector<std::string>& o, auto makeChild) -> Routine {
        co_await WaitUntil([&f] { return f; });
        o.push_back("flag seen");
        co_await makeChild(o);
        o.push_back("parent after child");
    }(flag, order, child));
    Step(5);
    EXPECT_TRUE(order.empty());
    flag = true;
    // One frame is enough for the predicate to be seen as true and for the awaited child to run up
    // to its own first wait.
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"flag seen", "child start"}));
    StepSeconds(0.1);
    EXPECT_EQ(order, (std::vector<std::string>{"flag seen", "child start", "child end",
                                               "parent after child"}));
}

TEST_F(RoutineTest, StoppedInTheMiddleOfAWaitIsDestroyedAndNeverResumes) {
    int alive = 0;
    bool resumed = false;
    auto body = [](int& a, bool& r) -> Routine {
        Tracker t(&a);
        co_await WaitForSeconds(1);
        r = true;
    };
    // Unlike the other routines here, this one uses a capture; nested is a named local that lives
    // until the test ends, so body can still be reached through it.
    auto nested = [body](int& a, bool& r) -> Routine {
        Tracker t(&a);
        co_await body(a, r);  // the child frame must go with the parent
        r = true;
    };
    RoutineHandle h1 = host.StartRoutine(body(alive, resumed));
    RoutineHandle h2 = host.StartRoutine(nested(alive, resumed));
    // One Tracker in the first routine, one in the nested parent and one in the child it awaits: 1
    // + 2 = 3.
    EXPECT_EQ(alive, 3);
    Step(10);
    host.StopRoutine(h1);
    EXPECT_FALSE(h1) << "StopRoutine clears the handle";
    EXPECT_EQ(alive, 2);
    // StopRoutine clears only the handle it is given, so this copy still names the ended routine
    // when it is passed in below.
    RoutineHandle copy = h2;
    host.StopRoutine(h2);
    EXPECT_EQ(alive, 0);
    host.StopRoutine(copy);  // stopping again is harmless
    // Runs past the 1 s waits, so a routine that was wrongly kept would have set resumed by now.
    StepSeconds(2);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(runtime().routines().count(), 0u);
}

TEST_F(RoutineTest, RoutineMayStopItselfAndOthers) {
    RoutineHandle self, other;
    int otherTicks = 0;
    other = host.StartRoutine([](int& n) -> Routine {
        for (;;) {
            co_await NextFrame();
            ++n;
        }
    }(otherTicks));
    bool afterStop = false;
    self =
        host.StartRoutine([](Host& h, RoutineHandle& me, RoutineHandle& o, bool& after) -> Routine {
            // The body starts running inside StartRoutine, before self has been assigned. Waiting
            // one frame first means me holds a real handle when it is passed to StopRoutine.
            co_await NextFrame();
            h.StopRoutine(o);
            h.StopRoutine(me);
            co_await NextFrame();  // never resumed: the routine is already stopped
            after = true;
        }(host, self, other, afterStop));
    Step(5);
    EXPECT_FALSE(afterStop);
    // The other routine may tick once before it is stopped in that frame; the bound accepts 0 or
    // 1.
    EXPECT_LE(otherTicks, 1);
    EXPECT_EQ(runtime().routines().count(), 0u);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
    int alive = 0;
    host.StartRoutine([](int& a) -> Routine {
        Tracker t(&a);
        co_await WaitForSeconds(10);
    }(alive));
    EXPECT_EQ(alive, 1);
    Destroy(host.gameObject());
    Step();
    EXPECT_EQ(alive, 0);
}

// However its other routines ended (by themselves, stopped by handle, stopping themselves,
// an invoke called), an owner still knows the ones it has left: its deactivation and its
// destruction end them, and its invokes are still seen.
TEST_F(RoutineTest, OwnerKeepsTrackOfItsLiveRoutinesHoweverOthersEnd) {
    enum class End { ByItself, StoppedByHandle, StopsItself, InvokeCalled };
    for (const End end :
         {End::ByItself, End::StoppedByHandle, End::StopsItself, End::InvokeCalled}) {
        SCOPED_TRACE(static_cast<int>(end));
        Host& owner = Make("owner").AddComponent<Host>();
        RoutineHandle first;
        if (end == End::InvokeCalled) {
            owner.Invoke([] {}, 0.0f);
        } else {
            // The handle goes in by reference because first is filled only when StartRoutine
            // returns; the body reads it a frame later.
            first = owner.StartRoutine([](Host& h, RoutineHandle& me, bool stopSelf) -> Routine {
                co_await NextFrame();
                if (stopSelf) h.StopRoutine(me);
            }(owner, first, end == End::StopsItself));
        }
        int alive = 0;
        owner.StartRoutine([](int& a) -> Routine {
            Tracker t(&a);
            co_await WaitForSeconds(10);
        }(alive));
        if (end == End::StoppedByHandle) owner.StopRoutine(first);
        // Lets the first routine pass its one-frame wait and the zero-delay invoke fire, while the
        // 10 s routine is still waiting.
        Step(2);
        // In the InvokeCalled case first was never assigned, so this also covers an empty handle.
        EXPECT_FALSE(owner.IsRoutineRunning(first));
        EXPECT_EQ(alive, 1);
        EXPECT_FALSE(owner.IsInvoking());
        owner.gameObject().SetActive(false);
        EXPECT_EQ(alive, 0) << "deactivation ends the routine left";
        owner.gameObject().SetActive(true);
        owner.Invoke([] {}, 5.0f);
        EXPECT_TRUE(owner.IsInvoking());
        // Started after the object is active again, since an inactive one refuses new routines;
        // destruction now has to end it while an invoke is still pending.
        owner.StartRoutine([](int& a) -> Routine {
            Tracker t(&a);
            co_await WaitForSeconds(10);
        }(alive));
        Destroy(owner.gameObject());
        Step();
        EXPECT_EQ(alive, 0) << "destruction ends a routine started after others ended";
    }
    EXPECT_EQ(runtime().routines().count(), 0u);
}

TEST_F(RoutineTest, InvokeAndCancelInvoke) {
    int calls = 0;
    host.Invoke([&] { ++calls; }, 0.5f);
    // Adds 10 instead of 1, so the total tells which call ran: 1 means only the first, 11 would
    // mean both.
    host.Invoke([&] { calls += 10; }, 1.0f);
    EXPECT_TRUE(host.IsInvoking());
    StepSeconds(0.5);
    EXPECT_EQ(calls, 1);
    host.CancelInvoke();
    EXPECT_FALSE(host.IsInvoking());
    // Goes well past the cancelled call's due time, so the unchanged total shows it was dropped
    // and not just late.
    StepSeconds(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, NoRoutineStartsOnAnInactiveObject) {
    host.gameObject().SetActive(false);
    const RoutineHandle h = host.StartRoutine([]() -> Routine { co_await NextFrame(); }());
    // A refused start gives back an empty handle, which is how a caller can tell.
    EXPECT_FALSE(h);
    EXPECT_EQ(runtime().routines().count(), 0u);
}

}  // namespace
}  // namespace engine
