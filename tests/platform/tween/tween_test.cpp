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

TEST_F(TweenTest, EaseShapesTheMoveAndDefaultsToOutQuad) {
    // Values halfway through a 0 -> 8 move, and at its end.
    const AnimationCurve upAndBack({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    struct Case {
        const char* name;
        std::function<void(Tween&)> setEase;
        float half;
        float end;
    };
    const Case cases[] = {
        {"default", [](Tween&) {}, 6, 8},
        {"linear", [](Tween& t) { t.SetEase(Ease::Linear); }, 4, 8},
        {"in sine", [](Tween& t) { t.SetEase(Ease::InSine); }, 8 * 0.29289322f, 8},
        // A curve is read over its own time range (here 0 .. 2).
        {"curve over its range", [](Tween& t) { t.SetEase(AnimationCurve::Linear(0, 0, 2, 1)); }, 4,
         8},
        // Its values are the progress: this one goes out and comes back.
        {"curve values", [&](Tween& t) { t.SetEase(upAndBack); }, 8, 0},
    };
    for (const Case& c : cases) {
        body.SetPosition({0, 0, 0});
        Tween t = Tween::MoveX(body, 8, 1);
        c.setEase(t);
        Step(4);
        EXPECT_NEAR(x(), c.half, 1e-4f) << c.name;
        Step(4);
        EXPECT_NEAR(x(), c.end, 1e-4f) << c.name;
        EXPECT_FALSE(t.IsActive()) << c.name;
    }
}

TEST_F(TweenTest, TransformTargetsReachTheirEnds) {
    Transform& parent = Make("parent").transform();
    parent.SetPosition({10, 0, 0});
    Transform& child = Make("child", &parent).transform();
    struct Case {
        const char* name;
        std::function<void()> start;
        std::function<Vector3()> read;
        Vector3 expected;
    };
    const Case cases[] = {
        {"world position",
         [&] {
             Tween::Move(child, {1, 2, 3}, 1);
         },
         [&] { return child.position(); },
         {1, 2, 3}},
        {"local position",
         [&] {
             Tween::MoveLocal(child, {1, 2, 3}, 1);
         },
         [&] { return child.localPosition(); },
         {1, 2, 3}},
        {"world x only",
         [&] { Tween::MoveX(child, 5, 1); },
         [&] { return child.position(); },
         {5, 0, 0}},
        {"local y only",
         [&] { Tween::MoveLocalY(child, 4, 1); },
         [&] { return child.localPosition(); },
         {0, 4, 0}},
        {"world z only",
         [&] { Tween::MoveZ(child, -2, 1); },
         [&] { return child.position(); },
         {10, 0, -2}},
        {"scale",
         [&] { Tween::Scale(child, 2, 1); },
         [&] { return child.localScale(); },
         {2, 2, 2}},
        // Single-axis tweens leave the other axes to each other.
        {"two axes at once",
         [&] {
             Tween::MoveLocalX(child, 3, 1);
             Tween::MoveLocalZ(child, 6, 1);
         },
         [&] { return child.localPosition(); },
         {3, 0, 6}},
    };
    for (const Case& c : cases) {
        child.SetLocalPosition({0, 0, 0});
        child.SetLocalScale({1, 1, 1});
        c.start();
        StepSeconds(1);
        const Vector3 got = c.read();
        EXPECT_NEAR(got.x, c.expected.x, 1e-4f) << c.name;
        EXPECT_NEAR(got.y, c.expected.y, 1e-4f) << c.name;
        EXPECT_NEAR(got.z, c.expected.z, 1e-4f) << c.name;
    }
}

TEST_F(TweenTest, StartValueIsCapturedWhenTheTweenStarts) {
    // Without a delay: at its first frame, not when it is made.
    Tween::MoveX(body, 10, 1).SetEase(Ease::Linear);
    body.SetPosition({2, 0, 0});
    Step(4);
    EXPECT_FLOAT_EQ(x(), 6);  // 2 + (10 - 2) / 2
    StepSeconds(1);

    // With a delay: when the delay ends. Nothing is written before.
    body.SetPosition({0, 0, 0});
    Tween::MoveX(body, 10, 1).SetDelay(0.5f).SetEase(Ease::Linear);
    Step(2);
    EXPECT_FLOAT_EQ(x(), 0);
    body.SetPosition({4, 0, 0});
    Step(1);
    EXPECT_FLOAT_EQ(x(), 4);
    Step(1);  // the delay ends: starts from 4
    EXPECT_FLOAT_EQ(x(), 4);
    Step(4);
    EXPECT_FLOAT_EQ(x(), 7);
}

TEST_F(TweenTest, CallbacksComeInOrderAfterTheDelay) {
    Tween::MoveX(body, 1, 0.25f)
        .SetDelay(0.25f)
        .OnStart([this] {
            Mark("start");
            EXPECT_FLOAT_EQ(x(), 0);  // captured, not yet moved
        })
        .OnUpdate(Marker("update"))
        .OnComplete(Marker("complete"));
    Step(6);
    const std::vector<std::string> expected = {"start@2", "update@2", "update@3", "update@4",
                                               "complete@4"};
    EXPECT_EQ(events, expected);
}

TEST_F(TweenTest, LoopsRestartYoyoAndEndless) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        std::vector<float> xs;  // x after each frame of a 0 -> 8 move of 0.5 s
        int completions;
    };
    const Case cases[] = {
        {"restart twice", 2, LoopType::Restart, {2, 4, 6, 0, 2, 4, 6, 8, 8}, 1},
        {"yoyo twice", 2, LoopType::Yoyo, {2, 4, 6, 8, 6, 4, 2, 0, 0}, 1},
        {"yoyo three times", 3, LoopType::Yoyo, {2, 4, 6, 8, 6, 4, 2, 0, 2, 4, 6, 8, 8}, 1},
        {"endless yoyo", -1, LoopType::Yoyo, {2, 4, 6, 8, 6, 4, 2, 0, 2, 4, 6, 8, 6}, 0},
        {"endless restart", -1, LoopType::Restart, {2, 4, 6, 0, 2, 4, 6, 0, 2, 4, 6, 0, 2}, 0},
    };
    for (const Case& c : cases) {
        body.SetPosition({0, 0, 0});
        int completions = 0;
        Tween t = Tween::MoveX(body, 8, 0.5f)
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnComplete([&] { ++completions; });
        std::vector<float> xs;
        for (size_t i = 0; i < c.xs.size(); ++i) {
            Step();
            xs.push_back(x());
        }
        EXPECT_EQ(xs, c.xs) << c.name;
        EXPECT_EQ(completions, c.completions) << c.name;
        EXPECT_EQ(t.IsActive(), c.loops < 0) << c.name;
        t.Kill();
    }
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensButNotRealTimeOnes) {
    Transform& other = Make("other").transform();
    Time::SetTimeScale(0);
    Tween::MoveX(body, 8, 1).SetEase(Ease::Linear);
    Tween::MoveX(other, 8, 1).SetEase(Ease::Linear).SetUpdate(true);
    Tween delayed = Tween::MoveY(body, 8, 1).SetDelay(0.25f);
    Step(4);
    EXPECT_FLOAT_EQ(x(), 0);
    EXPECT_FLOAT_EQ(other.position().x, 4);
    EXPECT_FALSE(delayed.IsPlaying());  // its delay stands still too
    Time::SetTimeScale(1);
    Step(4);
    EXPECT_FLOAT_EQ(x(), 4);
    EXPECT_TRUE(delayed.IsPlaying());
}

TEST_F(TweenTest, RotationTurnsTheShortWayOrThroughTheEulerValues) {
    struct Case {
        const char* name;
        float from, to;  // about y, degrees
        RotateMode mode;
        float fraction;
        float expected;  // euler y at that point
    };
    const Case cases[] = {
        {"short way across 0", 350, 10, RotateMode::Shortest, 0.5f, 0},
        {"short way backwards", 0, 270, RotateMode::Shortest, 0.5f, 315},
        {"euler values across 0", 350, 10, RotateMode::Beyond360, 0.5f, 180},
        {"euler values, 270", 0, 270, RotateMode::Beyond360, 0.5f, 135},
        {"two spins, first", 0, 720, RotateMode::Beyond360, 0.25f, 180},
        {"two spins, second", 0, 720, RotateMode::Beyond360, 0.625f, 90},
        {"two spins, end", 0, 720, RotateMode::Beyond360, 1, 0},
    };
    for (const Case& c : cases) {
        body.SetEulerAngles({0, c.from, 0});
        Tween t = Tween::RotateWorld(body, {0, c.to, 0}, 1, c.mode).SetEase(Ease::Linear);
        Step(static_cast<int>(c.fraction * 8));
        EXPECT_NEAR(math::DeltaAngle(c.expected, body.eulerAngles().y), 0, 1e-2f) << c.name;
        EXPECT_NEAR(body.eulerAngles().x, 0, 1e-2f) << c.name;
        t.Kill();
    }
}

TEST_F(TweenTest, RotateLocalAndWorldUnderATurnedParent) {
    Transform& parent = Make("parent").transform();
    parent.SetEulerAngles({0, 90, 0});
    Transform& child = Make("child", &parent).transform();
    Tween::RotateLocal(child, {0, 30, 0}, 0.5f);
    StepSeconds(0.5);
    EXPECT_NEAR(child.localEulerAngles().y, 30, 1e-2f);
    EXPECT_NEAR(child.eulerAngles().y, 120, 1e-2f);
    Tween::RotateWorld(child, {0, 30, 0}, 0.5f);
    StepSeconds(0.5);
    EXPECT_NEAR(child.eulerAngles().y, 30, 1e-2f);
    EXPECT_NEAR(child.localEulerAngles().y, 300, 1e-2f);
}

TEST_F(TweenTest, GetterSetterTweensOfEveryValueType) {
    int coins = 0;
    Vector2 anchor{0, 0};
    Color tint = Color::Black();
    Vector3 offset{0, 0, 0};
    Tween::To([&] { return coins; }, [&](int32_t v) { coins = v; }, 10, 1).SetEase(Ease::Linear);
    Tween::To([&] { return anchor; }, [&](Vector2 v) { anchor = v; }, {4, -8}, 1)
        .SetEase(Ease::Linear);
    Tween::To([&] { return tint; }, [&](Color c) { tint = c; }, Color(1, 0.5f, 0, 0), 1)
        .SetEase(Ease::Linear);
    Tween::To([&] { return offset; }, [&](const Vector3& v) { offset = v; }, {0, 2, 0}, 1)
        .SetEase(Ease::Linear);
    Step(2);  // a quarter: 2.5 coins round to 3
    EXPECT_EQ(coins, 3);
    Step(2);
    EXPECT_EQ(coins, 5);
    EXPECT_EQ(anchor, Vector2(2, -4));
    EXPECT_EQ(tint, Color(0.5f, 0.25f, 0, 0.5f));
    EXPECT_EQ(offset, Vector3(0, 1, 0));
    Step(4);
    EXPECT_EQ(coins, 10);
}

TEST_F(TweenTest, KillTargetStopsItsTweensAndSequencesWithoutCompletion) {
    Transform& other = Make("other").transform();
    int completions = 0;
    auto done = [&] { ++completions; };
    float v = 0;
    Tween::MoveX(body, 5, 1).OnComplete(done);
    Tween::Scale(body, 2, 1).OnComplete(done);
    Sequence own = Sequence::Make(body);
    own.Append(Tween::MoveY(body, 3, 1).OnComplete(done)).OnComplete(done);
    // A sequence without a target that animates the body through its tween.
    Sequence loose = Sequence::Make();
    loose.Append(Tween::MoveZ(body, 3, 1)).OnComplete(done);
    // A getter/setter tween aimed at the body's object: object and transform are one target.
    Tween::To([&] { return v; }, [&](float f) { v = f; }, 1, 1)
        .SetTarget(body.gameObject())
        .OnComplete(done);
    Tween kept = Tween::MoveX(other, 5, 1).OnComplete(done);
    Step();

    EXPECT_EQ(Tween::Kill(body), 5);
    EXPECT_TRUE(kept.IsActive());
    const Vector3 position = body.position();
    const Vector3 scale = body.localScale();
    const float value = v;
    StepSeconds(2);
    EXPECT_EQ(completions, 1);  // the other object's tween only
    EXPECT_EQ(body.position(), position);
    EXPECT_EQ(body.localScale(), scale);
    EXPECT_EQ(v, value);
    EXPECT_FALSE(own.IsActive());
    EXPECT_FALSE(loose.IsActive());
    EXPECT_EQ(Tween::Kill(body), 0);

    // Killing through the object finds its transform's tweens; any object can be a target.
    Tween::MoveX(body, 1, 1);
    EXPECT_EQ(Tween::Kill(body.gameObject()), 1);
    auto& holder = body.gameObject().AddComponent<Holder>();
    Tween::To([&] { return holder.value; }, [&](float f) { holder.value = f; }, 1, 1)
        .SetTarget(holder);
    EXPECT_EQ(Tween::Kill(holder), 1);
    EXPECT_EQ(TweenSystem::Current().activeCount(), 0u);
}

TEST_F(TweenTest, TweensDieWithTheirTarget) {
    GameObject& doomed = Make("doomed");
    auto& holder = Make("holder").AddComponent<Holder>();
    Transform& survivor = Make("survivor").transform();
    int updates = 0, completions = 0;
    auto done = [&] { ++completions; };
    Tween move = Tween::MoveX(doomed.transform(), 5, 1).OnUpdate([&] { ++updates; });
    Tween value = Tween::To([&] { return holder.value; }, [&](float f) { holder.value = f; }, 1, 1)
                      .SetTarget(holder)
                      .OnComplete(done);
    Sequence seq = Sequence::Make(doomed.transform());
    seq.Append(Tween::MoveY(doomed.transform(), 1, 1)).OnComplete(done);
    // A sequence aimed elsewhere goes on without its dead tween.
    Sequence goesOn = Sequence::Make(survivor);
    goesOn.Append(Tween::MoveY(doomed.transform(), 1, 0.5f))
        .Join(Tween::MoveX(survivor, 1, 0.5f))
        .OnComplete(Marker("goesOn"));
    Step(2);
    Destroy(doomed);
    Destroy(holder.gameObject());
    Step();  // destroyed at the end of this frame
    const int updatesThen = updates;
    StepSeconds(2);  // the setters would write into freed objects
    EXPECT_EQ(updates, updatesThen);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(value.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(events, std::vector<std::string>{"goesOn@4"});
    EXPECT_FLOAT_EQ(survivor.position().x, 1);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    // OnComplete chains the way back; the new tween moves from the next frame on.
    Tween::MoveX(body, 4, 0.25f).SetEase(Ease::Linear).OnComplete([this] {
        Tween::MoveX(body, 0, 0.25f).SetEase(Ease::Linear);
    });
    std::vector<float> xs;
    for (int i = 0; i < 5; ++i) {
        Step();
        xs.push_back(x());
    }
    EXPECT_EQ(xs, (std::vector<float>{2, 4, 2, 0, 0}));

    // OnUpdate kills its own tween and starts another, which may take the freed slot: it
    // stops where it is, without completion, and the running callback keeps what it holds.
    int completions = 0, nextCompletions = 0;
    const std::string label(40, 'k');  // long enough to live on the heap
    std::vector<std::string> seen;
    Tween self;
    self = Tween::MoveX(body, 8, 1)
               .SetEase(Ease::Linear)
               .OnUpdate([&, label] {
                   if (x() < 2) return;
                   self.Kill();
                   Tween::MoveY(body, 1, 0.25f).OnComplete([&] { ++nextCompletions; });
                   seen.push_back(label);
               })
               .OnComplete([&] { ++completions; });
    StepSeconds(2);
    EXPECT_FLOAT_EQ(x(), 2);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(nextCompletions, 1);
    EXPECT_EQ(seen, std::vector<std::string>{label});
    EXPECT_FALSE(self.IsActive());

    // OnUpdate completes its own tween: the end value, OnComplete once.
    self = Tween::MoveX(body, 8, 1)
               .SetEase(Ease::Linear)
               .OnUpdate([&] { self.Kill(true); })
               .OnComplete([&] {
                   ++completions;
                   self.Kill(true);  // already finishing: nothing more
               });
    Step();
    EXPECT_FLOAT_EQ(x(), 8);
    EXPECT_EQ(completions, 1);

    // OnStart kills another running tween and starts a third.
    Tween victim = Tween::MoveY(body, 8, 1);
    Tween third;
    Tween::MoveZ(body, 1, 1).SetDelay(0.25f).OnStart([&] {
        victim.Kill();
        third = Tween::Scale(body, 3, 0.125f);
    });
    Step(2);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_TRUE(third.IsActive());
    Step();
    EXPECT_FLOAT_EQ(body.localScale().x, 3);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
    int completions = 0;
    Tween yoyo =
        Tween::MoveX(body, 8, 1).SetLoops(3, LoopType::Yoyo).OnComplete([&] { ++completions; });
    Step(3);
    yoyo.Kill(true);
    EXPECT_FLOAT_EQ(x(), 8);  // three plays end at the end value
    EXPECT_EQ(completions, 1);

    // Endless: the current loop ends (a yoyo on its way back ends at the start).
    Tween endless = Tween::MoveX(body, 4, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    Step(5);
    endless.Kill(true);
    EXPECT_FLOAT_EQ(x(), 8);  // started from 8, back there at the end of loop 2
    EXPECT_FALSE(endless.IsActive());

    // Not started yet: starts, ends, both callbacks.
    Tween::MoveY(body, 2, 1)
        .SetDelay(5)
        .OnStart(Marker("start"))
        .OnComplete(Marker("end"))
        .Kill(true);
    EXPECT_FLOAT_EQ(body.position().y, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"start@8", "end@8"}));
}

TEST_F(TweenTest, IsPlayingFollowsDelayPauseAndEnd) {
    Tween t = Tween::MoveX(body, 8, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    Step(3);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_FLOAT_EQ(x(), 2);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    Step(4);
    EXPECT_FLOAT_EQ(x(), 2);
    t.Play();
    Step(2);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_FLOAT_EQ(x(), 6);
    Step();
    EXPECT_FLOAT_EQ(x(), 8);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
}

TEST_F(TweenTest, HandleOfAnEndedTweenDoesNothing) {
    int wrong = 0;
    Tween ended = Tween::MoveX(body, 1, 0.125f);
    Step();
    EXPECT_FALSE(ended.IsActive());
    // The next tween takes the freed slot; the old handle must not reach it.
    Tween fresh = Tween::MoveY(body, 8, 1).SetEase(Ease::Linear);
    ended.SetLoops(-1).SetDelay(3).SetEase(Ease::InSine).OnComplete([&] { ++wrong; });
    ended.Pause();
    ended.Kill(true);
    ended.Kill();
    EXPECT_FALSE(ended.IsActive());
    EXPECT_FALSE(ended.IsPlaying());
    Step(4);
    EXPECT_FLOAT_EQ(body.position().y, 4);
    Step(4);
    EXPECT_FLOAT_EQ(body.position().y, 8);
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(fresh.IsActive());

    Tween null;
    null.Kill(true);
    EXPECT_FALSE(null.IsActive());
    EXPECT_FALSE(Sequence().Append(Tween::MoveX(body, 0, 1)).IsActive());
}

TEST_F(TweenTest, PoolIsReusedWhenTweensComeAndGo) {
    // Each frame starts five tweens of two frames: the count of live tweens levels off.
    int completions = 0;
    auto frame = [&] {
        for (int i = 0; i < 5; ++i)
            Tween::MoveX(body, static_cast<float>(i), 0.25f).OnComplete([&] { ++completions; });
        Step();
    };
    for (int i = 0; i < 10; ++i)
        frame();
    const size_t slots = TweenSystem::Current().slotCount();
    for (int i = 0; i < 500; ++i)
        frame();
    EXPECT_EQ(TweenSystem::Current().slotCount(), slots);
    EXPECT_EQ(TweenSystem::Current().activeCount(), 5u);  // this frame's; the last ones ended
    EXPECT_EQ(completions, 509 * 5);
}

}  // namespace
}  // namespace engine
