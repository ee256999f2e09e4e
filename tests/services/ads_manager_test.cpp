/*
 * Drives the ad manager against the local ad network, whose fill, latency and display failures
 * each test sets through its options. A test usually steps until both full-screen ads are loaded,
 * asks the manager to show one, then steps on until the log, a callback or the network tells the
 * outcome. Interstitials and rewarded ads share one pause: showing either makes the next
 * interstitial be refused until the pause ends by time, by a refusal or by a failed display.
 * Analytics lines are counted to check what a rewarded ad reports.
 */
#include "services/ads_manager.h"
#include "core/game_config.h"
#include "platform/services/local_ad_network.h"
#include "services/global_data_manager.h"
#include "support/game_world.h"

namespace {

using engine::testing::GameWorld;

class AdsManagerTest : public GameWorld {
  protected:
    void SetUp() override {
        StartAnalytics();
        // Set before the manager is created, so that the loads it starts already find ads to fill
        // them.
        ads().SetOptions(Options(1.0f));
        auto& data = Make("Global").AddComponent<GlobalDataManager>();
        data.SetIsTestGame(false);
        manager = &Make("Ads").AddComponent<AdsManager>();
        // The pause of 30 seconds is the figure the timer test steps around.
        manager->SetTimeBetweenInterShow(30);
    }
    // A fill of 1 lets loads succeed and 0 makes them fail with NoFill. The latency is part of the
    // gap between retries, and the duration leaves a full second in which an ad can be closed
    // early.
    static engine::AdOptions Options(float fill) {
        engine::AdOptions o;
        o.fill = fill;
        o.latency = 0.1f;
        o.duration = 1.0f;
        return o;
    }
    engine::LocalAdNetwork& ads() { return *engine::Services::Get().localAds(); }
    // Steps until both full-screen ads are loaded.
    void UntilLoaded() {
        ASSERT_TRUE(StepUntil([&] {
            return engine::Services::Get().ads().IsInterstitialReady(
                       GameConfig::settings().interstitialAdUnitId) &&
                   engine::Services::Get().ads().IsRewardedReady(
                       GameConfig::settings().rewardedAdUnitId);
        }));
    }
    AdsManager* manager = nullptr;
};

TEST_F(AdsManagerTest, RetryDelaysDoubleUpToSixtyFourAndResetOnSuccess) {
    struct Case {
        int attempt;
        float delay;
    };
    // The delay is 2 to the power of the attempt, held at 64: attempt 5 gives 32, attempt 6 gives
    // 64 and attempt 10 still gives 64.
    for (const Case c : {Case{1, 2}, Case{2, 4}, Case{5, 32}, Case{6, 64}, Case{10, 64}}) {
        EXPECT_FLOAT_EQ(AdsManager::RetryDelay(c.attempt), c.delay) << c.attempt;
    }
    // Observed: with no fill, the gaps between failed interstitial loads grow 2, 4, 8, ...
    ads().SetOptions(Options(0));
    std::vector<float> failures;
    int seen = 0;
    // The frame limit ends the loop when the retries stop coming; the count below then fails the
    // test.
    for (int frame = 0; frame < 60 * 40 && failures.size() < 4; ++frame) {
        Step();
        // The attempt counter changes once per failed load, so the moment of each change is the
        // time of a failure.
        if (manager->interstitialRetryAttempt() != seen) {
            seen = manager->interstitialRetryAttempt();
            failures.push_back(engine::Time::time());
        }
    }
    ASSERT_EQ(failures.size(), 4u);
    for (size_t i = 1; i < failures.size(); ++i) {
        // The gap after failure i is its retry delay plus the time the next load takes to fail:
        // 2.1, 4.1 and 8.1 seconds.
        const float expected = AdsManager::RetryDelay(static_cast<int>(i)) + 0.1f;  // + latency
        EXPECT_NEAR(failures[i] - failures[i - 1], expected, 0.05f) << i;
    }
    ads().SetOptions(Options(1));
    // After the fourth failure the wait is 16 seconds, so the limit of 20 leaves room for the load
    // that succeeds.
    EXPECT_TRUE(StepUntil([&] { return manager->interstitialRetryAttempt() == 0; }, 20));
    EXPECT_TRUE(log().Contains("Interstitial loaded"));
    EXPECT_TRUE(log().Contains("Interstitial failed to load with error code: NoFill"));
}

TEST_F(AdsManagerTest, InterstitialPauseRefusesThenARefusalEndsThePause) {
    UntilLoaded();
    std::vector<std::string> failures;
    manager->ShowInterstitial([&](const std::string& e) { failures.push_back(e); });
    EXPECT_FALSE(manager->isShowInterAvailible());
    // The first ad has to be closed and a new one loaded, so that the refusal below can come only
    // from the pause.
    EXPECT_TRUE(StepUntil([&] { return log().Contains("Interstitial dismissed"); }, 5));
    UntilLoaded();
    manager->ShowInterstitial([&](const std::string& e) { failures.push_back(e); });
    // The single entry also shows that the first, successful show did not call the failure
    // callback.
    EXPECT_EQ(failures, (std::vector<std::string>{"No Ads Ready"})) << "paused";
    EXPECT_TRUE(log().Contains("No Ads"));
    EXPECT_TRUE(manager->isShowInterAvailible()) << "a refusal ends the pause";
    manager->ShowInterstitial(nullptr);
    EXPECT_FALSE(manager->isShowInterAvailible()) << "shown right after the refusal";
}

TEST_F(AdsManagerTest, PauseTimerRunsInGameTime) {
    UntilLoaded();
    manager->ShowInterstitial(nullptr);
    engine::Time::SetTimeScale(0);
    // Longer than the 30-second pause, so only a stopped game clock can keep it in force.
    StepSeconds(40);
    EXPECT_FALSE(manager->isShowInterAvailible()) << "the pause stands still at time scale 0";
    engine::Time::SetTimeScale(1);
    StepSeconds(30.1);
    EXPECT_TRUE(manager->isShowInterAvailible());
}

TEST_F(AdsManagerTest, RewardCallsSuccessSendsEventsAndPausesInterstitials) {
    UntilLoaded();
    int rewarded = 0;
    std::vector<std::string> failed;
    manager->ShowRewardedAd(
        "revive_reward", [&] { ++rewarded; }, [&](const std::string& e) { failed.push_back(e); });
    EXPECT_TRUE(StepUntil([&] { return log().Contains("Rewarded ad dismissed"); }, 5));
    EXPECT_EQ(rewarded, 1);
    EXPECT_TRUE(failed.empty());
    // One show is written as two lines that name the event and one that names the action; the
    // received reward below follows the same pattern.
    EXPECT_EQ(CountAnalytics({"\"event\":\"ad_reward_show\"", "revive_reward"}), 2u);
    EXPECT_EQ(CountAnalytics({"\"action\":\"show\"", "\"adType\":\"rewarded_video\"",
                              "\"placement\":\"revive_reward\""}),
              1u);
    EXPECT_EQ(CountAnalytics({"\"event\":\"ad_reward_received\""}), 2u);
    EXPECT_EQ(CountAnalytics({"\"action\":\"reward_received\""}), 1u);
    // A fresh interstitial is loaded first, so the refusal is due to the pause and not to a
    // missing ad.
    UntilLoaded();
    std::vector<std::string> inter;
    manager->ShowInterstitial([&](const std::string& e) { inter.push_back(e); });
    EXPECT_EQ(inter, (std::vector<std::string>{"No Ads Ready"})) << "paused after a reward";
}

TEST_F(AdsManagerTest, ClosedEarlyOrNotReadyCallsOnlyWhatItShould) {
    int rewarded = 0;
    std::vector<std::string> failed;
    manager->ShowRewardedAd(
        "win_spin_reward", [&] { ++rewarded; }, nullptr);
    EXPECT_TRUE(log().Contains("AdRW not ready")) << "nothing loaded yet, no failure callback";
    manager->ShowRewardedAd(
        "win_spin_reward", [&] { ++rewarded; }, [&](const std::string& e) { failed.push_back(e); });
    EXPECT_EQ(failed, (std::vector<std::string>{"AdRW not ready"}));
    failed.clear();
    UntilLoaded();
    manager->ShowRewardedAd(
        "win_spin_reward", [&] { ++rewarded; }, [&](const std::string& e) { failed.push_back(e); });
    // The ad must be on screen before it is closed, and closing it at once keeps it short of its
    // one-second duration.
    ASSERT_TRUE(StepUntil([&] { return ads().showing() != nullptr; }, 2));
    ads().Close();
    StepSeconds(1);
    EXPECT_EQ(rewarded, 0) << "closed before the reward";
    EXPECT_TRUE(failed.empty());
}

TEST_F(AdsManagerTest, DisplayFailureReportsThePlacementAndReloads) {
    UntilLoaded();
    auto o = Options(1);
    // Changed only after loading, so the ad is ready and it is its display that fails.
    o.failDisplay = 1;
    ads().SetOptions(o);
    std::vector<std::string> failed;
    manager->ShowRewardedAd("booster_buy_HP", nullptr,
                            [&](const std::string& e) { failed.push_back(e); });
    EXPECT_TRUE(StepUntil([&] { return !failed.empty(); }, 2));
    EXPECT_EQ(failed[0], "Rewarded ad failed to display with error code: DisplayFailed");
    EXPECT_EQ(CountAnalytics({"\"event\":\"ad_reward_show_fail\"", "booster_buy_HP"}), 2u);
    EXPECT_EQ(CountAnalytics({"\"action\":\"failed_show\"", "booster_buy_HP"}), 1u);
}

TEST_F(AdsManagerTest, InterstitialDisplayFailureEndsThePauseCallsBackAndReloads) {
    UntilLoaded();
    auto o = Options(1);
    o.failDisplay = 1;
    ads().SetOptions(o);
    std::vector<std::string> failed;
    manager->ShowInterstitial([&](const std::string& e) { failed.push_back(e); });
    // The pause starts with the call itself, before the outcome of the display is known.
    EXPECT_FALSE(manager->isShowInterAvailible());
    ASSERT_TRUE(StepUntil([&] { return !failed.empty(); }, 2));
    EXPECT_EQ(failed, (std::vector<std::string>{
                          "Interstitial failed to display with error code: DisplayFailed"}));
    EXPECT_TRUE(manager->isShowInterAvailible()) << "a failed show ends the pause";
    ads().SetOptions(Options(1));
    UntilLoaded();
    manager->ShowInterstitial([&](const std::string& e) { failed.push_back(e); });
    ASSERT_TRUE(StepUntil([&] { return ads().showing() != nullptr; }, 2)) << "reloaded and shown";
    // Still the one failure from before: the second show added none.
    EXPECT_EQ(failed.size(), 1u);
}

TEST_F(AdsManagerTest, TestSwitchShowsNothingAndRewardsAtOnce) {
    GlobalDataManager::Instance()->SetIsTestGame(true);
    // Ads are ready here, so nothing being shown is the work of the test switch and not of an
    // empty network.
    UntilLoaded();
    int rewarded = 0;
    manager->ShowRewardedAd(
        "levelup_animal", [&] { ++rewarded; }, nullptr);
    // Checked without a step in between, so the reward must be given inside the call.
    EXPECT_EQ(rewarded, 1);
    manager->ShowInterstitial([&](const std::string&) { ADD_FAILURE() << "no callback"; });
    manager->ShowBannerVisibility(true);
    StepSeconds(1);
    EXPECT_EQ(ads().showing(), nullptr);
    EXPECT_FALSE(manager->BanerIsShow);
    EXPECT_EQ(CountAnalytics({"ad_reward"}), 0u) << "no analytics event in test mode";
}

}  // namespace
