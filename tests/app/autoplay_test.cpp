#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "core/player_pref_manager.h"
#include "services/ads_manager.h"
#include "services/global_data_manager.h"
#include "support/game_world.h"

namespace {

using engine::testing::GameWorld;

class AutoplayTest : public GameWorld {
  protected:
    void SetUp() override { StartAnalytics(); }
    // Boots from the fresh save and lets the bot play until it is done or `seconds` pass.
    bool Play(AutoplayBot& bot, double seconds) {
        runtime().LoadSceneNow(0);
        const int frames = static_cast<int>(seconds / delta());
        for (int i = 0; i < frames; ++i) {
            Step();
            if (!bot.Tick()) return true;
        }
        return false;
    }
};

TEST_F(AutoplayTest, WinsTheFirstLevelFromAFreshSave) {
    AutoplayBot bot(1);
    bot.SetQuiet(true);
    ASSERT_TRUE(Play(bot, 600));
    ASSERT_EQ(bot.results().size(), 1u);
    const auto& r = bot.results()[0];
    EXPECT_EQ(r.level, 0);
    EXPECT_TRUE(r.won) << bot.Summary();
    EXPECT_EQ(PlayerPrefManager::LevelID(), 1);
    EXPECT_EQ(PlayerPrefManager::GetCountPlayLevel(0), 1);
    EXPECT_EQ(r.coins, PlayerPrefManager::PlayerCoin());
    EXPECT_GT(r.coins, 0);
    for (auto& line : log().lines())
        if (line.level >= engine::LogLevel::Warning) ADD_FAILURE() << line.text;
}

TEST_F(AutoplayTest, RevivesWhileVideosLastThenReplaysTheWorldFromItsFirstLevel) {
    // A worn-out fighter on the world's boss level, and a player who never dodges.
    PlayerPrefManager::SetDataVer(6);
    PlayerPrefManager::SetLevelID(4);
    PlayerPrefManager::SetCharHP(10);
    AutoplayBot::Skill skill;
    skill.missedDodge = 1;
    AutoplayBot bot(2, skill);
    bot.SetQuiet(true);
    ASSERT_TRUE(Play(bot, 900));
    ASSERT_EQ(bot.results().size(), 2u);
    const auto& lost = bot.results()[0];
    EXPECT_EQ(lost.level, 4);
    EXPECT_FALSE(lost.won);
    EXPECT_EQ(lost.revives, 2) << "a rewarded video is ready for each revive";
    EXPECT_EQ(PlayerPrefManager::GetCountPlayLevel(4), 1) << "revives count no attempt";
    EXPECT_EQ(bot.results()[1].level, 0) << "the replay goes back to the world's first level";
    EXPECT_EQ(CountAnalytics({"\"service\":\"logger\"", "\"event\":\"level_fail\"", "\"level\":4"}),
              3u)
        << "one failure for each death";
    EXPECT_EQ(CountAnalytics({"\"placement\":\"revive_reward\"", "\"action\":\"reward_received\""}),
              2u);
}

}  // namespace
