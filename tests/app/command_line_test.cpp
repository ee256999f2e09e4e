/*
 * Runs ParseCommandLine on made-up argument lists and checks the outcome: options to run with, an
 * error that names its reason, or the help text. Parse builds the argv that a real start would
 * pass, and ScopedEnv pins the environment variables that the default data folder depends on. Good
 * values, defaults, rejected values and the help text each have their own test.
 */
#include "app/command_line.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace app {
namespace {

using ::testing::HasSubstr;

// Puts a program name in front, as argv[0] is not an argument. The pointers refer to the strings
// in args, so args must not change once argv is being filled.
ParseOutcome Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "zoofight");
    std::vector<const char*> argv;
    for (const auto& a : args)
        argv.push_back(a.c_str());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Sets an environment variable for one scope, restoring it afterwards.
class ScopedEnv {
  public:
    // A null value removes the variable for the scope, while "" sets it to an empty string; the
    // two are different states.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string at once, because the pointer from getenv may stop being valid when
        // setenv or unsetenv runs.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // An empty old_ means the variable did not exist before, so it is removed again and not
        // left behind as an empty string.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(CommandLineTest, EveryFlagLandsInTheOptions) {
    const std::string file = ZF_SOURCE_DIR "/content/boot.json";  // any existing file
    // Every flag but --headless and --autoplay, which cannot go with --screenshot and --script.
    const ParseOutcome r =
        Parse({"--fps",           "30",          "--seed",         "18446744073709551615",
               "--data-dir",      "/tmp/zf",     "--settings",     file,
               "--script",        file,          "--ads",          "fill=0.5",
               "--remote-config", file,          "--clock-offset", "-3600.5",
               "--quit-after",    "2.5",         "--screenshot",   "a.png",
               "--check-content", "--log-level", "debug"});
    ASSERT_EQ(r.kind, ParseOutcome::Kind::Run) << r.message;
    const Options& o = r.options;
    EXPECT_EQ(o.fps, 30);
    // 18446744073709551615 is 2^64 - 1, the largest seed that fits. One more is among the errors
    // tested below.
    EXPECT_EQ(o.seed, std::optional<uint64_t>(18446744073709551615ull));
    EXPECT_EQ(o.dataDir, "/tmp/zf");
    EXPECT_EQ(o.settingsFile, file);
    EXPECT_EQ(o.scriptFile, file);
    EXPECT_EQ(o.ads, "fill=0.5");
    EXPECT_EQ(o.remoteConfigFile, file);
    EXPECT_DOUBLE_EQ(o.clockOffset, -3600.5);
    EXPECT_DOUBLE_EQ(o.quitAfter, 2.5);
    EXPECT_EQ(o.screenshotFile, "a.png");
    EXPECT_TRUE(o.checkContent);
    EXPECT_EQ(o.logLevel, engine::LogLevel::Debug);

    // A second command line for the flags that the first cannot hold: --headless is refused beside
    // --screenshot, and --autoplay beside both --screenshot and --script.
    const ParseOutcome bot = Parse(
        {"--headless", "--autoplay", "3", "--autoplay-skill", "novice", "--report", "r.jsonl"});
    ASSERT_EQ(bot.kind, ParseOutcome::Kind::Run) << bot.message;
    EXPECT_TRUE(bot.options.headless);
    EXPECT_EQ(bot.options.autoplay, 3);
    EXPECT_EQ(bot.options.autoplaySkill, "novice");
    EXPECT_EQ(bot.options.reportFile, "r.jsonl");
}

TEST(CommandLineTest, DefaultsAndTheDataFolder) {
    {
        // The inner block ends this override before the next one begins, so the variable is back
        // to its real value in between.
        ScopedEnv xdg("XDG_DATA_HOME", "/x/data");
        const ParseOutcome r = Parse({});
        ASSERT_EQ(r.kind, ParseOutcome::Kind::Run);
        const Options& o = r.options;
        EXPECT_FALSE(o.headless);
        EXPECT_EQ(o.fps, 60);
        EXPECT_FALSE(o.seed.has_value());
        EXPECT_EQ(o.dataDir, "/x/data/zoofight");
        EXPECT_EQ(o.autoplay, 0);
        EXPECT_EQ(o.autoplaySkill, "regular");
        EXPECT_EQ(o.reportFile, "");
        EXPECT_EQ(o.quitAfter, 0);
        EXPECT_EQ(o.clockOffset, 0);
        EXPECT_FALSE(o.checkContent);
        EXPECT_EQ(o.logLevel, engine::LogLevel::Info);
    }
    // An XDG_DATA_HOME that is set but empty counts as not set, so the folder falls back to
    // .local/share under HOME.
    ScopedEnv noXdg("XDG_DATA_HOME", "");
    ScopedEnv home("HOME", "/home/tester");
    EXPECT_EQ(DefaultDataDir(), "/home/tester/.local/share/zoofight");
}

TEST(CommandLineTest, BadCommandLinesAreErrorsWithTheReason) {
    struct Case {
        std::vector<std::string> args;
        // A part of the expected message, usually the flag at fault, so the rest of the wording
        // may change freely.
        const char* reason;
    };
    // Several values would slip through a plain conversion: strtoull accepts "-1" and "+5", and
    // nan makes every ordered comparison false, so a test for "0 or less" does not catch it. 1e12
    // is a finite number but still out of range for the clock offset.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"extra"}, "extra"},
        {{"--fps", "0"}, "--fps"},
        {{"--fps", "fast"}, "--fps"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--seed", "+5"}, "--seed"},
        {{"--seed"}, "--seed"},
        {{"--script", "/no/such/file.script"}, "/no/such/file.script"},
        {{"--settings", "/no/such/settings.json"}, "/no/such/settings.json"},
        {{"--remote-config", "/no/such/remote.json"}, "/no/such/remote.json"},
        {{"--autoplay", "0"}, "--autoplay"},
        {{"--report", "r.jsonl"}, "--report requires --autoplay"},
        {{"--autoplay-skill", "novice"}, "--autoplay-skill requires --autoplay"},
        {{"--autoplay", "1", "--autoplay-skill", "expert"}, "--autoplay-skill"},
        {{"--autoplay", "1", "--report", ""}, "--report"},
        {{"--quit-after", "0"}, "--quit-after"},
        {{"--quit-after", "-1"}, "--quit-after"},
        {{"--quit-after", "nan"}, "--quit-after: expected seconds more than 0, got nan"},
        {{"--quit-after", "inf"}, "--quit-after"},
        {{"--clock-offset", "nan"}, "--clock-offset"},
        {{"--clock-offset", "soon"}, "--clock-offset"},
        {{"--clock-offset", "1e12"}, "--clock-offset"},
        {{"--log-level", "loud"}, "--log-level"},
        {{"--data-dir", ""}, "--data-dir"},
        // Flags that cannot work together: one would be silently ignored.
        {{"--screenshot", "a.png", "--autoplay", "2"}, "--screenshot and --autoplay cannot"},
        {{"--autoplay", "2", "--script", ZF_SOURCE_DIR "/tests/e2e/boot.script"},
         "--autoplay and --script cannot"},
        {{"--screenshot", "a.png", "--headless"}, "--screenshot and --headless cannot"},
    };
    for (const Case& c : cases) {
        // Names the case by its first two arguments, since all of them fail on the same lines.
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        const ParseOutcome r = Parse(c.args);
        // EXPECT and not ASSERT, so one wrongly accepted command line does not hide the cases
        // after it.
        EXPECT_EQ(r.kind, ParseOutcome::Kind::Error);
        EXPECT_THAT(r.message, HasSubstr(c.reason));
    }
}

TEST(CommandLineTest, HelpListsEveryFlag) {
    const ParseOutcome r = Parse({"--help"});
    ASSERT_EQ(r.kind, ParseOutcome::Kind::Help);
    // This list is kept by hand: a new flag is checked against the help text only once it is added
    // here.
    for (const char* flag :
         {"--headless", "--fps", "--seed", "--data-dir", "--settings", "--script", "--autoplay",
          "--autoplay-skill", "--report", "--ads", "--remote-config", "--clock-offset",
          "--quit-after", "--screenshot", "--check-content", "--log-level", "--help"}) {
        EXPECT_THAT(r.message, HasSubstr(flag));
    }
}

}  // namespace
}  // namespace app
