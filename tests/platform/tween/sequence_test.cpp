/*
 * Checks how a sequence schedules, loops, kills and finishes the tweens placed in it. Each test
 * builds its sequence first and then steps frames of 0.125 s, because a sequence that has started
 * takes no more tweens. Results are read from the fixture's body and from its events, a list of
 * "what@frame" strings that pins both the order and the frame of every callback. Tests that loop
 * over cases share that body and list, so they reset them and count frames from the start of the
 * case.
 */
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tween_fixture.h"

namespace engine {
namespace {

using testing::TweenTest;
using Events = std::vector<std::string>;

TEST_F(TweenTest, SequencePlacesAppendJoinInsertIntervalAndCallback) {
    struct Case {
        float delay;
        Events expected;
    };
    // Frame numbers are time / 0.125: S starts at 0.25 s, so in frame 2. Events of one frame come
    // in the order their items were added, which is why "S done" follows "Z start" in frame 6
    // although both fall at 0.75 s.
    const Case cases[] = {
        {0,
         {"seq start@1", "X start@1", "Y start@1", "Y done@2", "S start@2", "J start@2", "J done@3",
          "X done@4", "cb@6", "Z start@6", "S done@6", "Z done@8", "seq done@8"}},
        // The delay holds everything back; the sequence starts at time 0 the frame it ends.
        {0.25f,
         {"seq start@2", "X start@2", "Y start@2", "Y done@4", "S start@4", "J start@4", "J done@5",
          "X done@6", "cb@8", "Z start@8", "S done@8", "Z done@10", "seq done@10"}},
    };
    for (const Case& c : cases) {
        events.clear();
        const int64_t frame0 = Time::frameCount();
        auto marker = [&](std::string what) {
            // Captures the name and frame0 by value: the callback runs during Step, long after
            // this call has returned.
            return [this, what, frame0] {
                events.push_back(what + "@" + std::to_string(Time::frameCount() - frame0));
            };
        };
        auto child = [&](Tween t, const char* name) {
            return t.SetEase(Ease::Linear)
                .OnStart(marker(std::string(name) + " start"))
                .OnComplete(marker(std::string(name) + " done"));
        };
        Sequence seq = Sequence::Make(body);
        // Append continues from the end of the sequence, while Join shares the start of the item
        // added just before. J therefore starts with S at 0.25, not with Z at 0.75. Inserting S
        // does not lengthen the sequence, since it ends at 0.75.
        seq.Append(child(Tween::MoveX(body, 8, 0.5f), "X"))          // 0 .. 0.5
            .Join(child(Tween::MoveY(body, 8, 0.25f), "Y"))          // 0 .. 0.25
            .AppendInterval(0.25f)                                   // 0.5 .. 0.75
            .AppendCallback(marker("cb"))                            // 0.75
            .Append(child(Tween::MoveZ(body, 8, 0.25f), "Z"))        // 0.75 .. 1
            .Insert(0.25f, child(Tween::Scale(body, 2, 0.5f), "S"))  // 0.25 .. 0.75
            .Join(child(Tween::MoveLocalX(body, 8, 0.125f), "J"))    // 0.25 .. 0.375
            .SetDelay(c.delay)
            .OnStart(marker("seq start"))
            .OnComplete(marker("seq done"));
        // The delay is not part of the duration: 1 in both cases.
        EXPECT_FLOAT_EQ(seq.duration(), 1);
        Step(12);
        EXPECT_EQ(events, c.expected) << "delay " << c.delay;
        EXPECT_FALSE(seq.IsActive());
        body.SetLocalPosition({0, 0, 0});
        body.SetLocalScale({1, 1, 1});
    }
}

// The attack swing as game code writes it: a lunge, then a turn to -60 and back.
class Swing : public Component {
  public:
    Transform* _bodyChar = nullptr;
    Transform* _attackPoint = nullptr;
    AnimationCurve _attackCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    float A = 1;
    int hits = 0, ends = 0;

    // With A = 1 the lunge takes 0.5 s (4 frames) and each turn 0.25 s (2 frames), so both end
    // together. The lunge runs beside the sequence as a tween of its own.
    void Attack() {
        Tween::MoveLocal(*_bodyChar, _attackPoint->localPosition(), A / 2).SetEase(_attackCurve);
        auto seq = Sequence::Make(*_bodyChar);
        seq.Append(Tween::RotateWorld(*_bodyChar, {0, -60, 0}, A / 4)
                       .SetEase(_attackCurve)
                       .OnComplete([this] { ++hits; }))
            .Append(Tween::RotateWorld(*_bodyChar, {0, 0, 0}, A / 4).SetEase(Ease::InSine))
            .OnComplete([this] { ++ends; });
    }
    // Returns how many were stopped. A sequence counts as one, without the tweens inside it.
    int Stop() { return Tween::Kill(*_bodyChar); }
};

TEST_F(TweenTest, SequenceTweenTakesItsStartWhenReached) {
    Swing& swing = Make("fighter").AddComponent<Swing>();
    swing._bodyChar = &body;
    swing._attackPoint = &Make("point").transform();
    swing._attackPoint->SetLocalPosition({0, 0, 2});
    swing.Attack();
    Step(2);
    // Euler angles read back as 0 to 360, so -60 shows as 300.
    EXPECT_NEAR(body.eulerAngles().y, 300, 1e-2f);
    EXPECT_EQ(swing.hits, 1);
    Step();  // the way back starts where the first turn ended
    // One of the second turn's two frames is progress 0.5, which InSine maps to 1 - cos(pi / 4),
    // about 0.293: 300 + 60 * 0.293 is about 317.6. Had the start been taken when the tween was
    // made, it would be 0 and nothing would turn.
    const float inSineHalf = 1 - std::cos(std::numbers::pi_v<float> / 4);
    EXPECT_NEAR(body.eulerAngles().y, 300 + 60 * inSineHalf, 1e-2f);
    Step();
    // Compared as an angle difference, since a tiny error could read as almost 360.
    EXPECT_NEAR(math::DeltaAngle(0, body.eulerAngles().y), 0, 1e-2f);
    EXPECT_FLOAT_EQ(body.localPosition().z, 2);
    EXPECT_EQ(swing.ends, 1);

    // Stopped half way: the lunge and the swing both, with no completion calls.
    body.SetLocalPosition({0, 0, 0});
    swing.Attack();
    Step();
    EXPECT_EQ(swing.Stop(), 2);
    Step(4);
    // Still the counts of the first attack: the kill came one frame in, before the first turn's
    // two frames were over.
    EXPECT_EQ(swing.hits, 1);
    EXPECT_EQ(swing.ends, 1);
    EXPECT_LT(body.localPosition().z, 1);
}

TEST_F(TweenTest, SequenceLoopsRestartYoyoAndEndless) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        std::vector<float> xs;
        Events expected;
    };
    // One pass is 4 frames. Frame 4 shows the end value 4 even when restarting, and the rewind
    // shows from frame 5 on. The ninth frame tells a finished sequence, which holds its value,
    // from an endless one, which is in its third pass.
    const Case cases[] = {
        {"restart",
         2,
         LoopType::Restart,
         {1, 2, 3, 4, 1, 2, 3, 4, 4},
         {"x@4", "cb@4", "x@8", "cb@8", "seq@8"}},
        // Going back the values rewind; callbacks fire on the way out only.
        {"yoyo", 2, LoopType::Yoyo, {1, 2, 3, 4, 3, 2, 1, 0, 0}, {"x@4", "cb@4", "seq@8"}},
        {"endless",
         -1,
         LoopType::Restart,
         {1, 2, 3, 4, 1, 2, 3, 4, 1},
         {"x@4", "cb@4", "x@8", "cb@8"}},
    };
    for (const Case& c : cases) {
        events.clear();
        // The move takes its start from here; left at 4 by the case before, it would have no
        // distance to cover.
        body.SetPosition({0, 0, 0});
        const int64_t frame0 = Time::frameCount();
        auto marker = [&](std::string what) {
            return [this, what, frame0] {
                events.push_back(what + "@" + std::to_string(Time::frameCount() - frame0));
            };
        };
        Sequence seq = Sequence::Make(body);
        seq.Append(Tween::MoveX(body, 4, 0.5f).SetEase(Ease::Linear).OnComplete(marker("x")))
            .AppendCallback(marker("cb"))
            .SetLoops(c.loops, c.type)
            .OnComplete(marker("seq"));
        std::vector<float> xs;
        for (size_t i = 0; i < c.xs.size(); ++i) {
            Step();
            xs.push_back(x());
        }
        EXPECT_EQ(xs, c.xs) << c.name;
        EXPECT_EQ(events, c.expected) << c.name;
        EXPECT_EQ(seq.IsActive(), c.loops < 0) << c.name;
        seq.Kill();
    }
}

// Both callbacks are due at 0.25 s, in frame 2. The kill in the first must hold back the second
// within that same frame, as well as the y move and the completion.
TEST_F(TweenTest, SequenceCallbacksMayKillTheirSequence) {
    Sequence seq = Sequence::Make(body);
    seq.Append(Tween::MoveX(body, 4, 0.25f))
        .AppendCallback([this] {
            Mark("first");
            EXPECT_EQ(Tween::Kill(body), 1);
        })
        .AppendCallback(Marker("second"))
        .Append(Tween::MoveY(body, 4, 0.25f).OnStart(Marker("y")))
        .OnComplete(Marker("done"));
    StepSeconds(1);
    EXPECT_EQ(events, Events{"first@2"});
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FLOAT_EQ(body.position().y, 0);
}

TEST_F(TweenTest, KillingATweenInsideASequenceStopsOnlyThatTween) {
    Tween first = Tween::MoveX(body, 8, 0.5f).SetEase(Ease::Linear);
    Sequence seq = Sequence::Make(body);
    seq.Append(first).Join(Tween::MoveY(body, 8, 0.5f).SetEase(Ease::Linear));
    Step();
    EXPECT_TRUE(first.IsPlaying());
    first.Kill(true);  // inside a sequence this just stops it
    Step(3);
    // Stays at 2, one frame of four, instead of jumping to 8; the sequence plays on and ends on
    // time.
    EXPECT_FLOAT_EQ(x(), 2);
    EXPECT_FLOAT_EQ(body.position().y, 8);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceKillWithCompletePlaysToTheEnd) {
    Sequence seq = Sequence::Make(body);
    seq.Append(Tween::MoveX(body, 4, 0.5f))
        .AppendCallback(Marker("cb"))
        .Append(Tween::MoveY(body, 4, 0.5f).OnStart(Marker("y")))
        .OnComplete(Marker("done"));
    Step();
    seq.Kill(true);
    EXPECT_FLOAT_EQ(x(), 4);
    EXPECT_FLOAT_EQ(body.position().y, 4);
    // Everything left runs inside the Kill call, in timeline order and in frame 1, including the
    // start of a tween that had not been reached.
    EXPECT_EQ(events, (Events{"cb@1", "y@1", "done@1"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, RealTimeSequenceRunsAtTimeScaleZero) {
    Time::SetTimeScale(0);
    Sequence seq = Sequence::Make(body);
    // Set on the sequence alone, real time also drives the tween inside.
    seq.Append(Tween::MoveX(body, 8, 0.5f).SetEase(Ease::Linear)).SetUpdate(true);
    Step(2);
    EXPECT_FLOAT_EQ(x(), 4);
}

TEST_F(TweenTest, SequenceRefusesLateChanges) {
    Tween inside = Tween::MoveX(body, 8, 0.5f);
    Sequence seq = Sequence::Make(body);
    seq.Append(inside);
    inside.SetDelay(1).SetLoops(3);  // its timing belongs to the sequence now
    EXPECT_TRUE(log().Contains(LogLevel::Error, "inside a sequence"));
    // Accepted, the delay and loops would have made it longer than 0.5 s.
    EXPECT_FLOAT_EQ(seq.duration(), 0.5f);
    Step();
    Tween late = Tween::MoveY(body, 8, 0.5f);
    seq.Append(late);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "has started"));
    EXPECT_FLOAT_EQ(seq.duration(), 0.5f);
    // A tween that has started cannot join a sequence.
    Step();
    // Cleared so that the earlier errors cannot satisfy the next check.
    log().Clear();
    Sequence other = Sequence::Make();
    other.Append(late);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "already in a sequence or has started"));
    EXPECT_FLOAT_EQ(other.duration(), 0);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(TweenTest, FinishedSequenceTweenLeavesItsPropertyAlone) {
    Sequence seq = Sequence::Make(body);
    seq.Append(Tween::MoveX(body, 4, 0.25f)).AppendInterval(0.5f);
    Step(2);
    EXPECT_FLOAT_EQ(x(), 4);
    body.SetPosition({100, 0, 0});  // someone else moves it while the sequence waits
    Step(2);
    // The move ended at 0.25 s but the sequence lasts until 0.75 s. Writing the end value again in
    // each waiting frame would pull x back to 4.
    EXPECT_FLOAT_EQ(x(), 100);
    EXPECT_TRUE(seq.IsPlaying());
}

}  // namespace
}  // namespace engine
