// Runs a parsed automation script against the current runtime, one frame at a time, so the
// same runner serves the headless loop and a window's loop:
//
//   while (runner.BeforeFrame()) runtime.Step(delta);
//
// BeforeFrame runs every step that needs no frame (expect-*, focus, clock, dump, quit, a
// satisfied wait-for), then feeds the input of the next frame and returns true, or returns
// false once the script has ended or a step failed. Steps act as a player would: input goes
// through the runtime's input state, so hit testing, interactability and panels on top decide
// what a click does. While a full-screen ad holds the game (Runtime::holding) nothing of it is
// in reach: wait-for waits the ad out and click fails, since the game would drop the press.
//
// Time is the game loop's real (unscaled) time, runtime.time().unscaledTime: `wait 2` lasts
// two seconds of frames whatever the time scale. Positions given in the script are viewport
// units: 0..1 of the screen, origin at the bottom left; pinch distances are viewport widths.
// Pointer steps (click, tap, swipe, drag) drive the primary pointer and touch 0 together, the
// way a finger does; pinch uses touches 0 and 1 and leaves the pointer alone.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "app/script.h"
#include "platform/runtime/math.h"
#include "platform/runtime/runtime.h"

namespace app {

class ScriptRunner {
  public:
    enum class State { Running, Done, Failed };

    // `out` receives the dump lines (stdout in the game).
    ScriptRunner(engine::Runtime& runtime, std::vector<ScriptCommand> commands,
                 std::FILE* out = stdout);

    // See the header comment. False: run no more frames for the script.
    bool BeforeFrame();

    State state() const { return state_; }
    // "line 4: click BtnPlay: no active control named 'BtnPlay'"; empty unless Failed.
    const std::string& failure() const { return failure_; }
    // The step running now (or the one that failed); null when the script is over.
    const ScriptCommand* current() const;

    // The one line `dump` prints, without its newline:
    // STATE {"frame":N,"time":S,"scene":I,"timeScale":F,"controls":[...]}
    //   frame      frames run so far
    //   time       game-loop seconds so far (unscaled: what `wait` counts), to the microsecond
    //   scene      the active scene's build index (0 boot, 1 zoo, 2..37 levels)
    //   timeScale  the game's time scale
    //   controls   the active, interactable buttons and toggles that a press at their centre
    //              would reach, in draw order; a name several share as NAME[K] (see
    //              script_controls.h)
    static std::string StateLine(engine::Runtime& runtime);

    // Whether `elapsed` seconds of loop time cover `seconds`, allowing for the rounding of
    // float frame deltas, so `wait 1` at 60 fps is 60 frames.
    static bool Reached(double elapsed, double seconds);

  private:
    // One pointer gesture: the press, the moves over `seconds`, the release.
    struct Gesture {
        engine::Vector2 from[2];
        engine::Vector2 to[2];
        double seconds = 0;
        bool pinch = false;  // two touches, no pointer
    };

    // Runs the current step; true when it needs a frame now (its input is fed).
    bool Run(const ScriptCommand& cmd);
    bool RunGesture();
    void Next();
    void Fail(const ScriptCommand& cmd, const std::string& why);
    double Now() const;
    double Elapsed() const { return Now() - stepStart_; }
    static engine::Vector2 ToPixels(double x, double y);
    void Press(const Gesture& g, float t, int phase);

    engine::Runtime& runtime_;
    std::vector<ScriptCommand> commands_;
    std::FILE* out_;
    size_t index_ = 0;
    State state_ = State::Running;
    std::string failure_;

    // The current step's progress.
    bool started_ = false;
    int phase_ = 0;
    double stepStart_ = 0;
    Gesture gesture_;
};

}  // namespace app
