/*
 * Turns argv into a ParseOutcome without printing or exiting. CLI11 writes each value into the
 * Options inside the outcome, and the validators in the anonymous namespace refuse bad numbers
 * while the parse is still going on. What spans several flags comes after the parse: the log level
 * text becomes an enum, conflicting flags are refused, and a missing data folder gets its default.
 * A help or error outcome returns early, so its options may be half filled and are not meant for a
 * launch.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace app {

// A variable that is set but empty counts as unset. With HOME=/home/u and no XDG_DATA_HOME the
// result is /home/u/.local/share/zoofight; with neither, the path is relative to the working
// directory.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::string(xdg) + "/zoofight";
    }
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/zoofight";
}

namespace {

// Seconds the local clock may be moved by: finite, within a century either way.
CLI::Validator ClockSeconds() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double v = 0;
            // The isfinite test is needed beside the range test: a NaN compares false with the
            // limit and would pass it.
            if (!CLI::detail::lexical_cast(text, v) || !std::isfinite(v) ||
                std::abs(v) > kMaxClockOffsetSeconds) {
                return "expected seconds between -3.2e9 and 3.2e9, got " + text;
            }
            return "";
        },
        "SECONDS");
}

// Seconds of game loop to run for: finite and more than 0 (a "nan" would never be reached and
// the run would spin at full speed for ever).
CLI::Validator LoopSeconds() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double v = 0;
            // 0 is refused although Options uses 0 for "no limit": that state is reached by
            // leaving the flag out.
            if (!CLI::detail::lexical_cast(text, v) || !std::isfinite(v) || !(v > 0)) {
                return "expected seconds more than 0, got " + text;
            }
            return "";
        },
        "SECONDS");
}

// A seed: a whole number from 0 to 2^64 - 1, digits only.
CLI::Validator SeedNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            uint64_t v = 0;
            const char* end = text.data() + text.size();
            // from_chars skips no spaces and takes no sign for an unsigned type. "12x" stops at
            // the x, so ptr != end refuses it; 18446744073709551616 sets ec to out of range.
            const auto [ptr, ec] = std::from_chars(text.data(), end, v);
            if (text.empty() || ec != std::errc() || ptr != end) {
                return "expected a whole number from 0 to 18446744073709551615, got " + text;
            }
            return "";
        },
        "N");
}

// Flags that cannot work together, and why: refused rather than one silently ignored.
std::string ConflictingFlags(const Options& o) {
    // Returns the first conflict found, or an empty string for none. It looks at values, not at
    // whether a flag was typed, so it must run on fully parsed options.
    const bool screenshot = !o.screenshotFile.empty();
    if (screenshot && o.autoplay > 0) {
        return "--screenshot and --autoplay cannot be used together: --screenshot saves one "
               "frame after a script or --quit-after, the bot plays whole levels";
    }
    if (o.autoplay > 0 && !o.scriptFile.empty()) {
        return "--autoplay and --script cannot be used together: both would drive the game";
    }
    if (screenshot && o.headless) {
        return "--screenshot and --headless cannot be used together: a screenshot is drawn in "
               "a window";
    }
    return "";
}

}  // namespace

ParseOutcome ParseCommandLine(int argc, const char* const* argv) {
    ParseOutcome out;
    Options& o = out.options;
    CLI::App cli{"zoofight: a 3D animal fighting game.", "zoofight"};
    std::string logLevel = "info";
    cli.add_flag("--headless", o.headless, "Run without a window");
    // The lower bound matters: the headless loop divides by fps to get its frame length.
    cli.add_option("--fps", o.fps,
                   "Frames per second of the headless loop and of --screenshot (a window keeps to "
                   "the display)")
        ->check(CLI::Range(1, 1000));
    cli.add_option("--seed", o.seed, "Seed of the random generator (replays a play-through)")
        ->check(SeedNumber());
    // An empty name has to be refused here, since an empty dataDir after the parse means "not
    // given" and would quietly become the default folder.
    cli.add_option("--data-dir", o.dataDir, "Folder of save.db, analytics.jsonl and game.log")
        ->check(CLI::Validator(
            [](const std::string& dir) {
                return dir.empty() ? std::string("expected a folder, got an empty name") : "";
            },
            "DIR"));
    cli.add_option("--settings", o.settingsFile, "Build settings file")->check(CLI::ExistingFile);
    cli.add_option("--script", o.scriptFile, "Automation script to run")->check(CLI::ExistingFile);
    CLI::Option* autoplay =
        cli.add_option("--autoplay", o.autoplay, "Play N levels as a player would")
            ->check(CLI::Range(1, 100000));
    cli.add_option("--autoplay-skill", o.autoplaySkill, "How well the bot plays: regular, novice")
        ->check(CLI::IsMember({"regular", "novice"}))
        ->needs(autoplay);
    cli.add_option("--report", o.reportFile,
                   "Write the autoplay report to FILE: a JSON line per level and a summary")
        ->check(CLI::Validator(
            [](const std::string& file) {
                return file.empty() ? std::string("expected a file, got an empty name") : "";
            },
            "FILE"))
        ->needs(autoplay);
    // Taken as plain text; PlanLaunch parses it and reports mistakes.
    cli.add_option("--ads", o.ads, "Local ad network: fill=F,latency=S,duration=S,fail_display=F");
    cli.add_option("--remote-config", o.remoteConfigFile, "Remote settings JSON file")
        ->check(CLI::ExistingFile);
    cli.add_option("--clock-offset", o.clockOffset, "Move the local clock by S seconds")
        ->check(ClockSeconds());
    cli.add_option("--quit-after", o.quitAfter, "Quit after S seconds of game loop")
        ->check(LoopSeconds());
    cli.add_option("--screenshot", o.screenshotFile, "Render, save a PNG of the frame and quit");
    cli.add_option("--monkey", o.monkey,
                   "Random input for N minutes of game loop, checking the game's invariants")
        ->check(CLI::Range(0.001, 1.0e6));
    cli.add_flag("--check-content", o.checkContent, "Check the content files and report problems");
    CLI::Option* logLevelOption =
        cli.add_option("--log-level", logLevel,
                       "debug, info, warning, error or off (without it: the program's own lines, "
                       "warnings and errors)")
            ->check(CLI::IsMember({"debug", "info", "warning", "error", "off"}));
    try {
        // Help also arrives as an exception, and CallForHelp is itself a ParseError, so its
        // handler must stay first or --help would end as an error.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out.kind = ParseOutcome::Kind::Help;
        out.message = cli.help();
        return out;
    } catch (const CLI::ParseError& e) {
        out.kind = ParseOutcome::Kind::Error;
        out.message = e.what();
        return out;
    }
    engine::ParseLogLevel(logLevel, o.logLevel);
    // The value alone can't tell a typed "--log-level info" from the default, and the console
    // filter treats the two differently.
    o.logLevelGiven = logLevelOption->count() > 0;
    if (std::string conflict = ConflictingFlags(o); !conflict.empty()) {
        out.kind = ParseOutcome::Kind::Error;
        out.message = std::move(conflict);
        return out;
    }
    if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
    return out;
}

}  // namespace app
