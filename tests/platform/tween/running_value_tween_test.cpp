// Getter/setter tweens that are already running: their frames take the quick way through the
// tween system, so every change made to them while they run must still land.
#include <functional>
#include <string>
#include <vector>

#include "tween_fixture.h"

namespace engine {
namespace {

using testing::TweenTest;

class Holder : public Component {
  public:
    float value = 0;
};

// A linear 0 -> 8 tween over 1 s: at 8 frames a second each frame adds exactly 1.
class RunningValueTween : public TweenTest {
  protected:
    Tween Start(float* value, float seconds = 1) {
        return Tween::To([value] { return *value; }, [value](float f) { *value = f; }, 8.0f,
                         seconds)
            .SetEase(Ease::Linear)
            .OnComplete([this] { ++completions; });
    }
    // The value after each of `frames` frames.
    std::vector<float> Trace(const float& value, int frames) {
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            Step();
            out.push_back(value);
        }
        return out;
    }
    int completions = 0;
};

TEST_F(RunningValueTween, ChangesMadeWhileItRunsTakeEffect) {
    struct Case {
        const char* name;
        std::function<void(Tween&)> change;  // made after two frames (value 2)
        float timeScale;
        std::vector<float> next;  // the values of the six frames after it
        int completions;
    };
    const Case cases[] = {
        {"untouched", [](Tween&) {}, 1, {3, 4, 5, 6, 7, 8}, 1},
        {"paused", [](Tween& t) { t.Pause(); }, 1, {2, 2, 2, 2, 2, 2}, 0},
        {"paused and played", [](Tween& t) { t.Pause(), t.Play(); }, 1, {3, 4, 5, 6, 7, 8}, 1},
        {"eased",
         [](Tween& t) { t.SetEase(Ease::InQuad); },
         1,
         {1.125f, 2, 3.125f, 4.5f, 6.125f, 8},
         1},
        {"looped", [](Tween& t) { t.SetLoops(2); }, 1, {3, 4, 5, 6, 7, 0}, 0},
        {"killed", [](Tween& t) { t.Kill(); }, 1, {2, 2, 2, 2, 2, 2}, 0},
        {"completed", [](Tween& t) { t.Kill(true); }, 1, {8, 8, 8, 8, 8, 8}, 1},
        {"time scale 3", [](Tween&) {}, 3, {5, 8, 8, 8, 8, 8}, 1},
        {"real time at time scale 3",
         [](Tween& t) { t.SetUpdate(true); },
         3,
         {3, 4, 5, 6, 7, 8},
         1},
    };
    for (const Case& c : cases) {
        float value = 0;
        completions = 0;
        Time::SetTimeScale(1);
        Tween t = Start(&value);
        Step(2);
        ASSERT_EQ(value, 2) << c.name;
        c.change(t);
        Time::SetTimeScale(c.timeScale);
        EXPECT_EQ(Trace(value, 6), c.next) << c.name;
        EXPECT_EQ(completions, c.completions) << c.name;
        t.Kill();
    }
}

TEST_F(RunningValueTween, SettersMayKillItAndOthers) {
    float a = 0, b = 0, c = 0, d = 0;
    Tween first = Start(&a);
    Tween third, self;
    // At 3 the second kills the first (already moved this frame) and the third (not yet).
    Tween::To([&] { return b; },
              [&](float f) {
                  b = f;
                  if (f == 3) first.Kill(), third.Kill();
              },
              8.0f, 1)
        .SetEase(Ease::Linear);
    third = Start(&c);
    self = Tween::To([&] { return d; },
                     [&](float f) {
                         d = f;
                         if (f == 3) self.Kill();
                     },
                     8.0f, 1)
               .SetEase(Ease::Linear);
    Step(5);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(d, 3);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(completions, 0);
}

TEST_F(RunningValueTween, ASetterKeepsWhatItHoldsAcrossChanges) {
    // The setter counts its own calls: a change through the handle (pause and play) must not
    // bring back an older copy of it.
    int calls = 0;
    Tween t =
        Tween::To([] { return 0.0f; }, [n = 0, &calls](float) mutable { calls = ++n; }, 1.0f, 1);
    Step(3);
    t.Pause();
    t.Play();
    Step(2);
    EXPECT_EQ(calls, 5);
}

}  // namespace
}  // namespace engine
