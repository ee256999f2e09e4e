// The window's bindings to the platform services: the ad card reads the local ad network's
// showing ad and closes it; the address opener refuses anything but web and store addresses.
#include <gtest/gtest.h>

#include "frontend/sdl/ad_card.h"
#include "frontend/sdl/sdl_url_opener.h"
#include "platform/services/local_ad_network.h"
#include "platform/services/services.h"
#include "support/test_world.h"

namespace frontend {
namespace {

// Drives the ad card's bindings against the local ad network in a stepped test world, and checks
// which addresses the SDL opener accepts. The fixture shows a rewarded ad through the mediation
// interface; the tests then read the card's state, step time, and close or click the ad through
// the same runtime. Listener callbacks count hidden ads and rewards in the fixture, which tells an
// ad closed early from one that ran out.
class AdCardServicesTest : public engine::testing::TestWorld {
  protected:
    // A rewarded ad of `duration` seconds on screen.
    void ShowRewarded(float duration) {
        engine::LocalServiceOptions options;
        // With no latency the load finishes within the two steps after it, so readiness can be
        // asserted at once.
        options.ads.latency = 0;
        options.ads.duration = duration;
        engine::Services::Get().InstallLocal(options);
        engine::AdMediation& ads = engine::Services::Get().ads();
        engine::AdListener listener;
        listener.onHidden = [this](const engine::AdInfo&) { ++hidden_; };
        listener.onRewardReceived = [this](const engine::AdInfo&, const engine::AdReward&) {
            ++rewards_;
        };
        ads.SetListener(engine::AdFormat::Rewarded, listener);
        ads.Initialize("key", [] {});
        Step(2);
        ads.LoadRewarded("unit");
        Step(2);
        // A failed ASSERT returns from this helper only; the calling test still carries on with
        // its own checks.
        ASSERT_TRUE(ads.IsRewardedReady("unit"));
        ads.ShowRewarded("unit", "revive");
        Step(2);
    }
    int hidden_ = 0;
    int rewards_ = 0;
};

TEST_F(AdCardServicesTest, NothingShowsWithoutAnAd) {
    EXPECT_FALSE(AdCardFromServices(runtime()).showing);  // no services at all
    // Installed services with no ad up must answer just as missing ones do, and closing or
    // clicking then reports false.
    engine::Services::Get().InstallLocal({});
    EXPECT_FALSE(AdCardFromServices(runtime()).showing);
    EXPECT_FALSE(CloseServicesAd(runtime()));
    EXPECT_FALSE(ClickServicesAd(runtime()));
}

TEST_F(AdCardServicesTest, CountsDownOffersCloseAfterTwoSecondsAndCloses) {
    ShowRewarded(5);
    AdCardState card = AdCardFromServices(runtime());
    ASSERT_TRUE(card.showing);
    EXPECT_EQ(card.kind, "rewarded");
    EXPECT_FLOAT_EQ(card.duration, 5);
    EXPECT_GT(card.secondsLeft, 4.8f);
    EXPECT_FALSE(card.canClose);
    // 2.1 s is just past the two-second mark and leaves 2.9 of the 5 s, so the ad is still up.
    StepSeconds(2.1);
    card = AdCardFromServices(runtime());
    EXPECT_TRUE(card.canClose);
    EXPECT_TRUE(card.closeForfeitsReward);
    // A click does not end the ad: the close right after it still finds one to close.
    EXPECT_TRUE(ClickServicesAd(runtime()));
    EXPECT_TRUE(CloseServicesAd(runtime()));
    Step(2);
    EXPECT_FALSE(AdCardFromServices(runtime()).showing);
    EXPECT_EQ(hidden_, 1);
    EXPECT_EQ(rewards_, 0);  // closed early
}

TEST_F(AdCardServicesTest, AShortAdOffersCloseHalfwayAndEndsByItself) {
    ShowRewarded(1);
    EXPECT_FALSE(AdCardFromServices(runtime()).canClose);
    // Half of 1 s is 0.5 s, so 0.55 s is just past it; the next 0.6 s makes 1.15 s, beyond the
    // end, and the reward arrives with no close call.
    StepSeconds(0.55);
    EXPECT_TRUE(AdCardFromServices(runtime()).canClose);
    StepSeconds(0.6);
    EXPECT_FALSE(AdCardFromServices(runtime()).showing);
    EXPECT_EQ(rewards_, 1);
}

TEST(SdlUrlOpenerTest, OnlyWebAndStoreAddressesAreOpenable) {
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://example.org/game", true},
        {"HTTP://example.org", true},
        {"market://details?id=com.example.game", true},
        {"itms-apps://itunes.example/app/id1", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/a b", false},
        {"https://example.org/\nforged line", false},
        {"", false},
        {"example.org", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOpenableUrl(c.url), c.ok) << c.url;
    SdlUrlOpener opener;
    // The opener has to refuse by itself, whether or not its caller asked IsOpenableUrl first.
    EXPECT_FALSE(opener.OpenURL("file:///etc/passwd"));
}

}  // namespace
}  // namespace frontend
