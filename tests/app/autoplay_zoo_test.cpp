// The bot in the zoo: the first visit follows the first-land tutorial; the chest that opens by
// itself is claimed and its coins counted apart from the level's.
#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "core/player_pref_manager.h"
#include "support/game_world.h"
#include "zoo/land_manager.h"

namespace {

using engine::testing::GameWorld;

// The saved state is written in SetUp, before Play loads the first scene, and each test adds its
// own changes before it starts the bot.
class AutoplayZooTest : public GameWorld {
  protected:
    void SetUp() override {
        StartAnalytics();
        PlayerPrefManager::SetDataVer(6);
        PlayerPrefManager::SetLevelID(3);
        // The tutorials marked as done here do not include the first-land one, which the first
        // test plays and the second switches off.
        PlayerPrefManager::SetTutorialControlCompleted(true);
        PlayerPrefManager::SetTutorialHybridCompleted(true);
        PlayerPrefManager::SetTutorialZooCompleted(true);
        PlayerPrefManager::SetCheckRateSuccess(true);
        // Above the bot's default reserve of 300 this leaves 30 coins, too few for a fighter
        // level-up at 240.
        PlayerPrefManager::SetPlayerCoin(330);
        // A player at level 3 fights with the Foxbear made in the workshop in world 1.
        PlayerPrefManager::SetUnlockChar(kFoxbear, true);
        PlayerPrefManager::SetCharSelectID(kFoxbear);
    }
    static constexpr int32_t kFoxbear = 4;
    bool Play(AutoplayBot& bot, double seconds) {
        runtime().LoadSceneNow(0);
        const int frames = static_cast<int>(seconds / delta());
        for (int i = 0; i < frames; ++i) {
            Step();
            // Looked up every frame and kept, because the bot has left the zoo again by the time
            // the run ends.
            sawZoo = sawZoo || LandManager::Instance() != nullptr;
            if (!bot.Tick()) return true;
        }
        return false;
    }
    bool sawZoo = false;
};

TEST_F(AutoplayZooTest, TheFirstVisitFollowsTheLandTutorialAndTheLevelGoesOn) {
    AutoplayBot bot(1);
    bot.SetQuiet(true);
    ASSERT_TRUE(Play(bot, 600));
    EXPECT_TRUE(sawZoo);
    EXPECT_TRUE(PlayerPrefManager::IsTutLandCompleted());
    EXPECT_GE(PlayerPrefManager::GetLandLevel(0), 1);
    // A level-up takes time, so when the bot stops it may still be running or have brought the
    // plot to 2 already.
    EXPECT_TRUE(PlayerPrefManager::GetLandIsLevelUping(0) ||
                PlayerPrefManager::GetLandLevel(0) >= 2)
        << "its level-up bought";
    ASSERT_EQ(bot.results().size(), 1u);
    EXPECT_TRUE(bot.results()[0].won);
    EXPECT_NE(bot.Summary().find(", 1 zoo visit, +500 zoo coins"), std::string::npos)
        << bot.Summary();
}

TEST_F(AutoplayZooTest, AChestThatOpensByItselfIsClaimedAndItsCoinsAreTheZoos) {
    PlayerPrefManager::SetIsTutLandCompleted(true);
    PlayerPrefManager::SetLandLevel(0, 3);
    PlayerPrefManager::SetCoinIdle(240);
    AutoplayBot bot(1);
    bot.SetQuiet(true);
    ASSERT_TRUE(Play(bot, 600));
    // Below 240 rather than exactly 0, which leaves room for idle coins gathered after the claim.
    EXPECT_LT(PlayerPrefManager::CoinIdle(), 240) << "claimed";
    ASSERT_EQ(bot.results().size(), 1u);
    const auto& r = bot.results()[0];
    EXPECT_TRUE(r.won);
    // The doubled claim is 2 * 240 = 480, so a level figure that included it could not be under
    // that.
    EXPECT_LT(r.coins, 480) << "the level's coins leave the chest's out";
    EXPECT_NE(bot.Summary().find("+480 zoo coins"), std::string::npos)
        << "doubled for a video: " << bot.Summary();
}

}  // namespace
