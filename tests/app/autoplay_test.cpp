#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/autoplay.h"
#include "combat/game_manager.h"
#include "combat/player_controller.h"
#include "core/player_pref_manager.h"
#include "platform/services/ad_options.h"
#include "platform/services/local_ad_network.h"
#include "platform/services/services.h"
#include "runner/pool_enemy_manager.h"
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
    // Lets the bot play on from the scene it is in until it is done (at most 600 s), calling
    // `frame` with the fighter in every frame of a run level.
    template <class Frame>
    bool PlayRun(AutoplayBot& bot, Frame&& frame) {
        for (int i = 0; i < static_cast<int>(600 / delta()); ++i) {
            Step();
            const bool done = !bot.Tick();
            GameManager* gm = GameManager::Instance();
            PlayerController* p = gm ? gm->PlayerCtrl() : nullptr;
            if (p && p->IsNewControll()) frame(*p);
            if (done) return true;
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
    EXPECT_FALSE(r.run) << "a duel";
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

// Videos that fail to show: every one the bot asks for fails (or half of them, on half of the
// asks a video is ready at all). It goes on without them as a player would, through the
// boosters, the revives, the bonus offer and the animal offer, and finishes its levels.
TEST_F(AutoplayTest, GoesOnWithoutTheVideosThatFailToShow) {
    for (const char* ads : {"fill=1,fail_display=1", "fill=0.5,fail_display=0.5"}) {
        SCOPED_TRACE(ads);
        engine::LocalServiceOptions options;
        ASSERT_TRUE(engine::AdOptions::Parse(ads, &options.ads, nullptr));
        options.ads.latency = 0.1f;
        engine::Services::Get().InstallLocal(options);
        StartAnalytics();
        store.DeleteAll();
        PlayerPrefManager::SetDataVer(6);
        PlayerPrefManager::SetLevelID(3);
        PlayerPrefManager::SetTutorialControlCompleted(true);
        AutoplayBot bot(3);
        bot.SetQuiet(true);
        ASSERT_TRUE(Play(bot, 3 * 600)) << bot.Summary();
        EXPECT_EQ(bot.exitCode(), 0) << bot.Summary();
        EXPECT_EQ(bot.results().size(), 3u) << bot.Summary();
    }
}

// The shop before the start: the bot keeps its reserve (300 coins unless told); level L costs
// round(1.2^L * 200): 240, 288, 346 ... 1238 at level 10, then 1486, 1783, 2140.
struct ShopCase {
    const char* name;
    int32_t animal;  // the chosen one; 4 is a hybrid, on the shop's second tab
    int32_t coins;
    int32_t level;
    int32_t reserve;
    int32_t levelAfter;
    int32_t coinsAfter;  // before the level's earnings
};

void PrintTo(const ShopCase& c, std::ostream* os) {
    *os << c.name;
}

class AutoplayShopTest : public AutoplayTest, public ::testing::WithParamInterface<ShopCase> {};

TEST_P(AutoplayShopTest, LevelsTheFighterUpWhenItCanPayAndKeepItsReserve) {
    const ShopCase& c = GetParam();
    PlayerPrefManager::SetDataVer(6);
    PlayerPrefManager::SetLevelID(1);
    PlayerPrefManager::SetTutorialControlCompleted(true);  // the start panel shows the shop
    PlayerPrefManager::SetUnlockChar(c.animal, true);
    PlayerPrefManager::SetCharSelectID(c.animal);
    PlayerPrefManager::SetLevelChar(c.animal, c.level);
    PlayerPrefManager::SetPlayerCoin(c.coins);
    AutoplayBot::Skill skill;
    skill.coinReserve = c.reserve;
    AutoplayBot bot(1, skill);
    bot.SetQuiet(true);
    ASSERT_TRUE(Play(bot, 600));
    ASSERT_EQ(bot.results().size(), 1u);
    const auto& r = bot.results()[0];
    ASSERT_TRUE(r.won) << bot.Summary();
    EXPECT_EQ(PlayerPrefManager::GetLevelChar(c.animal), c.levelAfter);
    EXPECT_EQ(r.levelUps, c.levelAfter - c.level);
    // The level's line counts its earnings from the shop's closing.
    EXPECT_GT(r.coins, 0);
    EXPECT_EQ(PlayerPrefManager::PlayerCoin() - r.coins, c.coinsAfter);
    for (auto& line : log().lines())
        if (line.level >= engine::LogLevel::Warning) ADD_FAILURE() << line.text;
}

INSTANTIATE_TEST_SUITE_P(
    Coins, AutoplayShopTest,
    ::testing::Values(ShopCase{"OneCoinShortOfPriceAndReserve", 0, 539, 1, 300, 1, 539},
                      ShopCase{"PriceAndReserveExactly", 0, 540, 1, 300, 2, 300},
                      ShopCase{"TwoLevelsTheThirdWouldDipIntoTheReserve", 0, 1000, 1, 300, 3, 472},
                      ShopCase{"DearLevels", 0, 5000, 10, 300, 13, 493},
                      ShopCase{"AHybridFighter", 4, 540, 1, 300, 2, 300},
                      ShopCase{"NeverSpends", 0, 5000, 1, -1, 1, 5000}),
    [](const ::testing::TestParamInfo<ShopCase>& info) { return std::string(info.param.name); });

TEST_F(AutoplayTest, SteersTheFirstRunThroughItsTutorialPanelToAWin) {
    PlayerPrefManager::SetDataVer(6);
    PlayerPrefManager::SetLevelID(2);
    PlayerPrefManager::SetTutorialControlCompleted(true);
    AutoplayBot bot(1);
    bot.SetQuiet(true);
    runtime().LoadSceneNow(0);
    float widest = 0;
    bool dragged = false;
    ASSERT_TRUE(PlayRun(bot, [&](PlayerController& p) {
        if (!p.BodyChar()) return;
        widest = std::max(widest, std::fabs(p.BodyChar()->localPosition().x));
        dragged = dragged || p.isMousePress();
    }));
    ASSERT_EQ(bot.results().size(), 1u);
    const auto& r = bot.results()[0];
    EXPECT_EQ(r.level, 2);
    EXPECT_TRUE(r.run);
    EXPECT_TRUE(r.won) << bot.Summary();
    EXPECT_TRUE(PlayerPrefManager::IsTutNewControlCompleted()) << "the runner panel was shown";
    EXPECT_TRUE(dragged) << "through the real pointer path";
    EXPECT_GT(widest, 1.0f) << "it steered off the middle";
    EXPECT_EQ(PlayerPrefManager::LevelID(), 3);
}

// A save past every tutorial whose fighter is the Foxbear (a hybrid: the run skill shields
// it), on the run level `level`, with a video always ready; the game booted.
void StartRunWithTheFoxbear(engine::Runtime& runtime, int32_t level) {
    constexpr int32_t kFoxbear = 4;
    PlayerPrefManager::SetDataVer(6);
    PlayerPrefManager::SetLevelID(level);
    PlayerPrefManager::SetTutorialHybridCompleted(true);
    PlayerPrefManager::SetUnlockChar(kFoxbear, true);
    PlayerPrefManager::SetCharSelectID(kFoxbear);
    PlayerPrefManager::SetTutorialControlCompleted(true);
    PlayerPrefManager::SetIsTutNewControlCompleted(true);
    PlayerPrefManager::SetTutorialZooCompleted(true);
    runtime.LoadSceneNow(0);
}

TEST_F(AutoplayTest, KeepsTheRunSkillForARowItSeesNoCleanWayThrough) {
    // World 6's second run, dense enough that some row leaves no clean way: the skill is
    // pressed, and only ever with something that costs health in the bot's sight, never on the
    // empty track at the start.
    StartRunWithTheFoxbear(runtime(), 32);
    AutoplayBot bot(1);
    bot.SetQuiet(true);
    int presses = 0;
    int pressesWithATrapInSight = 0;
    bool was = false;
    ASSERT_TRUE(PlayRun(bot, [&](PlayerController& p) {
        if (!p.IsPlay()) return;
        // The skill's video starts in the frame of the press: what the bot saw then.
        const engine::LocalAdNetwork* ads = engine::Services::Get().localAds();
        const engine::ShowingAd* ad = ads ? ads->showing() : nullptr;
        const bool now = ad && ad->placement == "special_skill_reward";
        if (now && !was) {
            ++presses;
            const float z = p.transform().position().z;
            bool trap = false;
            for (const auto& go : PoolEnemyManager::Instance()->listPoolObject()) {
                if (!go || !go->activeInHierarchy()) continue;
                if (!go->CompareTag(p._tagHumandBoom) && !go->CompareTag(p._tagObstacle)) continue;
                const float ahead = go->transform().position().z - z;
                trap = trap || (ahead > -0.6f && ahead < 1.1f * p.MoveVerticalSpeed());
            }
            if (trap) ++pressesWithATrapInSight;
        }
        was = now;
    }));
    ASSERT_EQ(bot.results().size(), 1u);
    EXPECT_TRUE(bot.results()[0].run);
    EXPECT_TRUE(bot.results()[0].won) << bot.Summary();
    ASSERT_GE(presses, 1) << "a run this dense has a row with no clean way through";
    EXPECT_EQ(pressesWithATrapInSight, presses)
        << "pressed with nothing that costs health in sight (the empty track at the start?)";
}

TEST_F(AutoplayTest, ADenseRunWithTheDashTakesEveryEnemyFromThePoolItMadeAtTheStart) {
    // The dash passes rows two and a half times as fast, so the most enemies stand waiting to
    // hide at once. The pool must hold them all from the start: a run creates no object while
    // it runs.
    StartRunWithTheFoxbear(runtime(), 32);
    AutoplayBot bot(1);
    bot.SetQuiet(true);
    size_t made = 0;
    bool grew = false;
    bool dashed = false;
    ASSERT_TRUE(PlayRun(bot, [&](PlayerController& p) {
        const PoolEnemyManager* pool = PoolEnemyManager::Instance();
        if (!pool) return;
        if (made == 0) made = pool->listPoolObject().size();
        grew = grew || pool->listPoolObject().size() != made;
        dashed = dashed || p.MoveVerticalSpeed() > 10.5f;
    }));
    EXPECT_FALSE(grew) << "the pool grew while the run ran";
    ASSERT_EQ(bot.results().size(), 1u);
    EXPECT_TRUE(bot.results()[0].run);
    EXPECT_GT(made, 0u);
    EXPECT_TRUE(dashed) << "the bot never used the dash: the case this checks did not happen";
}

}  // namespace
