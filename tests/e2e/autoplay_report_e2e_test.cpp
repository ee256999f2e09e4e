// --autoplay with --report, run as the balance script runs it: the real binary, a fresh save.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/game_process.h"

namespace e2e {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(AutoplayReportE2E, TheReportFollowsTheConsoleLinesAndEndsWithTheSummary) {
    GameFolder folder;
    const std::string report = folder.Path("report.jsonl");
    const GameRun r = folder.RunHeadless(
        {"--seed", "5", "--autoplay", "3", "--autoplay-skill", "novice", "--report", report});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The console keeps its own lines: one a level and the summary.
    EXPECT_EQ(r.CountOut({"level ", " in "}), 3) << r.out;
    EXPECT_EQ(r.CountOut({"autoplay: 3 levels"}), 1) << r.out;

    const std::vector<std::string> lines = ReadLines(report);
    ASSERT_EQ(lines.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        const json l = json::parse(lines[i]);
        ASSERT_EQ(l.at("type"), "level") << lines[i];
        // The same level and result as the console's line for it.
        const std::string word = l.at("won").get<bool>() ? "won" : "lost";
        EXPECT_EQ(r.CountOut({"level " + std::to_string(l.at("level").get<int>()) + " " + word}), 1)
            << lines[i] << "\n"
            << r.out;
    }
    const json summary = json::parse(lines[3]);
    EXPECT_EQ(summary.at("type"), "summary");
    EXPECT_EQ(summary.at("profile"), "Novice");
    EXPECT_EQ(summary.at("seed"), 5);
    EXPECT_EQ(summary.at("levels"), 3);
    EXPECT_EQ(summary.at("coinsAfter"), json::parse(lines[2]).at("coinsAfter"));
    EXPECT_EQ(ReadSave(folder.save()).at("PLAYER_COIN_KEY"),
              IntValue(summary.at("coinsAfter").get<int64_t>()));
}

TEST(AutoplayReportE2E, AReportThatCannotBeWrittenRefusesTheRun) {
    GameFolder folder;
    const GameRun r = folder.RunHeadless(
        {"--seed", "5", "--autoplay", "1", "--report", folder.Path("no/such/folder/r.jsonl")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.CountErr({"zoofight: --report ", "no/such/folder/r.jsonl: "}), 1) << r.err;
    EXPECT_THAT(r.out, Not(HasSubstr("level "))) << "nothing was played";
}

}  // namespace
}  // namespace e2e
