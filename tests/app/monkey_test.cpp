/*
 * Drives seeded monkey runs and checks that what they report can be reproduced. The first test
 * breaks an invariant on purpose, then feeds the resulting script, seed, ads setting and start
 * save to a headless GameSession and compares the two final save databases row by row. The second
 * runs one seed twice in separate scratch directories and compares the figures. In the replay, the
 * start save has to be in place before the session starts, and the session has to be gone before
 * its save is read.
 */
#include "app/monkey.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>

#include "app/game_session.h"
#include "support/scratch_dir.h"

namespace {

using engine::testing::ScratchDir;

// Every row of a save's kv table, as text.
std::map<std::string, std::string> Rows(const std::string& path) {
    // A database that can't be opened or queried gives an empty map, not an error, so a caller has
    // to check for a row it expects before comparing two results.
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                rows[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] =
                    reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            }
        }
        // Finalizing a null statement does nothing, so a failed prepare needs no branch. The close
        // below also runs after a failed open, because SQLite can hand back a handle even then.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return rows;
}

const std::vector<app::MonkeySave> kLevelTwo = {
    {"level 2 past the tutorials",
     {{"CHECK_DATA_VER_KEY", 6},
      {"LEVEL_ID_KEY", 2},
      {"COMPLETED_TUTORIAL_CONTROL_KEY", 1},
      {"COMPLETED_TUTORIAL_HYBRID_KEY", 1},
      {"COMPLETED_TUTORIAL_ZOO_KEY", 1}}},
};

// An invariant that breaks once the level has been started and fought for 10 s: the monkey
// stops there, and its script, played from the start save with the episode's seed and ads,
// brings the game to the same save.
TEST(MonkeyTest, TheFirstBrokenInvariantLeavesAScriptThatReplaysIt) {
    ScratchDir dir;
    const std::vector<app::MonkeyInvariant> invariants = {
        {"never 10 s into a fight", [](const app::MonkeyView& v) -> std::string {
             // Static, because the start time has to survive from one check to the next. It also
             // survives from one episode to the next, hence the reset while the clock is still
             // below 0.1 s.
             static double startedAt = -1;
             const double now = v.runtime.time().unscaledTime;
             if (now < 0.1) startedAt = -1;  // a fresh episode
             // An empty string means the invariant holds. Until the save counts a first play, no
             // start time is taken.
             if (v.save.GetInt("NUM_OF_PLAY_LEVEL_KEY_02KEY", 0) < 1) return "";
             if (startedAt < 0) startedAt = now;
             return now - startedAt >= 10 ? "10 s into a fight" : "";
         }}};
    app::MonkeyOptions options;
    options.minutes = 2;
    options.seed = 11;
    options.workDir = dir.path();
    options.saves = &kLevelTwo;
    options.invariants = &invariants;
    const app::MonkeyResult r = app::RunMonkey(options);
    ASSERT_EQ(r.exitCode, 1) << r.detail;
    EXPECT_EQ(r.invariant, "never 10 s into a fight");
    // The 10 s count from a start at or after time 0, so at 60 frames a second the break comes
    // after frame 600.
    EXPECT_GT(r.frame, 10 * 60);
    EXPECT_NE(r.replayCommand.find("--seed " + std::to_string(r.replaySeed)), std::string::npos);
    const std::string script = ScratchDir::Read(r.replayDir + "/replay.script");
    ASSERT_FALSE(script.empty());
    EXPECT_NE(script.find("\ndump\n"), std::string::npos);

    app::Options o;
    o.headless = true;
    o.seed = r.replaySeed;
    o.ads = r.replayAds;
    o.dataDir = dir.File("replay");
    o.scriptFile = r.replayDir + "/replay.script";
    o.logLevel = engine::LogLevel::Off;
    std::filesystem::create_directories(o.dataDir);
    // The directory must exist before the copy, and the copy must precede the launch, or the
    // replay would begin from a different save.
    std::filesystem::copy_file(r.replayDir + "/start.db", o.dataDir + "/save.db");
    std::string error;
    auto plan = app::PlanLaunch(o, &error);
    ASSERT_TRUE(plan) << error;
    {
        // The inner block destroys the session before its save is opened below.
        app::GameSession session(std::move(*plan));
        ASSERT_TRUE(session.Start(app::FrontEnd::Headless, &error)) << error;
        session.RunHeadless();
        EXPECT_EQ(session.Finish(), 0) << "every line of the script ran";
    }
    const auto replayed = Rows(o.dataDir + "/save.db");
    // Guards the comparison that follows: two empty maps would be equal too.
    EXPECT_EQ(replayed.count("NUM_OF_PLAY_LEVEL_KEY_02KEY"), 1u) << "the level was started";
    EXPECT_EQ(replayed, Rows(r.replayDir + "/save.db"));
}

// The same seed plays the same: a run's figures are its seed's; a short run shares its time
// among the saves.
TEST(MonkeyTest, TheSameSeedPlaysTheSameEpisodes) {
    app::MonkeyResult runs[2];
    for (auto& run : runs) {
        ScratchDir dir;
        app::MonkeyOptions options;
        options.minutes = 1.5;
        options.seed = 4;
        options.workDir = dir.path();
        run = app::RunMonkey(options);
        ASSERT_EQ(run.exitCode, 0) << run.invariant << ": " << run.detail;
    }
    // 1.5 minutes are 90 s, or 5400 frames. At 20 s a save that is four full turns and 10 s over,
    // which makes the fifth episode.
    EXPECT_EQ(runs[0].frames, 90 * 60);
    EXPECT_EQ(runs[0].episodes, 5) << "a short run gives each save 20 s";
    EXPECT_EQ(runs[0].saves.size(), 5u);
    EXPECT_EQ(runs[0].checks, runs[0].frames * static_cast<int64_t>(runs[0].invariants));
    EXPECT_EQ(runs[0].actions, runs[1].actions);
    EXPECT_EQ(runs[0].scenes, runs[1].scenes);
    EXPECT_GE(runs[0].scenes.size(), 2u) << "boot and a level at least";
}

}  // namespace
