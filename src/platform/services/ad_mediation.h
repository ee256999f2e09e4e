// Ad mediation: the interface a phone build binds to its mediation SDK, and the local ad
// network (local_ad_network.h) implements on the desktop.
//
// Contract, for every implementation:
// - Everything is called on the main thread, and every event is delivered on the main thread
//   during a frame (from Tick), never inside the call that caused it.
// - Initialize first; loads and shows before initialisation fail with NetworkError.
// - Full-screen ads (interstitial, rewarded): Load -> loaded | load failed; Show -> displayed
//   (+ revenue paid) ... [clicked] ... [reward received] -> hidden, or display failed. A shown
//   ad is used up: load again after hidden or display failed. A rewarded ad reports its reward
//   before it is hidden; one closed early is only hidden.
// - Banners: CreateBanner loads one; Show/Hide change its visibility.
// - Ad unit ids and the SDK key are build settings: never log them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/runtime/math.h"

namespace engine {

enum class AdFormat { Interstitial, Rewarded, Banner };
const char* AdFormatName(AdFormat format);  // "interstitial", "rewarded", "banner"

enum class AdErrorCode {
    Unspecified,
    NoFill,            // the network had no ad to give
    NetworkError,      // no connection, or the network is not initialised
    Timeout,           // the load took too long
    DisplayFailed,     // a loaded ad failed to show
    AdNotReady,        // show asked with nothing loaded for that unit
    AdAlreadyShowing,  // show asked while another full-screen ad is on screen
    InvalidAdUnit,     // an empty ad unit id
};
// The code's name, letter for letter ("NoFill", "DisplayFailed", ...): the text callers log
// and hand to their failure callbacks.
const char* ErrorCodeName(AdErrorCode code);

struct AdError {
    AdErrorCode code = AdErrorCode::Unspecified;
    std::string message;
};

// What the network reports about an ad with its events.
struct AdInfo {
    std::string adUnitId;
    AdFormat format = AdFormat::Interstitial;
    std::string networkName;  // the network that served it
    std::string placement;    // as given to Show; empty for banners and unnamed interstitials
    double revenue = 0;       // US dollars, for revenue paid
};

struct AdReward {
    std::string label;
    int32_t amount = 0;
};

enum class BannerPosition { BottomCenter, TopCenter };

// Handlers for one ad format. Each may be left empty; banners use loaded, load failed,
// clicked and revenue paid; reward received is sent for rewarded ads only.
struct AdListener {
    std::function<void(const AdInfo&)> onLoaded;
    std::function<void(const std::string& adUnitId, const AdError&)> onLoadFailed;
    std::function<void(const AdInfo&)> onDisplayed;
    std::function<void(const AdInfo&, const AdError&)> onDisplayFailed;
    std::function<void(const AdInfo&)> onClicked;
    std::function<void(const AdInfo&)> onHidden;
    std::function<void(const AdInfo&, const AdReward&)> onRewardReceived;
    std::function<void(const AdInfo&)> onRevenuePaid;
};

class AdMediation {
  public:
    virtual ~AdMediation() = default;

    // `onInitialized` runs once the network is up (in a later frame).
    virtual void Initialize(const std::string& sdkKey, std::function<void()> onInitialized) = 0;
    virtual bool IsInitialized() const = 0;
    // Replaces the handlers of one format.
    virtual void SetListener(AdFormat format, AdListener listener) = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId,
                                  const std::string& placement = {}) = 0;

    virtual void LoadRewarded(const std::string& adUnitId) = 0;
    virtual bool IsRewardedReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewarded(const std::string& adUnitId, const std::string& placement) = 0;

    // Creates (and starts loading) the banner of a unit; created hidden.
    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    // Main thread, once per frame with the frame's real delta: events are delivered here.
    virtual void Tick(float realDelta) = 0;
};

}  // namespace engine
