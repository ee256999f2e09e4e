// The game's command line, run as a tester runs it: the real binary, a fresh data folder.
#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/game_process.h"

namespace e2e {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Joined at compile time, so ZF_SOURCE_DIR has to be a string literal. The same text is expected
// in the game's log line about its build settings, which means the two spellings of the path must
// agree.
const std::string kShippedSettings = ZF_SOURCE_DIR "/config/build_settings.json";

// Gives each test a GameFolder of its own, since GoogleTest builds a new fixture object per test.
// The two helpers write to fixed names, so a test has one settings file and one script at a time,
// and a second call replaces the first.
class GameCommandLineTest : public ::testing::Test {
  protected:
    // A settings file like the shipped one with one value replaced.
    std::string Settings(const std::string& from, const std::string& to) {
        std::string text = ReadText(kShippedSettings);
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        // Only the first match is replaced. The check above records a failure but does not return,
        // so this guard keeps replace from throwing on npos.
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return folder.Write("settings.json", text);
    }
    std::string Script(const std::string& text) { return folder.Write("test.script", text); }

    GameFolder folder;
};

TEST_F(GameCommandLineTest, HelpListsTheFlagsAndBadCommandLinesExitWithTwo) {
    const GameRun help = RunGame({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* flag : {"--headless", "--fps", "--seed", "--data-dir", "--script",
                             "--quit-after", "--check-content", "--log-level"}) {
        EXPECT_THAT(help.out, HasSubstr(flag));
    }
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // The script passed along with --autoplay is valid, so the refusal can only be about the
    // combination. The --screenshot row does not name --headless itself; it relies on RunHeadless
    // to add it.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--fps", "0"}, "--fps"},
        {{"--log-level", "loud"}, "--log-level"},
        {{"--script", "/no/such.script"}, "/no/such.script"},
        {{"--autoplay", "2", "--script", Script("wait 1\n")}, "--autoplay and --script cannot"},
        {{"--screenshot", folder.Path("a.png")}, "--screenshot and --headless cannot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const GameRun r = folder.RunHeadless(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.CountErr({"zoofight: ", c.reason}), 1) << r.err;
        // A command line error is followed by the pointer to --help, in addition to the line that
        // names the reason.
        EXPECT_EQ(r.CountErr({"Run zoofight --help for the options."}), 1) << r.err;
        EXPECT_FALSE(std::filesystem::exists(folder.data())) << "refused before anything starts";
    }
}

TEST_F(GameCommandLineTest, WithoutADisplayTheGameRunsHeadlessAndSaysSoOnce) {
    // RunGame is used here because RunHeadless would ask for headless mode itself. A nullopt
    // removes the variable from the child's environment, which differs from setting it to an empty
    // text.
    const GameRun r = RunGame({"--data-dir", folder.data(), "--quit-after", "0.1"},
                              {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The loose match shows that the notice appears once in any wording, and the next check fixes
    // the wording itself.
    EXPECT_EQ(r.CountErr({"running headless"}), 1) << r.err;
    EXPECT_EQ(r.CountErr({"zoofight: no display (DISPLAY and WAYLAND_DISPLAY are unset); running "
                          "headless"}),
              1);
    // 0.1 seconds at the default 60 steps a second is 6 frames.
    EXPECT_EQ(r.CountErr({"stopped after 6 frames"}), 1) << r.err;
}

TEST_F(GameCommandLineTest, TheDataFolderIsMadeWhereverItIsAndHoldsTheThreeFiles) {
    // None of the three levels exists yet, so the game has to create the parents as well.
    const std::string nested = folder.Path("a/b/c");
    EXPECT_EQ(RunGame({"--headless", "--quit-after", "3", "--data-dir", nested}).exitCode, 0);
    for (const char* file : {"save.db", "analytics.jsonl", "game.log"})
        EXPECT_TRUE(std::filesystem::exists(nested + "/" + file)) << file;

    // The default: $XDG_DATA_HOME/zoofight, else ~/.local/share/zoofight.
    const std::string xdg = folder.Path("xdg"), home = folder.Path("home");
    EXPECT_EQ(RunGame({"--headless", "--quit-after", "0.1"}, {{"XDG_DATA_HOME", xdg}}).exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(xdg + "/zoofight/save.db"));
    // XDG_DATA_HOME must be removed, or a value inherited from the tester's own session would win
    // over HOME.
    EXPECT_EQ(RunGame({"--headless", "--quit-after", "0.1"},
                      {{"XDG_DATA_HOME", std::nullopt}, {"HOME", home}})
                  .exitCode,
              0);
    EXPECT_TRUE(std::filesystem::exists(home + "/.local/share/zoofight/game.log"));

    // The log keeps every run's lines, from the start line to the last.
    const auto log = ReadLines(nested + "/game.log");
    EXPECT_EQ(
        CountLines(log, {"[info] zoofight: headless at 60 fps, seed ", "data folder " + nested}),
        1);
    // 3 seconds at 60 frames a second makes 180 frames.
    EXPECT_EQ(CountLines(log, {"[info] zoofight: stopped after 180 frames (3 s of game loop)"}), 1);

    // A regular file in the place of a parent folder makes the creation fail for every user, which
    // a folder without write permission would not do for the superuser.
    const std::string blocked = folder.Write("file", "not a folder");
    const GameRun r = RunGame({"--headless", "--quit-after", "0.1", "--data-dir", blocked + "/d"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.CountErr({"zoofight: cannot create the data folder " + blocked + "/d"}), 1)
        << r.err;
}

TEST_F(GameCommandLineTest, FpsSetsTheFixedStepAndQuitAfterCountsLoopSeconds) {
    // The dump comes after one second of loop time, and the long second wait keeps the script
    // running past every --quit-after in the table.
    const std::string script = Script("wait 1\ndump\nwait 100\n");
    struct Case {
        std::vector<std::string> args;
        const char* state;    // "" when the script does not get to its dump
        const char* stopped;  // the last log line's start
    };
    // Frames are rate times seconds: 30 x 2 = 60, 20 x 0.5 = 10, and 60 x 1.5 = 90 at the default
    // rate. The dump falls on frame 30 or 60, when the time is 1.0. The middle run ends at half a
    // second, before its dump, so it prints no state.
    const Case cases[] = {
        {{"--fps", "30", "--quit-after", "2"},
         R"(STATE {"frame":30,"time":1.0,)",
         "stopped after 60 frames (2 s of game loop)"},
        {{"--fps", "20", "--quit-after", "0.5"}, "", "stopped after 10 frames (0.5 s"},
        {{"--quit-after", "1.5"},
         R"(STATE {"frame":60,"time":1.0,)",
         "stopped after 90 frames (1.5 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        std::vector<std::string> args{"--script", script};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const GameRun r = folder.RunHeadless(args);
        EXPECT_EQ(r.exitCode, 0) << "--quit-after ends a script that is still running: " << r.err;
        EXPECT_EQ(r.CountOut({"STATE"}), *c.state ? 1 : 0);
        if (*c.state) {
            EXPECT_EQ(r.CountOut({c.state}), 1) << r.out;
        }
        EXPECT_EQ(r.CountErr({c.stopped}), 1) << r.err;
        // Cutting a script short is no error, but the log has to say which script line the run had
        // reached.
        EXPECT_EQ(r.CountErr({"the run ended with the script at line"}), 1) << r.err;
    }
}

TEST_F(GameCommandLineTest, ARunWithNothingToEndItStopsCleanlyOnCtrlC) {
    // No script and no --quit-after, so the run would go on for ever; the last argument has it
    // interrupted after half a second.
    const GameRun r = RunGame({"--headless", "--data-dir", folder.data()}, {}, 0.5);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // It kept to real time: about 30 frames in half a second (fewer on a slow start), where a
    // free-running loop does thousands.
    const auto log = ReadLines(folder.gameLog());
    ASSERT_EQ(CountLines(log, {"zoofight: stopped after "}), 1);
    const std::string last = log.back();
    // Reads the count out of "stopped after N frames": 6 is the length of "after ", and stol stops
    // at the space behind the digits. This relies on the stop line being the last one in the log.
    const long frames = std::stol(last.substr(last.find("after ") + 6));
    // 600 frames would be ten seconds at 60 a second, so the limit leaves a slow machine ample
    // room and still catches a loop that does not wait.
    EXPECT_LT(frames, 600);
}

TEST_F(GameCommandLineTest, LogLevelFiltersTheConsoleWhileGameLogKeepsInfo) {
    const std::string script = Script("wait 1\n");
    struct Case {
        const char* level;  // "": no --log-level
        bool infoOnConsole, gameInfoOnConsole, debugOnConsole, debugInFile;
    };
    // Without the flag the console shows the launcher's own info lines but not the game's; "info"
    // adds those and "debug" adds the script trace. The file keeps info lines at every level, even
    // "off", and gains debug lines only with "debug".
    for (const Case c :
         {Case{"error", false, false, false, false}, Case{"off", false, false, false, false},
          Case{"", true, false, false, false}, Case{"info", true, true, false, false},
          Case{"debug", true, true, true, true}}) {
        SCOPED_TRACE(c.level);
        // game.log is appended to by each run, so without this the counts of 1 below would grow
        // from case to case.
        std::filesystem::remove_all(folder.data());
        std::vector<std::string> args{"--script", script};
        if (*c.level) args.insert(args.end(), {"--log-level", c.level});
        const GameRun r = folder.RunHeadless(args);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.CountErr({"[info] zoofight: headless at"}), c.infoOnConsole ? 1 : 0);
        // The game's own info lines (ads here) stay in game.log unless asked for.
        EXPECT_EQ(r.CountErr({"[info] Interstitial loaded"}), c.gameInfoOnConsole ? 1 : 0);
        EXPECT_EQ(r.CountErr({"[debug] script line 1: wait 1"}), c.debugOnConsole ? 1 : 0);
        if (std::string(c.level) == "off") {
            // Even warnings and errors are held back, so the whole error stream has to be empty.
            EXPECT_EQ(r.err, "");
        }
        const auto log = ReadLines(folder.gameLog());
        EXPECT_EQ(CountLines(log, {"[info] zoofight: headless at"}), 1);
        EXPECT_EQ(CountLines(log, {"[info] Interstitial loaded"}), 1);
        EXPECT_EQ(CountLines(log, {"[debug] script line 1: wait 1"}), c.debugInFile ? 1 : 0);
    }
}

TEST_F(GameCommandLineTest, SettingsAdsAndRemoteConfigReachTheServices) {
    const std::string settings = Settings(R"("sandbox")", R"("production")");
    // Keys with a leading underscore steer the simulated fetch, and the others are settings.
    // NewFeature is an unknown setting, which earns a warning and lets the run continue.
    const std::string remote = folder.Write(
        "remote.json", R"({"TimeInterstitialScreenView": 30, "_latency": 0.1, "NewFeature": 1})");
    const GameRun r = folder.RunHeadless({"--quit-after", "3", "--settings", settings, "--ads",
                                          "fill=0.25, latency=1", "--remote-config", remote,
                                          "--log-level", "info"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.CountErr({"zoofight: build settings " + settings + " (attribution production"}), 1)
        << r.err;
    // The log shows the options as understood: the space after the comma is gone and the two
    // options not given appear with their defaults.
    EXPECT_EQ(r.CountErr({"zoofight: ads fill=0.25,latency=1,duration=3,fail_display=0"}), 1);
    EXPECT_EQ(r.CountErr({"Interstitial idle interval: 30 seconds"}), 1) << r.err;
    EXPECT_EQ(
        r.CountErr({"[warning] zoofight: --remote-config: ", "\"NewFeature\" is not a setting"}), 1)
        << r.err;

    // The same run without overrides gives the baseline: the interval is 15 seconds here, so the
    // 30 above came from the remote file, and the attribution goes back to sandbox.
    const GameRun plain = folder.RunHeadless({"--quit-after", "3", "--log-level", "info"});
    EXPECT_EQ(plain.CountErr({"zoofight: build settings " + kShippedSettings +
                              " (attribution sandbox, test mode off)"}),
              1)
        << plain.err;
    EXPECT_EQ(plain.CountErr({"Interstitial idle interval: 15 seconds"}), 1) << plain.err;
}

TEST_F(GameCommandLineTest, BadInputsAreAllReportedBeforeTheGameStarts) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> reasons;
    };
    // An unknown key with an underscore is an error, unlike the unknown setting in the previous
    // test, which only warns.
    const std::string badRemote = folder.Write("bad_remote.json", R"({"_bogus": 1})");
    const std::string negative =
        folder.Write("negative.json", R"({"TimeInterstitialScreenView": -5})");
    const std::string text = folder.Write("text.json", R"({"TimeInterstitialScreenView": "soon"})");
    const std::string badScript = Script("wait\n");
    const Case cases[] = {
        {{"--settings", Settings(R"("sandbox")", R"("staging")")},
         {"zoofight: ", "attribution_environment"}},
        {{"--ads", "fill=2"}, {"zoofight: --ads: option 'fill'"}},
        {{"--ads", "speed=1"}, {"zoofight: --ads: unknown option 'speed'"}},
        {{"--remote-config", badRemote}, {"zoofight: --remote-config: ", "_bogus"}},
        {{"--remote-config", negative},
         {"zoofight: --remote-config: ", "\"TimeInterstitialScreenView\" must be a whole number",
          "not -5"}},
        {{"--remote-config", text},
         {"zoofight: --remote-config: ", "TimeInterstitialScreenView", "not the text \"soon\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const GameRun r = folder.RunHeadless(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.CountErr(c.reasons), 1) << r.err;
        // The data folder must still be absent, which shows that the inputs are checked before the
        // game creates anything.
        EXPECT_FALSE(std::filesystem::exists(folder.data()));
    }
    // Two bad inputs in one command line must both be named, so checking goes on after the first
    // problem. The script's line carries its file name and line number.
    const GameRun both = folder.RunHeadless({"--ads", "fill=2", "--script", badScript});
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_EQ(both.CountErr({"zoofight: --ads: "}), 1) << both.err;
    EXPECT_EQ(both.CountErr({"test.script: line 1: wait: expected: wait SECONDS"}), 1) << both.err;
}

// A copy of the game's root folder (config and content) whose boot content is broken.
class BrokenContentTest : public GameCommandLineTest {
  protected:
    // The copy is made in the test's own folder, so the shipped content stays untouched. boot.json
    // is missing from the list because it is written from scratch at the end.
    void SetUp() override {
        folder.Write("root/config/build_settings.json", ReadText(kShippedSettings));
        for (const char* file : {"animals", "recipes", "levels", "tuning", "panels", "zoo"}) {
            const std::string name = std::string("content/") + file + ".json";
            folder.Write("root/" + name, ReadText(ZF_SOURCE_DIR "/" + name));
        }
        // One animal's damage is a word instead of a number.
        std::string animals = ReadText(folder.Path("root/content/animals.json"));
        // The 12 characters are the length of "Damage": 30 with its quotes, and the first match
        // lies in the first animal, hence the path /animals/0/Damage in the reports. If the
        // shipped text changes and find fails, replace throws and the test stops here.
        animals.replace(animals.find("\"Damage\": 30"), 12, "\"Damage\": \"x\"");
        folder.Write("root/content/animals.json", animals);
        // Three separate problems: text where a number belongs, a curve whose first coordinate
        // runs backwards from 1 to 0, and a key that is not known.
        folder.Write("root/content/boot.json",
                     R"({"timeFakeLoadingScene": "slow", "curveLoad": [[1, 0], [0, 1]], "x": 1})");
    }
    // Points the game at the broken copy; a test that leaves this out runs on the shipped content.
    EnvChanges Root() { return {{"ZF_ROOT", folder.Path("root")}}; }
};

// A save the game cannot use (here a folder where save.db should be, which binds even the
// superuser): the run goes on, the player is told once in the log and on screen, and nothing
// is written in its place.
TEST_F(GameCommandLineTest, AnUnusableSaveIsToldOnceAndLeftAlone) {
    std::filesystem::create_directories(folder.save());
    const GameRun r = folder.RunHeadless({"--seed", "3", "--script", Script("wait 3\ndump\n")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.CountErr({"[warning] zoofight: ", "cannot be written",
                          "nothing from this run will "
                          "be kept"}),
              1)
        << r.err;
    // The notice on screen is recognised by its button in the dumped state, three seconds into the
    // run.
    EXPECT_EQ(r.CountOut({"STATE", "\"scene\":2", "BtnSaveNoticeOk"}), 1) << r.out;
    const auto log = ReadLines(folder.gameLog());
    EXPECT_EQ(CountLines(log, {"[error] KeyValueStore: cannot use ", "save.db"}), 1);
    EXPECT_EQ(CountLines(log, {"[warning] zoofight: ", "cannot be written"}), 1);
    EXPECT_TRUE(std::filesystem::is_directory(folder.save()));
    // An empty folder shows that the game neither replaced it nor put files inside it.
    EXPECT_TRUE(std::filesystem::is_empty(folder.save()));
}

TEST_F(GameCommandLineTest, CheckContentPassesOnTheShippedContent) {
    const GameRun r = RunGame({"--check-content"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The 7 files are the six that BrokenContentTest copies plus boot.json; a new content file
    // changes this count and that list.
    EXPECT_EQ(r.CountOut({"zoofight: content OK (7 content files and the build settings)"}), 1)
        << r.out;
}

TEST_F(BrokenContentTest, CheckContentReportsEveryProblemAtOnce) {
    // Breaks the build settings as well, on top of what SetUp did. Settings writes its result
    // elsewhere in the test folder, so the text is read back and stored under the root.
    folder.Write("root/config/build_settings.json",
                 ReadText(Settings(R"("sandbox")", R"("staging")")));
    const GameRun r = RunGame({"--check-content"}, Root());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.CountErr({"zoofight: content/boot.json: /timeFakeLoadingScene: "}), 1) << r.err;
    EXPECT_EQ(r.CountErr({"zoofight: content/boot.json: /curveLoad"}), 1) << r.err;
    EXPECT_EQ(r.CountErr({"zoofight: content/boot.json: /x: unknown key"}), 1) << r.err;
    EXPECT_EQ(r.CountErr({"zoofight: content/animals.json: /animals/0/Damage: "}), 1) << r.err;
    EXPECT_EQ(r.CountErr({"attribution_environment"}), 1) << r.err;
    // Three problems in boot.json, one in animals.json and one in the build settings make five.
    // The total also fails if an extra problem is reported that the lines above do not name.
    EXPECT_EQ(r.CountErr({"zoofight: 5 problems found"}), 1) << r.err;
}

TEST_F(BrokenContentTest, TheGameRefusesToStartOnBrokenContent) {
    // The same root without --check-content: a normal start must make the same checks and stop
    // before it creates the data folder.
    const GameRun r = RunGame({"--headless", "--data-dir", folder.data()}, Root());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.CountErr({"zoofight: content/boot.json: /timeFakeLoadingScene: "}), 1) << r.err;
    EXPECT_FALSE(std::filesystem::exists(folder.data()));
}

TEST_F(GameCommandLineTest, ASeedReplaysAPlayThroughExactly) {
    // A start save, a script, and services whose outcomes are drawn from the random
    // generator (ad fills, fetch failures): the same seed must give byte-identical results
    // every time, including what depends on the local clock and the worker thread.
    const std::string script = Script("wait 2.5\nfocus off\nclock +90\nfocus on\nwait 1\ndump\n");
    const std::string remote =
        folder.Write("remote.json", R"({"TimeInterstitialScreenView": 20, "_fail": 0.5})");
    struct Result {
        std::map<std::string, SaveValue> save;
        std::string analytics, out, log;
    };
    int runs = 0;
    auto play = [&](const std::string& seed) {
        // Each run gets a fresh folder and the same starting save, because a reused one would hand
        // the results of one run to the next.
        const std::string data = folder.Path("run" + std::to_string(++runs));
        WriteSave(data + "/save.db",
                  {{"CHECK_DATA_VER_KEY", IntValue(6)}, {"LEVEL_ID_KEY", IntValue(4)}});
        const GameRun r = RunGame({"--headless", "--data-dir", data, "--seed", seed, "--script",
                                   script, "--remote-config", remote, "--ads", "fill=0.5", "--fps",
                                   "50", "--log-level", "info"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // The console's log lines after the start line (which names the data folder).
        const std::string log = r.err.substr(r.err.find('\n') + 1);
        // Everything a run leaves behind is collected, so a difference can be traced to the save,
        // the analytics, the output or the log.
        return Result{ReadSave(data + "/save.db"), ReadText(data + "/analytics.jsonl"), r.out, log};
    };
    const Result first = play("7");
    // rfind with position 0 tests for a prefix. The waits add up to 3.5 seconds, which at 50
    // frames a second is frame 175, so the focus and clock commands take no frames of their own.
    EXPECT_EQ(first.out.rfind("STATE {\"frame\":175,\"time\":3.5,\"scene\":6,", 0), 0u)
        << first.out;
    EXPECT_FALSE(first.analytics.empty());
    EXPECT_EQ(first.save.at("LEVEL_ID_KEY"), IntValue(4));
    // Seed 7 has to produce at least one failed fill; otherwise equal logs would say little about
    // the random draws. A change in the order of draws may call for another seed.
    EXPECT_THAT(first.log, HasSubstr("failed to load with error code: NoFill"))
        << "the draws this test replays happen";
    for (int i = 1; i <= 3; ++i) {
        const Result again = play("7");
        EXPECT_EQ(again.save, first.save) << "run " << i;
        EXPECT_EQ(again.analytics, first.analytics) << "run " << i;
        EXPECT_EQ(again.out, first.out) << "run " << i;
        EXPECT_EQ(again.log, first.log) << "run " << i;
    }
    // And the seed is what decides them: another seed draws other fills.
    EXPECT_NE(play("8").log, first.log);
}

TEST_F(GameCommandLineTest, TheClockFollowsTheSeedTheOffsetAndTheScript) {
    // The clock commands add up: the second one moves the already shifted clock, not the original.
    const std::string script = Script("wait 3\nclock +7200\nclock -60\n");
    const GameRun replay = folder.RunHeadless(
        {"--seed", "1", "--clock-offset", "3600", "--script", script, "--log-level", "debug"});
    EXPECT_EQ(replay.exitCode, 0) << replay.err;
    // A seeded run starts its manual clock at noon on 1 January 2025, and the offset of 3600
    // seconds makes that 13:00:00. After the three-second wait it shows 13:00:03; adding 7200
    // gives 15:00:03, and taking off 60 gives 14:59:03.
    EXPECT_EQ(replay.CountErr({"local clock 2025-01-01 13:00:00 (manual)"}), 1) << replay.err;
    EXPECT_EQ(replay.CountErr({"last fetch time 2025-01-01 13:00:02"}), 1) << replay.err;
    EXPECT_EQ(replay.CountErr({"script: local clock now 2025-01-01 15:00:03"}), 1) << replay.err;
    EXPECT_EQ(replay.CountErr({"script: local clock now 2025-01-01 14:59:03"}), 1) << replay.err;

    // Without a seed: the wall clock, and a drawn seed that the log names for a replay.
    const GameRun live = folder.RunHeadless({"--quit-after", "0.1"});
    EXPECT_EQ(live.CountErr({"(replay with --seed "}), 1) << live.err;
    // Without a seed the clock must not be the manual one, so the marker from the first run has to
    // be absent.
    EXPECT_EQ(live.CountErr({"(manual)"}), 0) << live.err;
}

}  // namespace
}  // namespace e2e
