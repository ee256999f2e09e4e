// The local ad network: the desktop's stand-in for a mediation SDK, tuned by AdOptions.
//
// - Initialize completes in the next frame.
// - A load takes `latency` real seconds, then gets an ad with chance `fill` (else NoFill); a
//   load slower than kLoadTimeoutSeconds fails with Timeout at that time instead. A load asked
//   while one runs for the same unit is answered by the running one; a load asked for a unit
//   that is already loaded reports loaded again.
// - Show uses the loaded ad up. With chance `fail_display` it fails (DisplayFailed); else the
//   ad is displayed in the next frame (displayed, then revenue paid) and stays on screen for
//   `duration` real seconds; then a rewarded ad reports its reward and the ad is hidden, both
//   in that frame. Close() ends it early: hidden only, so a rewarded ad closed early gives no
//   reward. Clicks come from ClickShowingAd() / ClickBanner() (the window's ad card, scripts).
// - A banner loads like a full-screen ad when created and pays revenue once per loaded ad,
//   when it is first visible. It is not refreshed after a failed load.
// - Timers run on real (unscaled) frame time, so ads run while the game's time scale is 0.
// - Chances draw from engine::Random, so a seed replays the same fills and failures. A chance
//   of exactly 0 or 1 draws nothing, so the default options leave the game's sequence alone.
// - Never logs the SDK key or ad unit ids.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/ad_mediation.h"
#include "platform/services/ad_options.h"
#include "platform/services/service_event_queue.h"

namespace engine {

// The full-screen ad on screen, for a front end to draw (a card with a countdown and a close
// control) and for automation to read. Closing is allowed at any time while it shows.
struct ShowingAd {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    std::string placement;
    float duration = 0;
    float secondsLeft = 0;
    // Closing now loses the reward (a rewarded ad whose countdown has not ended).
    bool closeForfeitsReward = false;
};

struct BannerView {
    std::string adUnitId;
    BannerPosition position = BannerPosition::BottomCenter;
    Color background = Color::White();
    bool visible = false;  // the game wants it shown
    bool loaded = false;   // it has an ad to draw
};

class LocalAdNetwork final : public AdMediation {
  public:
    static constexpr const char* kNetworkName = "Local";
    static constexpr float kLoadTimeoutSeconds = 10;
    // Made-up earnings per ad, reported with revenue paid.
    static constexpr double kInterstitialRevenue = 0.01;
    static constexpr double kRewardedRevenue = 0.02;
    static constexpr double kBannerRevenue = 0.001;

    explicit LocalAdNetwork(AdOptions options = {});

    void Initialize(const std::string& sdkKey, std::function<void()> onInitialized) override;
    bool IsInitialized() const override { return initialized_; }
    void SetListener(AdFormat format, AdListener listener) override;

    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {}) override;

    void LoadRewarded(const std::string& adUnitId) override;
    bool IsRewardedReady(const std::string& adUnitId) const override;
    void ShowRewarded(const std::string& adUnitId, const std::string& placement) override;

    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, Color color) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;

    void Tick(float realDelta) override;

    const AdOptions& options() const { return options_; }
    // Applies to loads and shows asked from now on.
    void SetOptions(const AdOptions& options) { options_ = options; }

    // The displayed full-screen ad, from its displayed event until it is hidden; null when
    // none. Valid until the next call into the network.
    const ShowingAd* showing() const { return show_ && show_->displayed ? &show_->view : nullptr; }
    // Ends the displayed ad now (hidden in the next frame, no reward). False when none shows.
    bool Close();
    // A click on the displayed ad (clicked in the next frame). False when none shows.
    bool ClickShowingAd();
    // Every created banner, in creation order.
    std::vector<BannerView> banners() const;
    // A click on a visible, loaded banner. False otherwise.
    bool ClickBanner(const std::string& adUnitId);

  private:
    enum class LoadState { Idle, Loading, Ready };
    struct Show {
        uint64_t id = 0;
        ShowingAd view;
        AdInfo info;
        bool displayed = false;
        int64_t displayedTick = 0;
    };
    struct Banner {
        BannerView view;
        bool revenuePaid = false;
    };
    using UnitKey = std::pair<AdFormat, std::string>;

    void Load(AdFormat format, const std::string& adUnitId);
    bool IsReady(AdFormat format, const std::string& adUnitId) const;
    void ShowFullscreen(AdFormat format, const std::string& adUnitId, const std::string& placement);
    // Runs `done(filled, error)` once a load of the current options has finished.
    void ScheduleLoad(std::function<void(bool filled, const AdError& error)> done);
    void FinishShow();
    void PayBannerRevenue(Banner& banner);
    Banner* FindBanner(const std::string& adUnitId);
    const AdListener& listener(AdFormat format) const {
        return listeners_[static_cast<int>(format)];
    }
    void LoadFailedLater(AdFormat format, const std::string& adUnitId, AdErrorCode code,
                         std::string message);
    void DisplayFailedLater(const AdInfo& info, AdErrorCode code, std::string message);

    AdOptions options_;
    ServiceEventQueue queue_;
    AdListener listeners_[3];
    std::map<UnitKey, LoadState> units_;
    std::optional<Show> show_;
    std::vector<Banner> banners_;
    bool initialized_ = false;
    int64_t tick_ = 0;
    uint64_t nextShowId_ = 1;
};

}  // namespace engine
