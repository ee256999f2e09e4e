/*
 * Drives a local ad network frame by frame and compares the events it delivers, frame numbers
 * included, with exact lists. The fixture hands the network to the services, which tick it on each
 * Step, and keeps a plain pointer for the tests' own calls. A recording listener turns events into
 * text in one shared list. A typical test initialises, loads, shows and then steps through
 * display, revenue, reward and hiding. The ready and load helpers empty the list before they
 * return, so what a test compares starts from its own requests.
 */
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/services/local_ad_network.h"
#include "platform/services/services.h"
#include "support/test_world.h"

namespace engine {
namespace {

const std::string kInter = "inter-unit";
const std::string kRewarded = "rewarded-unit";
const std::string kBanner = "banner-unit";

// Installs a local ad network in the test runtime and records every event it delivers as
// "frame event detail", so tests can check order and timing together.
class AdNetworkTest : public testing::TestWorld {
  protected:
    // The services take ownership; net_ is read before the move because owned cannot be relied on
    // afterwards. A later call puts a new network in place and points net_ at it, but leaves
    // events_ as it was.
    LocalAdNetwork& Install(AdOptions options) {
        auto owned = std::make_unique<LocalAdNetwork>(options);
        net_ = owned.get();
        Services::Get().SetAds(std::move(owned));
        // One list serves all three formats, so the order between events of different formats can
        // be checked too.
        for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner})
            net_->SetListener(f, Recorder());
        return *net_;
    }
    // Initialises and steps until the network is up.
    LocalAdNetwork& InstallReady(AdOptions options) {
        Install(options);
        bool up = false;
        // The callback writes to a local variable, so it has to run before this function returns.
        // The one Step below is expected to deliver it.
        net_->Initialize("test-key", [&] { up = true; });
        Step();
        EXPECT_TRUE(up);
        events_.clear();
        return *net_;
    }
    AdListener Recorder() {
        // Each handler keeps its own copy of this lambda, which holds only the fixture pointer, so
        // the handlers stay usable after Recorder returns. The frame number is read when the event
        // arrives, not when it was asked for: a load asked for in frame 10 and answered in frame
        // 40 is recorded with 40.
        auto add = [this](std::string what) {
            events_.push_back(std::to_string(Time::frameCount()) + " " + std::move(what));
        };
        AdListener l;
        l.onLoaded = [add](const AdInfo& i) {
            add("loaded " + std::string(AdFormatName(i.format)));
        };
        l.onLoadFailed = [add](const std::string&, const AdError& e) {
            add(std::string("load_failed ") + ErrorCodeName(e.code));
        };
        // A show without a placement leaves the name empty, so the text ends in a space, as in
        // "displayed ".
        l.onDisplayed = [add](const AdInfo& i) { add("displayed " + i.placement); };
        l.onDisplayFailed = [add](const AdInfo&, const AdError& e) {
            add(std::string("display_failed ") + ErrorCodeName(e.code));
        };
        l.onClicked = [add](const AdInfo& i) { add("clicked " + i.placement); };
        l.onHidden = [add](const AdInfo& i) { add("hidden " + i.placement); };
        l.onRewardReceived = [add](const AdInfo& i, const AdReward&) {
            add("reward " + i.placement);
        };
        // The amount is reduced to 1 when it is above zero and 0 otherwise, so the expected texts
        // do not depend on the exact price: "revenue rewarded 1 Local".
        l.onRevenuePaid = [add](const AdInfo& i) {
            add(std::string("revenue ") + AdFormatName(i.format) + " " +
                std::to_string(i.revenue > 0) + " " + i.networkName);
        };
        return l;
    }
    // Builds the same text as the recorder, for a frame given by the test.
    std::string At(int64_t frame, const std::string& what) {
        return std::to_string(frame) + " " + what;
    }
    // Steps until the rewarded unit is loaded (bounded).
    void LoadRewardedNow() {
        // The bound of 600 frames is 10 s at 60 frames a second. A failed assertion leaves only
        // this helper, not the calling test. The clearing at the end drops the loaded event, along
        // with any other that came in while waiting.
        net_->LoadRewarded(kRewarded);
        for (int i = 0; i < 600 && !net_->IsRewardedReady(kRewarded); ++i)
            Step();
        ASSERT_TRUE(net_->IsRewardedReady(kRewarded));
        events_.clear();
    }

    LocalAdNetwork* net_ = nullptr;
    std::vector<std::string> events_;
};

TEST_F(AdNetworkTest, LoadTakesTheLatencyInRealTimeThenFills) {
    InstallReady(AdOptions{.fill = 1, .latency = 0.5f});
    Time::SetTimeScale(0);  // ads run while the game stands still
    const int64_t asked = Time::frameCount();
    net_->LoadInterstitial(kInter);
    // 0.5 s is 30 frames at 60 a second, so 29 steps must stay silent and the 30th brings the
    // event.
    Step(29);
    EXPECT_TRUE(events_.empty());
    EXPECT_FALSE(net_->IsInterstitialReady(kInter));
    Step();
    EXPECT_EQ(events_, std::vector<std::string>{At(asked + 30, "loaded interstitial")});
    EXPECT_TRUE(net_->IsInterstitialReady(kInter));
    EXPECT_FALSE(net_->IsRewardedReady(kInter)) << "formats are separate units";
}

// Runs each case on a newly installed network and pins both the code and the exact frame of the
// failure. With a latency of 20 s the answer comes after 10 s, when the timeout ends the wait.
TEST_F(AdNetworkTest, LoadFailuresCarryNamedCodes) {
    struct Case {
        const char* name;
        AdOptions options;
        bool initialise;
        std::string unit;
        const char* code;
        double seconds;  // until the failure arrives
    };
    const Case cases[] = {
        {"no fill", {.fill = 0, .latency = 0.25f}, true, kInter, "NoFill", 0.25},
        {"slower than the timeout", {.latency = 20}, true, kInter, "Timeout", 10},
        {"not initialised", {}, false, kInter, "NetworkError", 0},
        {"empty unit", {}, true, "", "InvalidAdUnit", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.initialise) {
            InstallReady(c.options);
        } else {
            Install(c.options);
        }
        // The uninitialised case goes through Install, which does not clear, so the previous
        // case's failure would still be in the list.
        events_.clear();
        const int64_t asked = Time::frameCount();
        net_->LoadInterstitial(c.unit);
        // Failures without a delay still take one frame. 0.25 s gives 15 frames, 10 s gives 600
        // and 0 s is raised to 1.
        const int64_t frames = std::max<int64_t>(1, std::llround(c.seconds * 60));
        // For a one-frame case this steps zero frames, so the check below shows that the failure
        // is not delivered inside the load call itself.
        Step(static_cast<int>(frames) - 1);
        EXPECT_TRUE(events_.empty());
        Step();
        EXPECT_EQ(events_, std::vector<std::string>{
                               At(asked + frames, std::string("load_failed ") + c.code)});
        EXPECT_FALSE(net_->IsInterstitialReady(c.unit));
    }
    EXPECT_STREQ(ErrorCodeName(AdErrorCode::DisplayFailed), "DisplayFailed");
}

// Records forty loads at even odds as a string of F and -, and expects the same string for the
// same seed. The second half checks that a certain fill and a display that cannot fail leave the
// game's random numbers alone.
TEST_F(AdNetworkTest, FillChanceReplaysWithTheSeedAndDefaultsDrawNothing) {
    auto run = [this](uint64_t seed) {
        InstallReady(AdOptions{.fill = 0.5f, .latency = 0});
        // Seeding comes after the setup, so both runs start their loads from the same random
        // state.
        Random::InitState(seed);
        std::string outcomes;
        for (int i = 0; i < 40; ++i) {
            net_->LoadInterstitial(kInter);
            Step();
            const bool filled = net_->IsInterstitialReady(kInter);
            outcomes += filled ? 'F' : '-';
            // A filled ad has to be used up before the next round, or its readiness would be
            // mistaken for the next load's answer.
            if (filled) {
                net_->ShowInterstitial(kInter);  // use it up; fail_display 0: no draw
                // Close has an effect only once the ad is displayed, and that takes this frame.
                Step();
                net_->Close();
                Step();
            }
        }
        return outcomes;
    };
    const std::string first = run(7);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(first.find('F'), std::string::npos);
    EXPECT_NE(first.find('-'), std::string::npos);

    // fill 1 and fail_display 0 leave the game's random sequence untouched.
    InstallReady(AdOptions{.latency = 0});
    // The number drawn after the load and the show must equal the first one after reseeding with
    // 99. Had either step drawn one, next would be the second number of the sequence instead.
    Random::InitState(99);
    net_->LoadRewarded(kRewarded);
    Step();
    net_->ShowRewarded(kRewarded, "p");
    Step();
    const uint32_t next = Random::NextUInt();
    Random::InitState(99);
    EXPECT_EQ(Random::NextUInt(), next);
}

// Follows one ad from show to hide with the time scale at 0, so the countdown has to run on real
// time. Shown in frame s, it is displayed at s + 1, and its 3 s are 180 frames, so it ends at s +
// 181.
TEST_F(AdNetworkTest, RewardedAdDisplaysCountsDownRewardsThenHides) {
    InstallReady(AdOptions{.latency = 0, .duration = 3});
    LoadRewardedNow();
    Time::SetTimeScale(0);
    const int64_t shown = Time::frameCount();
    net_->ShowRewarded(kRewarded, "revive_reward");
    EXPECT_FALSE(net_->IsRewardedReady(kRewarded)) << "a shown ad is used up";
    EXPECT_EQ(net_->showing(), nullptr) << "on screen from its displayed event";
    Step();
    ASSERT_NE(net_->showing(), nullptr);
    EXPECT_EQ(net_->showing()->format, AdFormat::Rewarded);
    EXPECT_EQ(net_->showing()->placement, "revive_reward");
    EXPECT_FLOAT_EQ(net_->showing()->secondsLeft, 3);
    EXPECT_TRUE(net_->showing()->closeForfeitsReward);
    // 90 frames are 1.5 s, half of the 3 s.
    Step(90);
    EXPECT_NEAR(net_->showing()->secondsLeft, 1.5f, 1e-3);
    // 179 frames after its display the ad has one frame left and is still up. The next step takes
    // it down.
    Step(89);
    ASSERT_NE(net_->showing(), nullptr);
    Step();
    EXPECT_EQ(net_->showing(), nullptr);
    // The reward comes before the hidden event in the same frame, so a hidden handler can already
    // know whether the reward was earned.
    const std::vector<std::string> expected = {
        At(shown + 1, "displayed revive_reward"),
        At(shown + 1, "revenue rewarded 1 Local"),
        At(shown + 181, "reward revive_reward"),
        At(shown + 181, "hidden revive_reward"),
    };
    EXPECT_EQ(events_, expected);
}

TEST_F(AdNetworkTest, ClosingEarlyHidesWithoutRewardAndClicksAreReported) {
    InstallReady(AdOptions{.latency = 0, .duration = 3});
    LoadRewardedNow();
    // Close answers false in both states before the display: with nothing shown, and with a show
    // asked for but not yet carried out.
    EXPECT_FALSE(net_->Close()) << "nothing on screen";
    net_->ShowRewarded(kRewarded, "win_spin_reward");
    EXPECT_FALSE(net_->Close()) << "not displayed yet";
    Step();
    const int64_t displayed = Time::frameCount();
    Step(30);
    // Both calls are made between frames, at displayed + 30, and their events follow in the next
    // frame, at displayed + 31. The ad itself is gone from showing() as soon as Close returns.
    EXPECT_TRUE(net_->ClickShowingAd());
    EXPECT_TRUE(net_->Close());
    EXPECT_EQ(net_->showing(), nullptr);
    // 5 s is longer than the ad's 3 s, so a countdown still running after the close would show up
    // here as a reward or a second hidden event.
    Step(300);
    const std::vector<std::string> expected = {
        At(displayed, "displayed win_spin_reward"),
        At(displayed, "revenue rewarded 1 Local"),
        At(displayed + 31, "clicked win_spin_reward"),
        At(displayed + 31, "hidden win_spin_reward"),
    };
    EXPECT_EQ(events_, expected);
}

TEST_F(AdNetworkTest, InterstitialHidesAfterItsDurationWithoutReward) {
    InstallReady(AdOptions{.latency = 0, .duration = 0.5f});
    net_->LoadInterstitial(kInter);
    Step();
    events_.clear();
    const int64_t shown = Time::frameCount();
    net_->ShowInterstitial(kInter);
    Step();
    EXPECT_FALSE(net_->showing()->closeForfeitsReward);
    // 60 frames are twice the 0.5 s duration. The ad was displayed at shown + 1 and ends 30 frames
    // later, and the rest of the wait shows that nothing follows.
    Step(60);
    const std::vector<std::string> expected = {
        At(shown + 1, "displayed "),
        At(shown + 1, "revenue interstitial 1 Local"),
        At(shown + 31, "hidden "),
    };
    EXPECT_EQ(events_, expected);
}

// Goes through four reasons for a refused show. They differ in what happens to the loaded ad: one
// refused because another is on screen stays ready, while one that fails to display is used up.
TEST_F(AdNetworkTest, ShowFailuresAreReportedInTheNextFrame) {
    // Not loaded.
    InstallReady(AdOptions{.latency = 0});
    net_->ShowRewarded(kRewarded, "p");
    EXPECT_TRUE(events_.empty()) << "never inside the call";
    Step();
    EXPECT_EQ(events_,
              std::vector<std::string>{At(Time::frameCount(), "display_failed AdNotReady")});

    // Another ad on screen.
    net_->LoadInterstitial(kInter);
    // The helper's first step also fills the interstitial asked for above, as the latency is 0,
    // and its clearing drops both loaded events.
    LoadRewardedNow();
    net_->ShowRewarded(kRewarded, "p");
    // Asked for in the same frame as the rewarded ad, before that one is displayed, and still
    // refused because the earlier request has the screen.
    net_->ShowInterstitial(kInter);
    Step();
    EXPECT_EQ(events_.at(0), At(Time::frameCount(), "displayed p"));
    // Index 1 holds the revenue event of the ad that was displayed.
    EXPECT_EQ(events_.at(2), At(Time::frameCount(), "display_failed AdAlreadyShowing"));
    EXPECT_TRUE(net_->IsInterstitialReady(kInter)) << "a refused show keeps the ad";

    // fail_display: the loaded ad is used up by the failed show.
    InstallReady(AdOptions{.latency = 0, .failDisplay = 1});
    LoadRewardedNow();
    net_->ShowRewarded(kRewarded, "p");
    EXPECT_FALSE(net_->IsRewardedReady(kRewarded));
    // The failure arrives in the first of these 400 frames, hence the 399 below. The others show
    // that no display, reward or hidden event comes after it.
    Step(400);
    EXPECT_EQ(events_, std::vector<std::string>{
                           At(Time::frameCount() - 399, "display_failed DisplayFailed")});
    EXPECT_EQ(net_->showing(), nullptr);

    // Not initialised.
    Install(AdOptions{});
    net_->ShowInterstitial(kInter);
    Step();
    // Install does not clear the list, so the failure from the part above is still in front of
    // this one.
    EXPECT_EQ(events_.back(), At(Time::frameCount(), "display_failed NetworkError"));
}

TEST_F(AdNetworkTest, ReloadFromTheHiddenHandlerAndRepeatedLoads) {
    InstallReady(AdOptions{.latency = 0.25f, .duration = 0});
    AdListener l = Recorder();
    // The recording handler is copied out first, so that the replacement can call it and then ask
    // for the reload.
    auto hidden = l.onHidden;
    l.onHidden = [this, hidden](const AdInfo& i) {
        hidden(i);
        net_->LoadRewarded(kRewarded);  // the wrapper reloads at once
    };
    net_->SetListener(AdFormat::Rewarded, l);
    LoadRewardedNow();
    net_->LoadRewarded(kRewarded);  // already loaded: loaded again, next frame
    Step();
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0], At(Time::frameCount(), "loaded rewarded"));
    events_.clear();

    net_->ShowRewarded(kRewarded, "p");
    // The reload is asked for from inside the hidden handler, so the network has to accept a new
    // request while it is still delivering an event.
    Step(2);  // displayed, then the 0 s countdown ends: reward, hidden, reload asked
    const int64_t hiddenAt = Time::frameCount();
    net_->LoadRewarded(kRewarded);  // while loading: answered by the running load
    // 0.25 s is 15 frames counted from the handler's request. The repeated request neither
    // restarts the wait nor adds a second loaded event.
    Step(15);
    const std::vector<std::string> expected = {
        At(hiddenAt - 1, "displayed p"),
        At(hiddenAt - 1, "revenue rewarded 1 Local"),
        At(hiddenAt, "reward p"),
        At(hiddenAt, "hidden p"),
        At(hiddenAt + 15, "loaded rewarded"),
    };
    EXPECT_EQ(events_, expected);
}

// Follows one banner through loading, showing and clicking. Clicks are refused until it is both
// loaded and visible, and the revenue is reported once even though it is hidden and shown again.
TEST_F(AdNetworkTest, BannerLoadsShowsPaysOnceAndTakesClicksWhenVisible) {
    InstallReady(AdOptions{.latency = 0.5f});
    const int64_t created = Time::frameCount();
    net_->CreateBanner(kBanner, BannerPosition::BottomCenter);
    net_->SetBannerBackgroundColor(kBanner, Color::White());
    EXPECT_FALSE(net_->ClickBanner(kBanner));
    Step(30);
    ASSERT_EQ(net_->banners().size(), 1u);
    // This is a copy, so it keeps the state from before the banner is shown.
    BannerView view = net_->banners()[0];
    EXPECT_TRUE(view.loaded);
    EXPECT_FALSE(view.visible);
    EXPECT_EQ(view.position, BannerPosition::BottomCenter);
    EXPECT_EQ(view.background, Color::White());
    EXPECT_FALSE(net_->ClickBanner(kBanner)) << "hidden";

    net_->ShowBanner(kBanner);
    Step();
    net_->HideBanner(kBanner);
    net_->ShowBanner(kBanner);
    EXPECT_TRUE(net_->ClickBanner(kBanner));
    Step();
    net_->CreateBanner(kBanner, BannerPosition::TopCenter);  // already made: kept
    // A second of further frames would reveal repeated revenue, or a load started by the second
    // CreateBanner.
    Step(60);
    EXPECT_EQ(net_->banners().size(), 1u);
    EXPECT_EQ(net_->banners()[0].position, BannerPosition::BottomCenter);
    const std::vector<std::string> expected = {
        At(created + 30, "loaded banner"),
        At(created + 31, "revenue banner 1 Local"),
        At(created + 32, "clicked "),
    };
    EXPECT_EQ(events_, expected);

    // A banner that gets no fill stays empty and is reported.
    InstallReady(AdOptions{.fill = 0, .latency = 0});
    net_->CreateBanner(kBanner, BannerPosition::BottomCenter);
    net_->ShowBanner(kBanner);
    // The failure comes in the first of the five frames, four before the current one. Asking to
    // show the unfilled banner brings no revenue event.
    Step(5);
    EXPECT_EQ(events_, std::vector<std::string>{At(Time::frameCount() - 4, "load_failed NoFill")});
    EXPECT_FALSE(net_->banners()[0].loaded);
}

// Counts the frames the game runs, and the pointer presses it sees.
struct FrameCounter : Component {
    int updates = 0;
    int presses = 0;
    void Update() override {
        ++updates;
        presses += Input::GetMouseButtonDown(0) ? 1 : 0;
    }
};

// While an ad has the screen, steps advance real time and the ad but not the game. The counter and
// the game time must therefore stand still from the frame after the display until the ad has gone.
TEST_F(AdNetworkTest, AFullScreenAdHoldsTheGameWhileItShows) {
    InstallReady(AdOptions{.latency = 0, .duration = 1});
    LoadRewardedNow();
    auto& game = Make("Game").AddComponent<FrameCounter>();
    Step();
    net_->ShowRewarded(kRewarded, "special_skill_reward");
    Step();  // the frame the ad comes up in still runs
    ASSERT_NE(net_->showing(), nullptr);
    // Taken after the frame in which the ad came up, since the game still ran in that one.
    const int updates = game.updates;
    const float time = Time::time(), unscaled = Time::unscaledTime();

    PointerDown({10, 10});
    Step(30);
    EXPECT_EQ(game.updates, updates) << "no game frame under the ad";
    EXPECT_FLOAT_EQ(Time::time(), time) << "game time stands still";
    EXPECT_NEAR(Time::unscaledTime() - unscaled, 0.5f, 1e-4) << "real time goes on";
    EXPECT_TRUE(Runtime::Current().holding());

    // The ad runs its second out, rewards and hides; the game then goes on where it was.
    for (int i = 0; i < 120 && net_->showing(); ++i)
        Step();
    ASSERT_EQ(net_->showing(), nullptr);
    EXPECT_EQ(events_.back(), At(Time::frameCount(), "hidden special_skill_reward"));
    // The frame in which the ad hides is still held, so the count changes only with the next step.
    EXPECT_EQ(game.updates, updates);
    Step();
    EXPECT_FALSE(Runtime::Current().holding());
    EXPECT_EQ(game.updates, updates + 1);
    EXPECT_EQ(game.presses, 0) << "a press made while the ad had the screen is dropped";
    // Game time moves on by one normal frame and does not catch up on the second spent under the
    // ad.
    EXPECT_NEAR(Time::time() - time, 1.0f / 60, 1e-4);
}

// The test does not tick the network itself, so the completion after one Step shows that the
// services do it.
TEST_F(AdNetworkTest, ServicesTickTheNetworkEveryFrame) {
    // Without any install, the services hand out a local network with default options.
    AdMediation& ads = Services::Get().ads();
    ASSERT_NE(Services::Get().localAds(), nullptr);
    EXPECT_EQ(Services::Get().localAds()->options(), AdOptions{});
    bool up = false;
    ads.Initialize("", [&] { up = true; });
    EXPECT_FALSE(up);
    Step();
    EXPECT_TRUE(up);
    EXPECT_TRUE(ads.IsInitialized());
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "without an SDK key"));
}

}  // namespace
}  // namespace engine
