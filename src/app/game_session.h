// One run of the game as the command line asked for it, apart from the front end's loop:
//
//   std::string error;
//   auto plan = app::PlanLaunch(options, &error);       // every input checked: exit 2 if not
//   app::GameSession session(std::move(*plan));
//   session.Start(app::FrontEnd::Headless, &error);     // data folder, seed, clock, boot scene
//   session.RunHeadless();                              // or a window calling PerFrame()
//   return session.Finish();                            // 0, or 3 when a script step failed
//
// The data folder holds save.db (the save, SQLite), analytics.jsonl (one line per analytics
// event) and game.log (every log line from info up, or from debug with --log-level debug).
// The console (stderr) shows log lines from --log-level up; stdout carries only what a script
// prints (dump's STATE lines), so tools can read it.
//
// Replays: with --seed, the random generator starts from that seed. Headless runs with a seed
// also read a manual local clock that starts at 2025-01-01 12:00:00 (plus --clock-offset) and
// moves only with the game loop, so the same seed, script and start save give the same save
// and the same analytics.jsonl. Without a seed, one is drawn and logged, and the
// clock is the wall clock.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/log.h"
#include "platform/runtime/runtime.h"
#include "platform/services/ad_options.h"
#include "platform/services/build_settings.h"

namespace engine {
class SqliteKeyValueStore;
}

namespace app {

// What the command line asks for, with every input file read and checked.
struct LaunchPlan {
    Options options;
    engine::BuildSettings settings;
    engine::AdOptions ads;
    std::vector<ScriptCommand> script;  // empty without --script
    bool hasScript = false;
    std::vector<std::string> warnings;  // logged once the game starts
};

// Reads and checks the build settings (--settings, else the shipped file), --ads,
// --remote-config, the script and every content file. Nothing when any is wrong; then *error
// holds every problem, one a line, each starting with "zoofight: ".
std::optional<LaunchPlan> PlanLaunch(const Options& options, std::string* error);

// --check-content: the build settings and every content file. Prints "zoofight: content OK
// (...)" to out and returns 0, or prints every problem to err and returns 2.
int CheckContent(const Options& options, std::FILE* out, std::FILE* err);

// Whether a window could be shown: DISPLAY or WAYLAND_DISPLAY names one.
bool DisplayNamed();

// Where headless runs with a seed start their local clock.
engine::DateTime ReplayClockStart();

enum class FrontEnd { Headless, Window };

class GameSession {
  public:
    explicit GameSession(LaunchPlan plan);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Creates the data folder and opens its files, seeds the random generator, sets the
    // clock, installs the services and builds the boot scene. False with the reason when the
    // data folder cannot be made.
    bool Start(FrontEnd frontEnd, std::string* error);

    // Between two frames, in any front end: runs the script's steps that take no frame and
    // feeds the next frame's input. False when the run should end: the script ended or
    // failed, --quit-after seconds of game loop have run, or a stop was requested.
    bool PerFrame();

    // Steps frames at the fixed delta of --fps until PerFrame (or `alsoPerFrame`, a player
    // bot's turn before each frame) says stop. As fast as the machine allows, except a run
    // with neither a script, nor --quit-after, nor a bot, which keeps to real time since
    // nothing but a stop request (Ctrl+C) ends it.
    void RunHeadless(const std::function<bool()>& alsoPerFrame = {});

    // Ends the run: logs how long it ran, shuts the runtime down (objects save as they go)
    // and closes the files. Returns the exit code: 0, or 3 when a script step failed (the
    // step's line number, command and reason are printed to stderr first).
    int Finish();

    engine::Runtime& runtime() { return *runtime_; }
    const LaunchPlan& plan() const { return plan_; }
    // Null without --script.
    const ScriptRunner* script() const { return runner_.get(); }

    // Safe from a signal handler: the loop ends before its next frame.
    static void RequestStop();

  private:
    // Writes a line to stderr and to game.log, for the reasons the run ends with.
    void Report(engine::LogLevel level, const std::string& text);

    LaunchPlan plan_;
    FrontEnd frontEnd_ = FrontEnd::Headless;
    std::shared_ptr<engine::LogSink> console_;
    std::shared_ptr<engine::FileLogSink> file_;
    std::unique_ptr<engine::SqliteKeyValueStore> store_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<ScriptRunner> runner_;
    bool finished_ = false;
};

}  // namespace app
