/*
 * Runs small scripts against a simulated UI and checks the input the game receives, the frames
 * used, the failure text and the dump output. Run parses a script, then alternates the runner's
 * BeforeFrame with one Step of the world, so scripted input is set before the frame that sees it.
 * An InputRecorder in that world notes the input of the frames it is updated in. The tables of
 * cases call Build first when a case changes the controls, so that one case's changes don't reach
 * the next. Frame counts rest on 60 frames a second and positions on a 1080 x 1920 screen.
 */
#include "app/script_runner.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/back_button.h"
#include "platform/ui/ui_fixture.h"

namespace app {
namespace {

using engine::Vector2;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// What the game saw of the pointer and the touches, frame by frame.
class InputRecorder : public engine::Component {
  public:
    // Button 0 as seen in one Update: down and up mark the frame of the change, held the state
    // between them. The order of the fields matters, since Update fills them by position.
    struct Frame {
        bool down, held, up;
        Vector2 pointer;
        std::vector<engine::Touch> touches;
    };
    // Run clears this list, so index 0 is the script's first recorded frame. The focus list below
    // is not cleared and grows over the whole test.
    std::vector<Frame> frames;
    std::vector<bool> focus;

  protected:
    void Update() override {
        frames.push_back({engine::Input::GetMouseButtonDown(0), engine::Input::GetMouseButton(0),
                          engine::Input::GetMouseButtonUp(0), engine::Input::mousePosition(),
                          engine::Input::touches()});
    }
    void OnApplicationFocus(bool hasFocus) override { focus.push_back(hasFocus); }
};

// Shows its target once `at` seconds of loop time have passed.
class ShowLater : public engine::Component {
  public:
    engine::Ref<engine::GameObject> target;
    double at = 0;

  protected:
    void Update() override {
        // An unset target is skipped. Once the time is reached the call repeats on later frames,
        // which leaves an active target active.
        if (target && engine::Time::realtimeSinceStartup() >= at) target->SetActive(true);
    }
};

// Owns the world the scripts act on: a recorder that lasts for the whole test, and a canvas with
// BtnPlay that Build can replace at any point.
class ScriptRunnerTest : public engine::testing::UiTest {
  public:
    using UiTest::MakeImage;

    // How a script ended: the runner's last state, its failure text (empty on success), the number
    // of frames stepped and what the runner wrote to its output.
    struct Outcome {
        ScriptRunner::State state;
        std::string failure;
        int frames;
        std::string out;
    };

    // The frame limit stops a script that never finishes; the state returned then is whatever the
    // runner had reached. The default of 100000 is far above the longest wait here, 1800 frames.
    Outcome Run(const std::string& source, int frameLimit = 100000) {
        const ScriptParseResult parsed = ParseScript(source);
        EXPECT_TRUE(parsed.ok()) << (parsed.errors.empty() ? "" : parsed.errors[0]);
        recorder->frames.clear();
        std::FILE* out = std::tmpfile();
        ScriptRunner runner(runtime(), parsed.commands, out);
        int frames = 0;
        // BeforeFrame comes first, so a step that needs no frame, such as a check or a dump, can
        // finish or fail with the count still at 0.
        while (runner.BeforeFrame() && frames < frameLimit) {
            Step();
            ++frames;
        }
        // The stream was written and is now read, and C requires a repositioning call between the
        // two.
        std::rewind(out);
        std::string text;
        // The character is kept as an int so that EOF stays distinct from a byte of value 255.
        for (int c; (c = std::fgetc(out)) != EOF;)
            text += static_cast<char>(c);
        std::fclose(out);
        return {runner.state(), runner.failure(), frames, text};
    }

    void SetUp() override {
        UiTest::SetUp();
        // The recorder has to exist before Build, which already steps a frame. It sits outside the
        // canvas and so outlives each rebuild.
        recorder = &Make("Recorder").AddComponent<InputRecorder>();
        Build();
    }
    // A canvas with one button, replacing the previous one.
    void Build() {
        // A frame runs between dropping the old canvas and making the new one. A BtnPlay left over
        // from before would make the name ambiguous to a script.
        if (canvas) {
            engine::Destroy(*canvas);
            Step();
        }
        playClicks = 0;
        canvas = &MakeCanvas("Canvas");
        // The rectangle is x, y, width, height, which puts the centre at (100 + 200 / 2, 100 + 100
        // / 2) = (200, 150). Clicks are counted in a member, so the button's pointer to the
        // counter stays valid during the test.
        play = &MakeButton("BtnPlay", *canvas, {100, 100, 200, 100}, &playClicks);
        Step();
    }

    // Both pointers are replaced by Build, so a copy taken before a rebuild must not be used after
    // it.
    engine::GameObject* canvas = nullptr;
    engine::Button* play = nullptr;
    int playClicks = 0;
    InputRecorder* recorder = nullptr;
};

TEST_F(ScriptRunnerTest, ClickPressesAndReleasesAtTheControlsCentreThroughInput) {
    const Outcome r = Run("click BtnPlay\n");
    EXPECT_EQ(r.state, ScriptRunner::State::Done);
    EXPECT_EQ(playClicks, 1);
    EXPECT_EQ(r.frames, 2) << "the press and the release in consecutive frames";
    ASSERT_GE(recorder->frames.size(), 2u);
    // A click takes two frames, so the press is the last but one and the release is the last.
    const auto& press = recorder->frames[recorder->frames.size() - 2];
    EXPECT_TRUE(press.down);
    EXPECT_FLOAT_EQ(press.pointer.x, 200);
    EXPECT_FLOAT_EQ(press.pointer.y, 150);
    ASSERT_EQ(press.touches.size(), 1u) << "touch 0 follows the pointer";
    EXPECT_EQ(press.touches[0].phase, engine::TouchPhase::Began);
    EXPECT_TRUE(recorder->frames.back().up);
}

TEST_F(ScriptRunnerTest, WhatIsOnScreenDecidesWhatAClickDoes) {
    // Each case changes a fresh canvas, then states how many clicks arrive and the reason the
    // runner gives if none does.
    struct Case {
        const char* name;
        std::function<void(ScriptRunnerTest&)> change;
        int clicks;
        const char* failure;  // "" when the step passes
    };
    const Case cases[] = {
        {"plain", [](ScriptRunnerTest&) {}, 1, ""},
        {"a panel on top would take the press",
         [](ScriptRunnerTest& t) {
             // As large as the screen and added after the button, so it is drawn over it and would
             // receive the press.
             t.MakeImage("Panel", *t.canvas, {0, 0, 1080, 1920});
         },
         0, "'BtnPlay' is covered by 'Panel'"},
        {"not interactable", [](ScriptRunnerTest& t) { t.play->SetInteractable(false); }, 0,
         "'BtnPlay' is not interactable"},
        {"inactive", [](ScriptRunnerTest& t) { t.play->gameObject().SetActive(false); }, 0,
         "no active control named 'BtnPlay'"},
        {"a group switches interaction off",
         [](ScriptRunnerTest& t) {
             // The group sits on the canvas and the button's own switch stays on, so the runner
             // has to take the parents into account as well.
             t.canvas->AddComponent<engine::CanvasGroup>().SetInteractable(false);
         },
         0, "'BtnPlay' is not interactable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        c.change(*this);
        // Lets the change take effect before the script looks at the controls.
        Step();
        const Outcome r = Run("# a comment line\nclick BtnPlay\n");
        EXPECT_EQ(playClicks, c.clicks);
        if (*c.failure) {
            EXPECT_EQ(r.state, ScriptRunner::State::Failed);
            EXPECT_EQ(r.failure, std::string("line 2: click BtnPlay: ") + c.failure);
        } else {
            EXPECT_EQ(r.state, ScriptRunner::State::Done) << r.failure;
        }
    }
}

// Three buttons share a name, as the shop cells' level-up buttons do; a panel covers the third.
TEST_F(ScriptRunnerTest, ASharedNameIsPickedByIndexAndACoveredControlIsOutOfReach) {
    // Indexes in brackets start at 1 and count active controls, covered ones included: [3] exists
    // but can't be reached, while [4] doesn't exist. A bare name is refused by click and wait-for
    // when several controls share it, yet is enough for expect-active.
    struct Case {
        const char* script;
        std::vector<int> clicks;  // per BtnLevelUp, in draw order
        const char* failure;      // "" when the script passes
        int frames;
    };
    const Case cases[] = {
        {"click BtnLevelUp[2]", {0, 1, 0}, "", 2},
        {"click BtnLevelUp",
         {0, 0, 0},
         "line 1: click BtnLevelUp: 3 active controls are named BtnLevelUp; use BtnLevelUp[2]",
         0},
        {"wait-for BtnLevelUp 5",
         {0, 0, 0},
         "line 1: wait-for BtnLevelUp 5: 3 active controls are named BtnLevelUp; use "
         "BtnLevelUp[2]",
         0},
        {"click BtnLevelUp[4]",
         {0, 0, 0},
         "line 1: click BtnLevelUp[4]: no control BtnLevelUp[4]: 3 active controls are named "
         "BtnLevelUp",
         0},
        {"click BtnLevelUp[3]",
         {0, 0, 0},
         "line 1: click BtnLevelUp[3]: 'BtnLevelUp[3]' is covered by 'Cover'",
         0},
        {"wait-for BtnLevelUp[3] 0.5",
         {0, 0, 0},
         "line 1: wait-for BtnLevelUp[3] 0.5: 'BtnLevelUp[3]' was not active and interactable "
         "after 0.5 s ('BtnLevelUp[3]' is covered by 'Cover')",
         30},
        {"expect-active BtnLevelUp\nexpect-active BtnLevelUp[3]\nexpect-inactive BtnLevelUp[4]",
         {0, 0, 0},
         "",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Build();
        int clicks[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            // The buttons start at y = 300, 500 and 700 and are 100 high. The cover spans 650 to
            // 850 in y and 350 to 650 in x, so it hides the third completely and misses the
            // second, which ends at 600.
            MakeButton("BtnLevelUp", *canvas, {400.0f, 300.0f + 200 * i, 200, 100}, &clicks[i]);
        }
        MakeImage("Cover", *canvas, {350, 650, 300, 200});
        Step();
        const Outcome r = Run(c.script);
        EXPECT_EQ(std::vector<int>(clicks, clicks + 3), c.clicks);
        EXPECT_EQ(r.failure, c.failure);
        EXPECT_EQ(r.state, *c.failure ? ScriptRunner::State::Failed : ScriptRunner::State::Done);
        EXPECT_EQ(r.frames, c.frames);
    }
    // dump names them as click does and leaves out the covered one.
    const Outcome dump = Run("dump");
    // Runs on the canvas of the last case. The indexes stay in the names although the third button
    // is left out, so a listed name can be used in a click as it stands.
    EXPECT_THAT(dump.out, HasSubstr(R"("controls":["BtnPlay","BtnLevelUp[1]","BtnLevelUp[2]"]})"));
}

TEST_F(ScriptRunnerTest, WaitCountsRealLoopSecondsWhateverTheTimeScale) {
    struct Case {
        const char* script;
        float timeScale;
        int frames;
    };
    // Seconds times 60 gives the frames, with a part of a frame rounded up: 0.01 s is 0.6 of a
    // frame and takes 1. Waits in sequence add up, 60 + 90 = 150. A time scale of 0 or 4 still
    // gives 30 frames for half a second.
    for (const Case c :
         {Case{"wait 1", 1, 60}, Case{"wait 0.5", 0, 30}, Case{"wait 0.5", 4, 30},
          Case{"wait 0", 1, 0}, Case{"wait 0.01", 1, 1}, Case{"wait 1\nwait 1.5", 1, 150}}) {
        SCOPED_TRACE(c.script);
        engine::Time::SetTimeScale(c.timeScale);
        EXPECT_EQ(Run(c.script).frames, c.frames);
    }
    // The time scale is global, so it is put back for the tests that follow.
    engine::Time::SetTimeScale(1);
}

TEST_F(ScriptRunnerTest, WaitForEndsWhenTheControlIsActiveAndInteractable) {
    auto& later = MakeButton("BtnLater", *canvas, {500, 500, 100, 100}, &playClicks);
    later.gameObject().SetActive(false);
    // The timer sits on an object of its own, which stays active while its target is hidden.
    auto& shower = Make("Shower").AddComponent<ShowLater>();
    shower.target = &later.gameObject();
    shower.at = engine::Time::realtimeSinceStartup() + 0.5;
    const Outcome r = Run("wait-for BtnLater 2\nclick BtnLater");
    EXPECT_EQ(r.state, ScriptRunner::State::Done) << r.failure;
    // Half a second is 30 frames and the click adds 2. The tolerance of 1 covers which side of a
    // frame boundary the half second falls on.
    EXPECT_NEAR(r.frames, 30 + 2, 1) << "about half a second, then the click";
    EXPECT_EQ(playClicks, 1);
}

TEST_F(ScriptRunnerTest, WaitForFailureNamesTheControlAndTheSecondsWaited) {
    struct Case {
        const char* script;
        std::function<void(ScriptRunnerTest&)> change;
        const char* failure;
        int frames;
    };
    // The text in brackets tells the two causes apart: no active control of that name, or one that
    // is shown but can't be used. Both use up the full timeout first, 30 and 60 frames.
    const Case cases[] = {
        {"wait-for BtnNone 0.5", [](ScriptRunnerTest&) {},
         "line 1: wait-for BtnNone 0.5: 'BtnNone' was not active and interactable after 0.5 s "
         "(no active control has that name)",
         30},
        {"wait-for BtnPlay 1", [](ScriptRunnerTest& t) { t.play->SetInteractable(false); },
         "line 1: wait-for BtnPlay 1: 'BtnPlay' was not active and interactable after 1 s "
         "(it is shown but not interactable)",
         60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Build();
        c.change(*this);
        const Outcome r = Run(c.script);
        EXPECT_EQ(r.state, ScriptRunner::State::Failed);
        EXPECT_EQ(r.failure, c.failure);
        EXPECT_EQ(r.frames, c.frames);
    }
    Build();
    // Without a number the parser fills in 30 s, which is 1800 frames.
    const Outcome defaultTimeout = Run("wait-for Missing");
    EXPECT_THAT(defaultTimeout.failure, HasSubstr("after 30 s"));
    EXPECT_EQ(defaultTimeout.frames, 30 * 60);
}

TEST_F(ScriptRunnerTest, TapPressesAtAViewportPointAndHitsWhatIsThere) {
    // The button spans 100..300 x 100..200 pixels of the 1080 x 1920 screen.
    Run("tap 0.5 0.25");
    ASSERT_GE(recorder->frames.size(), 2u);
    const auto& press = recorder->frames[recorder->frames.size() - 2];
    EXPECT_TRUE(press.down);
    // Viewport shares are multiplied by the screen size: 0.5 x 1080 = 540 and 0.25 x 1920 = 480.
    // That point lies outside the button, so nothing is clicked.
    EXPECT_FLOAT_EQ(press.pointer.x, 540);
    EXPECT_FLOAT_EQ(press.pointer.y, 480);
    EXPECT_EQ(playClicks, 0);
    // The shares are 200 / 1080 and 150 / 1920.
    Run("tap 0.1851852 0.078125");  // (200, 150): the button's centre
    EXPECT_EQ(playClicks, 1);
}

TEST_F(ScriptRunnerTest, SwipeAndDragMoveOneFingerFrameByFrame) {
    struct Case {
        const char* script;
        Vector2 from, to;
        int moves;  // frames between the press and the release
    };
    // A length is a share of the screen side it runs along: up by the default 0.3 is 576 of 1920,
    // left by 0.25 is 270 of 1080. The moves are seconds times 60, so the default 0.1 s gives 6
    // and 0.25 s gives 15.
    const Case cases[] = {
        {"swipe up", {540, 960}, {540, 960 + 0.3f * 1920}, 6},
        {"swipe right 0.2 0.1", {540, 960}, {540 + 0.2f * 1080, 960}, 6},
        {"swipe down 0.5 0.5", {540, 960}, {540, 0}, 30},
        {"swipe left 0.25", {540, 960}, {270, 960}, 6},
        {"drag 0.1 0.2 0.9 0.5 0.25", {108, 384}, {972, 960}, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const Outcome r = Run(c.script);
        EXPECT_EQ(r.state, ScriptRunner::State::Done);
        const auto& f = recorder->frames;
        // One frame for the press, the moves, one for the release. The indexes below rely on this
        // size, hence the assert.
        ASSERT_EQ(static_cast<int>(f.size()), c.moves + 2);
        EXPECT_TRUE(f.front().down);
        EXPECT_FLOAT_EQ(f.front().pointer.x, c.from.x);
        EXPECT_FLOAT_EQ(f.front().pointer.y, c.from.y);
        // Starting from 0 means that the first move must already leave the point of the press.
        float lastDistance = 0;
        for (int i = 1; i <= c.moves; ++i) {
            EXPECT_TRUE(f[i].held && !f[i].down && !f[i].up) << i;
            ASSERT_EQ(f[i].touches.size(), 1u) << i;
            EXPECT_EQ(f[i].touches[0].position.x, f[i].pointer.x) << "touch 0 mirrors, " << i;
            EXPECT_EQ(f[i].touches[0].position.y, f[i].pointer.y) << i;
            const float distance = std::hypot(f[i].pointer.x - c.from.x, f[i].pointer.y - c.from.y);
            EXPECT_GT(distance, lastDistance) << "moving on every frame, " << i;
            lastDistance = distance;
        }
        // The last move, not the release, arrives at the end point.
        EXPECT_NEAR(f[c.moves].pointer.x, c.to.x, 0.01f);
        EXPECT_NEAR(f[c.moves].pointer.y, c.to.y, 0.01f);
        EXPECT_TRUE(f.back().up);
        // The touch is still listed in the frame of its release, with the phase Ended.
        ASSERT_EQ(f.back().touches.size(), 1u);
        EXPECT_EQ(f.back().touches[0].phase, engine::TouchPhase::Ended);
    }
}

TEST_F(ScriptRunnerTest, PinchMovesTwoTouchesAroundTheCentreWithoutThePointer) {
    Run("pinch 0.1 0.5 0.2");
    const auto& f = recorder->frames;
    // 0.2 s gives 12 moves, plus the first and the last frame. Index 12 is therefore the last
    // move.
    ASSERT_EQ(f.size(), 12u + 2u);
    // Returns the gap between the fingers and checks on the way that they lie level around the
    // screen's centre. An ASSERT can't be used in a lambda that returns a value, so the size is
    // tested again before the touches are indexed.
    auto distance = [](const InputRecorder::Frame& frame) {
        EXPECT_EQ(frame.touches.size(), 2u);
        if (frame.touches.size() != 2) return 0.0f;
        const Vector2 a = frame.touches[0].position, b = frame.touches[1].position;
        EXPECT_FLOAT_EQ((a.x + b.x) / 2, 540) << "centred";
        EXPECT_FLOAT_EQ(a.y, 960);
        return std::abs(b.x - a.x);
    };
    // Distances are shares of the screen width: 0.1 x 1080 = 108 at the start, with the fingers at
    // 486 and 594, and 0.5 x 1080 = 540 at the end.
    EXPECT_NEAR(distance(f.front()), 108, 0.01f);
    EXPECT_NEAR(distance(f[12]), 540, 0.01f);
    EXPECT_LT(distance(f[3]), distance(f[6]));
    EXPECT_EQ(f.front().touches[1].phase, engine::TouchPhase::Began);
    EXPECT_EQ(f.back().touches[0].phase, engine::TouchPhase::Ended);
    for (const auto& frame : f)
        EXPECT_FALSE(frame.down || frame.held) << "the pointer stays up";
    EXPECT_EQ(playClicks, 0);
}

TEST_F(ScriptRunnerTest, ExpectActiveAndInactive) {
    struct Case {
        const char* script;
        const char* failure;
    };
    // One button is hidden and another is shown but switched off, because the checks ask about
    // being active, not about being usable.
    auto& hidden = MakeButton("BtnHidden", *canvas, {500, 500, 100, 100}, &playClicks);
    hidden.gameObject().SetActive(false);
    MakeButton("BtnOff", *canvas, {700, 700, 100, 100}, &playClicks).SetInteractable(false);
    Step();
    const Case cases[] = {
        {"expect-active BtnPlay", ""},
        {"expect-active BtnOff", ""},  // shown counts, interactable or not
        {"expect-active BtnHidden",
         "line 1: expect-active BtnHidden: no active control named "
         "'BtnHidden'"},
        {"expect-active Nope", "line 1: expect-active Nope: no active control named 'Nope'"},
        {"expect-inactive BtnHidden", ""},
        {"expect-inactive Nope", ""},
        {"expect-inactive BtnPlay", "line 1: expect-inactive BtnPlay: 'BtnPlay' is active"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const Outcome r = Run(c.script);
        EXPECT_EQ(r.failure, c.failure);
        EXPECT_EQ(r.state, *c.failure ? ScriptRunner::State::Failed : ScriptRunner::State::Done);
        EXPECT_EQ(r.frames, 0) << "checks take no frame";
    }
}

// The phone's back key: one frame, and the event system clicks the topmost marked button.
TEST_F(ScriptRunnerTest, BackPressesTheBackKeyForOneFrame) {
    int closeClicks = 0;
    MakeButton("BtnClose", *canvas, {300, 300, 100, 100}, &closeClicks)
        .gameObject()
        .AddComponent<engine::BackButton>();
    Step();
    // Two back steps in a row take two frames and give two clicks, so the second counts as a new
    // press and not as the key still held. BtnPlay carries no BackButton and gets none.
    const Outcome r = Run("back\nback\n");
    EXPECT_EQ(r.state, ScriptRunner::State::Done) << r.failure;
    EXPECT_EQ(closeClicks, 2);
    EXPECT_EQ(playClicks, 0);
    EXPECT_EQ(r.frames, 2);
}

TEST_F(ScriptRunnerTest, FocusClockDumpAndQuit) {
    // Only active, interactable controls are listed.
    MakeButton("BtnOff", *canvas, {500, 500, 100, 100}, &playClicks).SetInteractable(false);
    MakeButton("BtnHidden", *canvas, {700, 700, 100, 100}, &playClicks)
        .gameObject()
        .SetActive(false);
    MakeButton("BtnSecond", *canvas, {100, 900, 100, 100}, &playClicks);
    Step();
    // A manual clock keeps the host's time out of the clock steps.
    engine::Clock::UseManualTime(engine::DateTime::FromMicros(0));
    const Outcome r =
        Run("focus off\n"
            "focus on\n"
            "clock +3600\n"
            "clock -60.5\n"
            "wait 0.5\n"
            "dump\n"
            "quit\n"
            "click Nothing\n");
    // Switched back before the checks, since a failed ASSERT would leave the test early. The
    // offset read below has to outlast the switch: 3600 - 60.5 = 3539.5.
    engine::Clock::UseSystemTime();
    // The click after quit names a control that doesn't exist and would fail if it ran.
    EXPECT_EQ(r.state, ScriptRunner::State::Done) << "quit ends the script: " << r.failure;
    EXPECT_THAT(recorder->focus, ElementsAre(false, true));
    EXPECT_DOUBLE_EQ(engine::Clock::offsetSeconds(), 3539.5);
    // One line: "STATE " and a JSON object with exactly these keys, in this order.
    ASSERT_THAT(r.out, ::testing::StartsWith("STATE {"));
    // The first newline is also the last character, so the output is a single line.
    ASSERT_EQ(r.out.find('\n'), r.out.size() - 1);
    // Skips the six characters of "STATE ". The ordered variant of the JSON type keeps the keys as
    // written; the plain one would sort them and hide a changed order.
    const auto state = nlohmann::ordered_json::parse(r.out.substr(6));
    std::vector<std::string> keys;
    for (const auto& item : state.items())
        keys.push_back(item.key());
    EXPECT_THAT(keys, ElementsAre("frame", "time", "scene", "timeScale", "controls"));
    // Neither dump nor quit uses a frame, so the counter still has the value that was dumped.
    EXPECT_EQ(state["frame"], engine::Time::frameCount());
    EXPECT_NEAR(state["time"].get<double>(), runtime().time().unscaledTime, 1e-6);
    EXPECT_EQ(state["scene"], -1) << "no scene loaded in this world";
    EXPECT_EQ(state["timeScale"], 1.0);
    EXPECT_EQ(state["controls"], nlohmann::json::array({"BtnPlay", "BtnSecond"}));
}

// Holds the game for a number of frames, as the local ad network does while a full-screen ad
// shows: the game gets no input then.
class AdCover final : public engine::RuntimeSystem {
  public:
    // Held frames still to come. OnHeldFrame lowers it by one, and at 0 the game has the screen
    // again.
    int frames = 0;
    bool HoldsGame() const override { return frames > 0; }
    void OnHeldFrame() override { --frames; }
};

TEST_F(ScriptRunnerTest, AFullScreenAdKeepsControlsOutOfReach) {
    struct Case {
        const char* script;
        int adFrames;
        ScriptRunner::State state;
        const char* failure;
        int frames;
        int clicks;
    };
    const Case cases[] = {
        // wait-for waits the ad out, so the click lands once the game has the screen again
        {"wait-for BtnPlay 2\nclick BtnPlay", 30, ScriptRunner::State::Done, "", 32, 1},
        {"wait-for BtnPlay 1", 120, ScriptRunner::State::Failed,
         "line 1: wait-for BtnPlay 1: 'BtnPlay' was not active and interactable after 1 s "
         "(a full-screen ad covers the screen)",
         60, 0},
        // a click would be dropped under the ad: it fails instead of passing without effect
        {"click BtnPlay", 30, ScriptRunner::State::Failed,
         "line 1: click BtnPlay: a full-screen ad covers the screen", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Build();
        // Set after Build, whose own frames would otherwise use up part of the count. It also
        // overwrites what a case left behind, as the second does when its 60 frames of waiting end
        // before the 120 of the ad.
        runtime().GetSystem<AdCover>().frames = c.adFrames;
        const Outcome r = Run(c.script);
        EXPECT_EQ(r.state, c.state);
        EXPECT_EQ(r.failure, c.failure);
        EXPECT_EQ(r.frames, c.frames);
        EXPECT_EQ(playClicks, c.clicks);
    }
}

TEST_F(ScriptRunnerTest, AFailedStepEndsTheScript) {
    // The steps after the failing one would leave traces, a STATE line from the dump and 60 frames
    // from the wait, so empty output and 0 frames show that neither ran.
    const Outcome r = Run("expect-active Nope\ndump\nwait 1\n");
    EXPECT_EQ(r.state, ScriptRunner::State::Failed);
    EXPECT_EQ(r.out, "") << "no step after the failed one";
    EXPECT_EQ(r.frames, 0);
}

}  // namespace
}  // namespace app
