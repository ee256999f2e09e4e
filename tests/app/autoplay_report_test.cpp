/*
 * Checks the JSON lines that AutoplayReport writes, one for each finished level and a summary at
 * the end. Some tests let the bot play whole levels through Play and hand the parsed lines to
 * CheckReport, which proves the coin accounting. The others stage a scene and call Observe by hand
 * with a results list they fill themselves, so the exact coin change and the place it happens in
 * are known. In both ways the report's callback collects the raw text in lines_, and saved values
 * are written before the scene that reads them is loaded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>

#include "app/autoplay.h"
#include "app/autoplay_report.h"
#include "combat/game_manager.h"
#include "combat/player_controller.h"
#include "content/zoo_content.h"
#include "core/player_pref_manager.h"
#include "support/game_world.h"
#include "ui/canvas_manager.h"
#include "zoo/chest_idle_panel_controller.h"

namespace {

using engine::testing::GameWorld;
using nlohmann::json;

// The keys under "earned" and "spent" in every level line. A place added to the report has to be
// added here too, or Sum leaves its coins out and the balance check in CheckReport fails.
constexpr const char* kPlaces[] = {"level", "shop", "workshop", "zoo"};

// at() throws when a place is missing, so a line without one of the four keys fails the test
// instead of counting as zero.
int64_t Sum(const json& byPlace) {
    int64_t sum = 0;
    for (const char* place : kPlaces)
        sum += byPlace.at(place).get<int64_t>();
    return sum;
}

class AutoplayReportTest : public GameWorld {
  protected:
    void SetUp() override { StartAnalytics(); }

    // The summary repeats the profile name and the seed, and CheckReport expects exactly "Regular"
    // and 7. The callback captures this, so a report must not outlive its fixture.
    AutoplayReport MakeReport() {
        return AutoplayReport({"Regular", 7, true},
                              [this](const std::string& line) { lines_.push_back(line); });
    }
    // Boots and lets the bot play, the report looking after every turn as --report does.
    bool Play(AutoplayBot& bot, AutoplayReport& report, double seconds) {
        runtime().LoadSceneNow(0);
        // Game seconds become a number of frames. Running out of frames returns false without
        // calling Finish, so no summary line exists then and callers assert the result first.
        const int frames = static_cast<int>(seconds / delta());
        for (int i = 0; i < frames; ++i) {
            Step();
            const bool more = bot.Tick();
            // Observe comes after Tick and before the check for the end, so the last level's line
            // is written in the turn the bot stops and stands before the summary.
            report.Observe(bot.results());
            if (!more) {
                report.Finish(bot.results(), bot.exitCode());
                return true;
            }
        }
        return false;
    }
    std::vector<json> Lines() const {
        std::vector<json> out;
        for (const auto& line : lines_)
            out.push_back(json::parse(line));
        return out;
    }

    // What every report must hold, whatever was played: each field, coins that add up line
    // by line and from one line to the next, levels in the game's order, and a summary that
    // is the sum of the lines.
    void CheckReport(const std::vector<json>& lines, size_t levels) {
        // One line per level and the summary. A failed ASSERT leaves only this helper, which keeps
        // the loops below from indexing past the end. The caller must pass at least one level, as
        // lines[levels - 1] is read further down.
        ASSERT_EQ(lines.size(), levels + 1);
        for (size_t i = 0; i < levels; ++i) {
            SCOPED_TRACE(lines[i].dump());
            const json& l = lines[i];
            EXPECT_EQ(l.at("type"), "level");
            EXPECT_EQ(l.at("index"), i);
            const int level = l.at("level").get<int>();
            // Six levels make a world, counted from 1: level 4 is in world 1, level 6 opens world
            // 2.
            EXPECT_EQ(l.at("world"), level / 6 + 1);
            // Level scenes start at build index 2 and repeat after 36 levels: level 4 plays in
            // scene 6, level 35 in scene 37, level 36 in scene 2 again.
            EXPECT_EQ(l.at("scene"), level % 36 + 2);
            EXPECT_THAT(l.at("kind").get<std::string>(), ::testing::AnyOf("duel", "run"));
            EXPECT_TRUE(l.at("won").is_boolean());
            EXPECT_GE(l.at("revives").get<int>(), 0);
            EXPECT_GT(l.at("seconds").get<double>(), 0);
            // Every coin gained or lost during the level must be booked under some place. With
            // 1000 before and 528 spent, coinsAfter has to be 472 plus whatever was earned.
            EXPECT_EQ(
                l.at("coinsAfter").get<int64_t>(),
                l.at("coinsBefore").get<int64_t>() + Sum(l.at("earned")) - Sum(l.at("spent")));
            for (const char* place : kPlaces) {
                EXPECT_GE(l.at("earned").at(place).get<int64_t>(), 0) << place;
                EXPECT_GE(l.at("spent").at(place).get<int64_t>(), 0) << place;
            }
            EXPECT_GE(l.at("fighter").at("id").get<int>(), 0);
            EXPECT_FALSE(l.at("fighter").at("name").get<std::string>().empty());
            EXPECT_GE(l.at("fighter").at("level").get<int>(), 1);
            EXPECT_TRUE(l.at("fighter").at("hybrid").is_boolean());
            EXPECT_TRUE(l.at("boosters").is_array());
            EXPECT_TRUE(l.at("videos").is_array());
            EXPECT_GT(l.at("prices").at("levelUp").get<int>(), 0);
            EXPECT_GT(l.at("prices").at("randomAnimal").get<int>(), 0);
            // The last level has no successor: the line after it is the summary, which has no
            // level to compare.
            if (i + 1 < levels) {
                const json& next = lines[i + 1];
                // No gap between lines: coins that change between two levels must be counted in
                // one of them.
                EXPECT_EQ(next.at("coinsBefore"), l.at("coinsAfter"));
                // A win leads to the next level, a loss back to its world's first level.
                EXPECT_EQ(next.at("level"), l.at("won") ? level + 1 : level - level % 6);
            }
        }
        const json& s = lines.back();
        SCOPED_TRACE(s.dump());
        EXPECT_EQ(s.at("type"), "summary");
        EXPECT_EQ(s.at("profile"), "Regular");
        EXPECT_EQ(s.at("seed"), 7);
        EXPECT_EQ(s.at("levels"), levels);
        EXPECT_EQ(s.at("coinsBefore"), lines.front().at("coinsBefore"));
        EXPECT_EQ(s.at("coinsAfter"), lines[levels - 1].at("coinsAfter"));
        // Compared with the saved balance itself, which works because Play returns in the turn the
        // summary is written, before another frame can change the coins.
        EXPECT_EQ(s.at("coinsAfter"), PlayerPrefManager::PlayerCoin());
        int won = 0, clean = 0;
        size_t videos = 0;
        for (size_t i = 0; i < levels; ++i) {
            won += lines[i].at("won").get<bool>() ? 1 : 0;
            // The && binds tighter than the ?:, so this adds 1 only for a level that was both won
            // and played without a revive.
            clean += lines[i].at("won").get<bool>() && lines[i].at("revives") == 0 ? 1 : 0;
            videos += lines[i].at("videos").size();
        }
        EXPECT_EQ(s.at("won"), won);
        EXPECT_EQ(s.at("lost"), static_cast<int>(levels) - won);
        EXPECT_EQ(s.at("wonWithoutRevive"), clean);
        EXPECT_EQ(s.at("videos"), videos);
        EXPECT_EQ(s.at("stuck"), false);
    }

    // Raw text in the order the report wrote it, one JSON object per entry. A test that makes
    // several reports has to clear it between them.
    std::vector<std::string> lines_;
};

// The bot keeps 300 coins by default: 1000 - 240 = 760, 760 - 288 = 472, and a third level-up at
// 346 would leave 126, so it stops after two.
TEST_F(AutoplayReportTest, AShortRunWithShoppingAddsUpLineByLine) {
    // Coins to level the fighter up twice before the first start (240 + 288, keeping 300).
    PlayerPrefManager::SetDataVer(6);
    PlayerPrefManager::SetLevelID(1);
    PlayerPrefManager::SetTutorialControlCompleted(true);
    PlayerPrefManager::SetPlayerCoin(1000);
    AutoplayBot bot(3);
    bot.SetQuiet(true);
    AutoplayReport report = MakeReport();
    ASSERT_TRUE(Play(bot, report, 900));
    const auto lines = Lines();
    CheckReport(lines, 3);
    const json& first = lines[0];
    EXPECT_EQ(first.at("level"), 1);
    EXPECT_EQ(first.at("coinsBefore"), 1000);
    EXPECT_EQ(first.at("spent").at("shop"), 240 + 288);
    EXPECT_EQ(first.at("levelUps"), 2);
    // CheckReport has shown that no place's figure is negative, so a total equal to the shop's
    // share means the other three are zero.
    EXPECT_EQ(Sum(first.at("spent")), 240 + 288) << "only the shop took coins";
    ASSERT_TRUE(first.at("won").get<bool>());
    EXPECT_EQ(first.at("earned").at("level"), bot.results()[0].coins)
        << "the level's pay is the bot's own figure";
    // The price is the one that applies after the purchases: 200 * 1.2^3 = 345.6, rounded to 346,
    // not the 240 the fighter started at.
    EXPECT_EQ(first.at("prices").at("levelUp"), 346) << "the price of level 3, once at level 3";
    EXPECT_EQ(lines[1].at("fighter").at("level"), 3)
        << "the levels bought show from the next scene";
}

TEST_F(AutoplayReportTest, ALossWithRevivesCountsItsVideosAndGoesBackToTheWorldStart) {
    // A worn-out fighter on the world's boss level, and a player who never dodges.
    PlayerPrefManager::SetDataVer(6);
    PlayerPrefManager::SetLevelID(4);
    PlayerPrefManager::SetCharHP(10);
    AutoplayBot::Skill skill;
    skill.missedDodge = 1;
    AutoplayBot bot(2, skill);
    bot.SetQuiet(true);
    AutoplayReport report = MakeReport();
    ASSERT_TRUE(Play(bot, report, 900));
    const auto lines = Lines();
    CheckReport(lines, 2);
    const json& lost = lines[0];
    EXPECT_EQ(lost.at("won"), false);
    EXPECT_EQ(lost.at("revives"), 2);
    // Only the revive entries are counted, so a video watched for something else in the same level
    // does not disturb the number.
    EXPECT_EQ(std::count(lost.at("videos").begin(), lost.at("videos").end(), "revive_reward"), 2)
        << lost.dump();
    EXPECT_EQ(lines[1].at("level"), 0);
    // Two levels were played, so lines[2] is the summary. Its total equals the lost level's 2,
    // which means the replay of level 0 took no revive.
    EXPECT_EQ(lines[2].at("revives"), 2);
}

// Coins that change while the player is somewhere count there, and only there.
struct PlaceCase {
    // Becomes the suffix of the test's name, where googletest accepts only letters, digits and
    // underscores, without spaces.
    const char* name;
    int scene;          // build index: 1 the zoo, 2 a level scene
    const char* panel;  // a level canvas panel shown while the coins change, or none
    int32_t change;     // coins added (negative: taken)
    const char* place;  // where the line counts them
};

// googletest finds this through argument-dependent lookup, so it must stay in the namespace of
// PlaceCase. Without it a failure prints the struct's raw bytes.
void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class AutoplayReportPlaceTest : public AutoplayReportTest,
                                public ::testing::WithParamInterface<PlaceCase> {};

// An unknown name gives an empty reference, which the caller's ASSERT_TRUE turns into a failure
// naming the panel.
engine::Ref<engine::GameObject> Panel(CanvasManager& cm, const std::string& name) {
    if (name == "shop") return cm._zooShopPanel;
    if (name == "workshop") return cm._hybridPanel;
    return {};
}

TEST_P(AutoplayReportPlaceTest, CoinsCountWhereTheyChanged) {
    const PlaceCase& c = GetParam();
    PlayerPrefManager::SetDataVer(6);
    PlayerPrefManager::SetPlayerCoin(2000);
    runtime().LoadSceneNow(c.scene);
    Step();
    AutoplayReport report = MakeReport();
    std::vector<AutoplayBot::LevelResult> results;
    report.Observe(results);  // the balance counts from here
    engine::Ref<engine::GameObject> panel;
    // The zoo cases have an empty panel name and skip this. If a shop or workshop case found no
    // CanvasManager, no panel would open and the place assertion below would stop the test.
    if (CanvasManager* cm = CanvasManager::Instance(); cm && *c.panel) {
        panel = Panel(*cm, c.panel);
        ASSERT_TRUE(panel) << c.panel;
        panel->SetActive(true);
    }
    Step();
    // Checks the setup before the coins move: if the panel did not count as the current place, the
    // figures below would prove nothing about it.
    ASSERT_EQ(AutoplayReport::PlaceName(AutoplayReport::CurrentPlace()), std::string(c.place));
    PlayerPrefManager::SetPlayerCoin(2000 + c.change);
    Step();
    // This look happens while the panel is still open. Closing it first would leave the report to
    // find the change with the level's own screen showing.
    report.Observe(results);
    if (panel) panel->SetActive(false);
    // The level ends back on the level's own screen with a change of its own.
    PlayerPrefManager::SetPlayerCoin(2000 + c.change + 5);
    // An empty result stands for a finished level. The list growing by one makes the next Observe
    // write the line.
    results.push_back({});
    report.Observe(results);
    ASSERT_EQ(lines_.size(), 1u);
    const json line = json::parse(lines_[0]);
    SCOPED_TRACE(line.dump());
    // Reading a missing key through operator[] gives 0, so places not named here are expected to
    // show no coins at all.
    std::map<std::string, int64_t> earned, spent;
    (c.change > 0 ? earned : spent)[c.place] += std::abs(c.change);
    // ShopSells expects 240 spent in the shop and 5 earned in the level, ending at 2000 - 240 + 5
    // = 1765. LevelPays puts both gains in one place: 150 + 5 = 155.
    earned[c.scene == 1 ? "zoo" : "level"] += 5;
    for (const char* place : kPlaces) {
        EXPECT_EQ(line.at("earned").at(place), earned[place]) << place;
        EXPECT_EQ(line.at("spent").at(place), spent[place]) << place;
    }
    EXPECT_EQ(line.at("coinsBefore"), 2000);
    EXPECT_EQ(line.at("coinsAfter"), 2000 + c.change + 5);
}

INSTANTIATE_TEST_SUITE_P(
    Places, AutoplayReportPlaceTest,
    ::testing::Values(PlaceCase{"LevelPays", 2, "", 150, "level"},
                      PlaceCase{"ShopSells", 2, "shop", -240, "shop"},
                      PlaceCase{"ShopPaysForAVideo", 2, "shop", 250, "shop"},
                      PlaceCase{"WorkshopTakes", 2, "workshop", -100, "workshop"},
                      PlaceCase{"ZooEarns", 1, "", 600, "zoo"},
                      PlaceCase{"ZooSpends", 1, "", -1500, "zoo"}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// Both passes load the same scene and push the same empty result. Only the fighter's control flag
// differs, so the kind can come from nothing else.
TEST_F(AutoplayReportTest, TheKindIsWhatTheLevelsFighterIs) {
    PlayerPrefManager::SetDataVer(6);
    for (const bool steered : {false, true}) {
        SCOPED_TRACE(steered ? "steered" : "duel");
        // Each pass expects exactly one line, so the line of the pass before has to go.
        lines_.clear();
        runtime().LoadSceneNow(2);
        Step();
        GameManager* gm = GameManager::Instance();
        ASSERT_TRUE(gm && gm->PlayerCtrl());
        gm->PlayerCtrl()->SetIsNewControll(steered);
        AutoplayReport report = MakeReport();
        std::vector<AutoplayBot::LevelResult> results;
        report.Observe(results);
        results.push_back({});
        report.Observe(results);
        ASSERT_EQ(lines_.size(), 1u);
        EXPECT_EQ(json::parse(lines_[0]).at("kind"), steered ? "run" : "duel");
    }
}

// The chest holds the zoo's earnings: a claim made on a level's screen is the zoo's, and a
// level's own pay in the same turn stays the level's.
TEST_F(AutoplayReportTest, ChestClaimsInALevelSceneAreTheZoos) {
    PlayerPrefManager::SetDataVer(6);
    PlayerPrefManager::SetPlayerCoin(1000);
    runtime().LoadSceneNow(2);
    Step();
    AutoplayReport report = MakeReport();
    std::vector<AutoplayBot::LevelResult> results;
    report.Observe(results);
    ChestIdlePanelController* chest = ChestIdlePanelController::Instance();
    ASSERT_TRUE(chest);
    PlayerPrefManager::SetCoinIdle(120);
    chest->BtnChest_Click();
    chest->BtnClaim_Click();
    ASSERT_EQ(PlayerPrefManager::PlayerCoin(), 1120);
    // Set before the report looks again, so one Observe meets a rise of 270 and must split it into
    // 120 for the zoo and 150 for the level. The balance alone cannot tell the two apart.
    PlayerPrefManager::SetPlayerCoin(1120 + 150);
    report.Observe(results);
    // A claim and a purchase in one turn: the claim is still counted whole.
    PlayerPrefManager::SetCoinIdle(40);
    chest->BtnClaim_Click();
    // The balance falls by only 60 in this turn, yet the line must show 40 earned in the zoo and
    // 100 spent in the level, not a net loss of 60.
    PlayerPrefManager::SetPlayerCoin(PlayerPrefManager::PlayerCoin() - 100);
    results.push_back({});
    report.Observe(results);
    ASSERT_EQ(lines_.size(), 1u);
    const json line = json::parse(lines_[0]);
    SCOPED_TRACE(line.dump());
    EXPECT_EQ(line.at("earned").at("zoo"), 120 + 40);
    EXPECT_EQ(line.at("earned").at("level"), 150);
    EXPECT_EQ(line.at("spent").at("level"), 100);
    EXPECT_EQ(line.at("coinsAfter"), 1000 + 120 + 150 + 40 - 100);
}

// The zoo's prices follow the plots' levels: the next plot of the row to unlock and the
// cheapest level-up of an unlocked plot, each gone when there is none left to buy.
struct ZooPriceCase {
    const char* name;
    // Saved level by plot id: 0 is locked, and a plot at 3 has no further level-up to sell.
    std::array<int32_t, 5> levels;
    int32_t unlock;   // the plot whose unlock price shows, -1: none
    int32_t levelUp;  // the plot whose level-up price shows, -1: none
};

void PrintTo(const ZooPriceCase& c, std::ostream* os) {
    *os << c.name;
}

class AutoplayReportZooPriceTest : public AutoplayReportTest,
                                   public ::testing::WithParamInterface<ZooPriceCase> {};

TEST_P(AutoplayReportZooPriceTest, PricesNameWhatTheZooSellsNext) {
    const ZooPriceCase& c = GetParam();
    PlayerPrefManager::SetDataVer(6);
    for (int32_t id = 0; id < 5; ++id)
        PlayerPrefManager::SetLandLevel(id, c.levels[id]);
    runtime().LoadSceneNow(2);
    Step();
    AutoplayReport report = MakeReport();
    // The list already holds one result, so a single Observe writes the line. Prices need no
    // earlier look at the balance.
    std::vector<AutoplayBot::LevelResult> results{{}};
    report.Observe(results);
    ASSERT_EQ(lines_.size(), 1u);
    const json prices = json::parse(lines_[0]).at("prices");
    SCOPED_TRACE(prices.dump());
    const auto& lands = content::Zoo().lands;
    // CostAt takes the level a plot has now: 0 gives its unlock price, 1 the price of going to
    // level 2. Amounts come from the content, so the cases fix which plot is quoted and not what
    // it costs.
    auto cost = [&](int32_t id, int32_t level) { return lands.at(id)->CostAt(level); };
    std::map<std::string, int32_t> want;
    if (c.unlock >= 0) want["zooUnlock"] = cost(c.unlock, 0);
    if (c.levelUp >= 0) want["zooLevelUp"] = cost(c.levelUp, c.levels[c.levelUp]);
    // A key left out of want must be absent from the JSON as well; a price of 0 would not do. For
    // an expected key, value() falls back to 0, so a missing one shows up as a mismatch instead of
    // an exception.
    for (const char* key : {"zooUnlock", "zooLevelUp"}) {
        if (want.count(key))
            EXPECT_EQ(prices.value(key, 0), want[key]) << key;
        else
            EXPECT_FALSE(prices.contains(key)) << key;
    }
}

// In CheapestLevelUp plot 3 is the first locked one, and plot 0 is the cheapest to raise although
// its level is higher than that of plots 1 and 2. In TopPlotsSkipped plot 0 is at the top, so plot
// 1 is quoted.
INSTANTIATE_TEST_SUITE_P(Zoo, AutoplayReportZooPriceTest,
                         ::testing::Values(ZooPriceCase{"FreshZoo", {0, 0, 0, 0, 0}, 0, -1},
                                           ZooPriceCase{"FirstPlotOpen", {1, 0, 0, 0, 0}, 1, 0},
                                           ZooPriceCase{"CheapestLevelUp", {2, 1, 1, 0, 0}, 3, 0},
                                           ZooPriceCase{"TopPlotsSkipped", {3, 1, 0, 0, 0}, 2, 1},
                                           ZooPriceCase{"AllDone", {3, 3, 3, 3, 3}, -1, -1}),
                         [](const ::testing::TestParamInfo<ZooPriceCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
