// The game's command line. Parse never exits the process: it returns what to do, so main
// decides the exit code (0 done, 2 bad command line) and tests can call it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/clock.h"
#include "platform/runtime/log.h"

namespace app {

// How far the local clock may be moved, by --clock-offset or one script `clock` step: about a
// century either way.
inline constexpr double kMaxClockOffsetSeconds = engine::Clock::kMaxOffsetSeconds;

struct Options {
    bool headless = false;
    int fps = 60;
    std::optional<uint64_t> seed;
    std::string dataDir;  // resolved: never empty after a successful parse
    std::string settingsFile;
    std::string scriptFile;
    int autoplay = 0;  // levels to play; 0 = off
    std::string ads;   // ad network options text
    std::string remoteConfigFile;
    double clockOffset = 0;
    double quitAfter = 0;  // game-loop seconds; 0 = run until the script ends or the window closes
    std::string screenshotFile;
    bool checkContent = false;
    double monkey = 0;  // minutes of game loop of random input; 0 = off
    engine::LogLevel logLevel = engine::LogLevel::Info;
    // The autoplay bot's skill, "regular" or "novice", and its report file (empty: none).
    std::string autoplaySkill = "regular";
    std::string reportFile;
    // Without --log-level the console shows the program's own lines (those starting
    // "zoofight: ": the start line, the run's end), warnings and errors, and leaves the game's
    // info lines (sounds, analytics, ads) to game.log. --log-level info shows them all.
    bool logLevelGiven = false;
};

struct ParseOutcome {
    enum class Kind { Run, Help, Error } kind = Kind::Run;
    Options options;
    std::string message;  // help text or the error
};

ParseOutcome ParseCommandLine(int argc, const char* const* argv);

// $XDG_DATA_HOME/zoofight, else ~/.local/share/zoofight.
std::string DefaultDataDir();

}  // namespace app
