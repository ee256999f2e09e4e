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

}  // namespace
