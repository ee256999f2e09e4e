/*
 * Plays a list of script commands as input to the runtime, frame by frame. BeforeFrame starts the
 * current command and calls Run, which either feeds input and asks for a frame or finishes the
 * step through Next, Fail or a change of state. Steps that span frames keep their place in phase_,
 * stepStart_ and gesture_, which belong to the current command alone. Controls are looked up
 * afresh whenever a step needs them, so a script sees the screen as it is at that moment.
 */
#include "app/script_runner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/script_controls.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/log.h"
#include "platform/runtime/screen.h"

namespace app {
namespace {

using engine::Vector2;

// Why a control is out of reach while the game is held.
constexpr const char* kCovered = "a full-screen ad covers the screen";

// Why a control that is shown cannot be pressed at its centre.
std::string OutOfReach(const ScriptControl& c) {
    // Reads as "'BtnPlay' is covered by 'ShadowPanel'"; the reason must not be empty, so call it
    // only for a control that is not reachable.
    return fmt::format("'{}' is {}", c.label, c.outOfReach);
}

// Seconds for messages: "30", "2.5", "0.017".
std::string Seconds(double s) {
    return fmt::format("{:g}", std::round(s * 1000) / 1000);
}

Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

}  // namespace

ScriptRunner::ScriptRunner(engine::Runtime& runtime, std::vector<ScriptCommand> commands,
                           std::FILE* out)
    : runtime_(runtime), commands_(std::move(commands)), out_(out) {}

// The state is checked as well as the index, because quit ends the script with index_ still on its
// own command. Fail does not advance either, which is how the failed step stays available.
const ScriptCommand* ScriptRunner::current() const {
    if (state_ == State::Done || index_ >= commands_.size()) return nullptr;
    return &commands_[index_];
}

double ScriptRunner::Now() const {
    return runtime_.time().unscaledTime;
}

// The slack is a fixed microsecond plus a millionth of the duration, so it grows with the error
// that long sums collect: for 1 s the limit is 0.999998. Zero seconds is reached at once.
bool ScriptRunner::Reached(double elapsed, double seconds) {
    return elapsed >= seconds - 1e-6 - seconds * 1e-6;
}

// Nothing is clamped here, so a long swipe may end outside the screen: on a screen 1000 pixels
// wide, x = 1.2 gives 1200.
Vector2 ScriptRunner::ToPixels(double x, double y) {
    return {static_cast<float>(x * engine::Screen::width()),
            static_cast<float>(y * engine::Screen::height())};
}

bool ScriptRunner::BeforeFrame() {
    // A false from Run means the step finished, failed or quit. The loop condition tells these
    // apart: only a finished step leaves the state Running, and the next command then starts
    // within the same call, before any frame.
    while (state_ == State::Running) {
        if (index_ >= commands_.size()) {
            state_ = State::Done;
            break;
        }
        const ScriptCommand& cmd = commands_[index_];
        // Done once per command. Run is called again each frame for a step in progress, and a new
        // stepStart_ there would keep Elapsed() at zero for ever.
        if (!started_) {
            started_ = true;
            phase_ = 0;
            stepStart_ = Now();
            engine::Log::Debug(fmt::format("script line {}: {}", cmd.line, cmd.text));
        }
        if (Run(cmd)) return true;
    }
    return false;
}

// phase_ and stepStart_ are left as they are; clearing started_ makes BeforeFrame reset both when
// the next command begins.
void ScriptRunner::Next() {
    ++index_;
    started_ = false;
}

void ScriptRunner::Fail(const ScriptCommand& cmd, const std::string& why) {
    state_ = State::Failed;
    failure_ = fmt::format("line {}: {}: {}", cmd.line, cmd.text, why);
}

bool ScriptRunner::Run(const ScriptCommand& cmd) {
    const auto& n = cmd.numbers;
    switch (cmd.op) {
        case ScriptOp::Wait:
            if (Reached(Elapsed(), n[0])) {
                Next();
                return false;
            }
            return true;

        case ScriptOp::WaitFor: {
            // Under a full-screen ad nothing of the game is in reach: wait the ad out.
            const bool held = runtime_.holding();
            // Looked up again each frame, since the control may appear, move or be uncovered while
            // the step waits.
            const auto found = ScriptControls::Now().Find(cmd.name, true);
            // Waiting is no cure for a shared name without an index, so this fails at once instead
            // of using up the timeout.
            if (found.ambiguous) {
                Fail(cmd, found.why);
                return false;
            }
            const auto& control = found.control;
            // Tested before the timeout, so a control that becomes ready on the very last frame
            // still passes, and a timeout of 0 still gets one look.
            if (control && control->info.interactable && control->reachable() && !held) {
                Next();
                return false;
            }
            if (Reached(Elapsed(), n[0])) {
                Fail(cmd,
                     fmt::format("'{}' was not active and interactable after {} s ({})", cmd.name,
                                 Seconds(Elapsed()),
                                 !control                      ? "no active control has that name"
                                 : !control->info.interactable ? "it is shown but not interactable"
                                 : held                        ? kCovered
                                                               : OutOfReach(*control)));
                return false;
            }
            return true;
        }

        case ScriptOp::Click:
        case ScriptOp::Tap:
            // The press goes in with one frame and the release with the next. The third call only
            // moves on, so the following command starts before another frame has run.
            if (phase_ == 0) {
                Vector2 at;
                if (cmd.op == ScriptOp::Click) {
                    const auto found = ScriptControls::Now().Find(cmd.name, true);
                    const auto& control = found.control;
                    // An ambiguous name ends here too: Find returns no control for it and explains
                    // why.
                    if (!control) {
                        Fail(cmd, found.why);
                        return false;
                    }
                    if (!control->info.interactable) {
                        Fail(cmd, fmt::format("'{}' is not interactable", cmd.name));
                        return false;
                    }
                    // The game would drop the press, or give it to what is on top: fail
                    // rather than pass without effect.
                    if (runtime_.holding()) {
                        Fail(cmd, kCovered);
                        return false;
                    }
                    if (!control->reachable()) {
                        Fail(cmd, OutOfReach(*control));
                        return false;
                    }
                    at = control->info.screenRect.center();
                } else {
                    at = ToPixels(n[0], n[1]);
                }
                // A fresh gesture clears the pinch flag an earlier step may have left. With both
                // ends at the same point, the release lands where the press did even if the
                // control has moved since.
                gesture_ = Gesture{};
                gesture_.from[0] = gesture_.to[0] = at;
                Press(gesture_, 0, 0);
                phase_ = 1;
                return true;
            }
            if (phase_ == 1) {
                Press(gesture_, 1, 2);
                phase_ = 2;
                return true;
            }
            Next();
            return false;

        case ScriptOp::Swipe:
        case ScriptOp::Drag:
        case ScriptOp::Pinch:
            if (phase_ == 0) {
                gesture_ = Gesture{};
                if (cmd.op == ScriptOp::Swipe) {
                    // The length is a share of the screen's height for up and down and of its
                    // width for left and right: up with 0.4 runs from (0.5, 0.5) to (0.5, 0.9).
                    const double length = n[0];
                    double dx = 0, dy = 0;
                    if (cmd.name == "up") dy = length;
                    if (cmd.name == "down") dy = -length;
                    if (cmd.name == "right") dx = length;
                    if (cmd.name == "left") dx = -length;
                    gesture_.from[0] = ToPixels(0.5, 0.5);
                    gesture_.to[0] = ToPixels(0.5 + dx, 0.5 + dy);
                    gesture_.seconds = n[1];
                } else if (cmd.op == ScriptOp::Drag) {
                    gesture_.from[0] = ToPixels(n[0], n[1]);
                    gesture_.to[0] = ToPixels(n[2], n[3]);
                    gesture_.seconds = n[4];
                } else {
                    gesture_.pinch = true;
                    for (int i = 0; i < 2; ++i) {
                        // Each finger sits half the distance from the middle: going from 0.2 to
                        // 0.6 moves the left one from x 0.4 to 0.2 and the right one from 0.6 to
                        // 0.8.
                        const double side = i == 0 ? -0.5 : 0.5;
                        gesture_.from[i] = ToPixels(0.5 + side * n[0], 0.5);
                        gesture_.to[i] = ToPixels(0.5 + side * n[1], 0.5);
                    }
                    gesture_.seconds = n[2];
                }
            }
            // The end points are worked out in phase 0 only; later frames come straight here and
            // use the stored gesture.
            return RunGesture();

        case ScriptOp::ExpectActive: {
            // Any one of several namesakes is enough, and it may be disabled or covered: only its
            // presence counts.
            const auto found = ScriptControls::Now().Find(cmd.name, false);
            if (!found.control) {
                Fail(cmd, found.why);
                return false;
            }
            Next();
            return false;
        }

        case ScriptOp::ExpectInactive:
            // A name with an index past the last control finds nothing, so expecting Btn[3] to be
            // inactive passes while two are active.
            if (ScriptControls::Now().Find(cmd.name, false).control) {
                Fail(cmd, fmt::format("'{}' is active", cmd.name));
                return false;
            }
            Next();
            return false;

        case ScriptOp::Focus:
            runtime_.SendApplicationFocus(cmd.flag);
            Next();
            return false;

        case ScriptOp::Back:
            // One frame: the event system reads the key press with that frame's input.
            if (phase_ == 0) {
                runtime_.input().BackPress();
                phase_ = 1;
                return true;
            }
            Next();
            return false;

        case ScriptOp::Clock:
            engine::Clock::AddOffset(n[0]);
            engine::Log::Debug(
                fmt::format("script: local clock now {}", engine::Clock::Now().ToString()));
            Next();
            return false;

        case ScriptOp::Dump:
            std::fprintf(out_, "%s\n", StateLine(runtime_).c_str());
            // Flushed at once so that a program reading the output through a pipe gets the line
            // while the game is still running.
            std::fflush(out_);
            Next();
            return false;

        case ScriptOp::Quit:
            // Next is not called: the state alone ends the loop, and any commands after this one
            // stay unrun.
            state_ = State::Done;
            return false;
    }
    Next();
    return false;
}

bool ScriptRunner::RunGesture() {
    switch (phase_) {
        case 0:  // press where the gesture starts; its time runs from this frame
            stepStart_ = Now();
            Press(gesture_, 0, 0);
            phase_ = 1;
            return true;
        case 1: {  // one move a frame until the end point is fed
            // Decided before the division below, so a gesture of 0 s goes straight to t = 1 and
            // never divides by zero. It still takes three frames: press, move, release. The exact
            // 1 also makes the last move land on the end point whatever the frame times add up to.
            const bool last = Reached(Elapsed(), gesture_.seconds);
            const float t =
                last ? 1.0f
                     : static_cast<float>(std::clamp(Elapsed() / gesture_.seconds, 0.0, 1.0));
            Press(gesture_, t, 1);
            if (last) phase_ = 2;
            return true;
        }
        case 2:  // release at the end point
            Press(gesture_, 1, 2);
            phase_ = 3;
            return true;
        default:
            Next();
            return false;
    }
}

// Phase 0 presses, 1 moves and 2 releases, at the point a share t of the way from start to end.
void ScriptRunner::Press(const Gesture& g, float t, int phase) {
    engine::InputState& input = runtime_.input();
    const int fingers = g.pinch ? 2 : 1;
    for (int i = 0; i < fingers; ++i) {
        const Vector2 p = Lerp(g.from[i], g.to[i], t);
        if (phase == 0) input.TouchDown(i, p);
        if (phase == 1) input.TouchMove(i, p);
        if (phase == 2) input.TouchUp(i, p);
    }
    if (g.pinch) return;
    const Vector2 p = Lerp(g.from[0], g.to[0], t);
    if (phase == 0) input.PointerDown(p);
    if (phase == 1) input.PointerMove(p);
    if (phase == 2) input.PointerUp(p);
}

std::string ScriptRunner::StateLine(engine::Runtime& runtime) {
    const engine::TimeState& time = runtime.time();
    // The ordered variant keeps the keys in the order they are added, and dump() without an indent
    // keeps everything on one line.
    nlohmann::ordered_json state;
    state["frame"] = time.frameCount;
    state["time"] = std::round(time.unscaledTime * 1e6) / 1e6;
    state["scene"] = runtime.activeScene().buildIndex;
    state["timeScale"] = std::round(double{time.timeScale} * 1e6) / 1e6;
    state["controls"] = ScriptControls::Now().ListedNames();
    return "STATE " + state.dump();
}

}  // namespace app
