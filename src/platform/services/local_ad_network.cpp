/*
 * Plays the part of an ad network with timers and chance instead of real ads. Requests change the
 * state at once, but their events go through queue_, which Tick drives, so handlers run during a
 * frame and not inside the request. Full-screen ads go from a load state per format and unit to
 * the single show_ slot, which Tick counts down and FinishShow or Close empties. Banners live in
 * their own list and never occupy that slot. Handlers may call back into this class, so state is
 * updated before they run and looked up again afterwards.
 */
#include "platform/services/local_ad_network.h"

#include <fmt/format.h>
#include <algorithm>

#include "platform/runtime/log.h"
#include "platform/runtime/random.h"

namespace engine {

namespace {

// Subtracting frame times in floats can leave a tiny remainder instead of zero; a show with this
// many seconds or fewer left counts as finished.
constexpr double kEpsilon = 1e-5;

// A chance of 0 or 1 is decided without a draw, so a network that always fills and never
// fails leaves the game's random sequence as it would be without ads.
bool Chance(float p) {
    if (p <= 0) return false;
    if (p >= 1) return true;
    return Random::value() < p;
}

double RevenueOf(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return LocalAdNetwork::kInterstitialRevenue;
        case AdFormat::Rewarded:
            return LocalAdNetwork::kRewardedRevenue;
        case AdFormat::Banner:
            return LocalAdNetwork::kBannerRevenue;
    }
    return 0;
}

AdInfo MakeInfo(AdFormat format, const std::string& adUnitId, const std::string& placement) {
    return AdInfo{adUnitId, format, LocalAdNetwork::kNetworkName, placement, RevenueOf(format)};
}

// Handlers are copied before the call: one may replace the listener it belongs to.
template <class Handler, class... Args>
void Call(const Handler& handler, const Args&... args) {
    Handler copy = handler;
    if (copy) copy(args...);
}

}  // namespace

LocalAdNetwork::LocalAdNetwork(AdOptions options) : options_(options) {}

// The network counts as initialised only once the queued task runs, so a load made right after
// this call still fails with NetworkError. A repeated call logs nothing more, but its callback
// runs too. Only the key's emptiness is captured, which keeps the key itself out of the queue.
void LocalAdNetwork::Initialize(const std::string& sdkKey, std::function<void()> onInitialized) {
    const bool emptyKey = sdkKey.empty();
    queue_.After(0, [this, emptyKey, done = std::move(onInitialized)] {
        if (!initialized_) {
            initialized_ = true;
            if (emptyKey) Log::Warning("Local ad network: initialised without an SDK key");
            Log::Info("Local ad network initialised (" + options_.ToString() + ")");
        }
        if (done) done();
    });
}

void LocalAdNetwork::SetListener(AdFormat format, AdListener listener) {
    listeners_[static_cast<int>(format)] = std::move(listener);
}

void LocalAdNetwork::LoadInterstitial(const std::string& adUnitId) {
    Load(AdFormat::Interstitial, adUnitId);
}
bool LocalAdNetwork::IsInterstitialReady(const std::string& adUnitId) const {
    return IsReady(AdFormat::Interstitial, adUnitId);
}
void LocalAdNetwork::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
    ShowFullscreen(AdFormat::Interstitial, adUnitId, placement);
}

void LocalAdNetwork::LoadRewarded(const std::string& adUnitId) {
    Load(AdFormat::Rewarded, adUnitId);
}
bool LocalAdNetwork::IsRewardedReady(const std::string& adUnitId) const {
    return IsReady(AdFormat::Rewarded, adUnitId);
}
void LocalAdNetwork::ShowRewarded(const std::string& adUnitId, const std::string& placement) {
    ShowFullscreen(AdFormat::Rewarded, adUnitId, placement);
}

// The listener is looked up when the task runs, so a handler set after the failing call but before
// delivery still gets the event.
void LocalAdNetwork::LoadFailedLater(AdFormat format, const std::string& adUnitId, AdErrorCode code,
                                     std::string message) {
    queue_.After(0, [this, format, adUnitId, error = AdError{code, std::move(message)}] {
        Call(listener(format).onLoadFailed, adUnitId, error);
    });
}

void LocalAdNetwork::DisplayFailedLater(const AdInfo& info, AdErrorCode code, std::string message) {
    AdInfo failed = info;
    failed.revenue = 0;  // nothing was shown, nothing earned
    queue_.After(0, [this, failed, error = AdError{code, std::move(message)}] {
        Call(listener(failed.format).onDisplayFailed, failed, error);
    });
}

// Runs done once, after the latency or at the timeout, whichever is shorter. Both options are read
// at the request, but the fill chance is drawn only when the latency has passed, so draws follow
// the order in which loads complete. A latency equal to the timeout still counts as in time.
void LocalAdNetwork::ScheduleLoad(std::function<void(bool, const AdError&)> done) {
    const float latency = options_.latency;
    const float fill = options_.fill;
    if (latency > kLoadTimeoutSeconds) {
        queue_.After(kLoadTimeoutSeconds, [done = std::move(done)] {
            done(false, AdError{AdErrorCode::Timeout, fmt::format("The load took longer than {} s",
                                                                  kLoadTimeoutSeconds)});
        });
        return;
    }
    queue_.After(latency, [fill, done = std::move(done)] {
        if (Chance(fill)) {
            done(true, AdError{});
        } else {
            done(false, AdError{AdErrorCode::NoFill, "No ad to show"});
        }
    });
}

void LocalAdNetwork::Load(AdFormat format, const std::string& adUnitId) {
    if (adUnitId.empty()) {
        LoadFailedLater(format, adUnitId, AdErrorCode::InvalidAdUnit, "Empty ad unit id");
        return;
    }
    if (!initialized_) {
        LoadFailedLater(format, adUnitId, AdErrorCode::NetworkError,
                        "The ad network is not initialised");
        return;
    }
    LoadState& state = units_[UnitKey{format, adUnitId}];
    // A second request during a load gets no event of its own; the outcome of the running load
    // answers both.
    if (state == LoadState::Loading) return;
    if (state == LoadState::Ready) {
        queue_.After(0, [this, format, adUnitId] {
            // Asked again at delivery, because a show may have used the ad up since the request;
            // then no loaded event is sent.
            if (IsReady(format, adUnitId))
                Call(listener(format).onLoaded, MakeInfo(format, adUnitId, {}));
        });
        return;
    }
    state = LoadState::Loading;
    ScheduleLoad([this, format, adUnitId](bool filled, const AdError& error) {
        // Stored before the handlers run, so a loaded handler can show the ad at once and a
        // load-failed handler can start a new load instead of being ignored as still loading.
        units_[UnitKey{format, adUnitId}] = filled ? LoadState::Ready : LoadState::Idle;
        Log::Debug(fmt::format("Local ad network: {} load {}", AdFormatName(format),
                               filled ? "filled" : ErrorCodeName(error.code)));
        if (filled) {
            Call(listener(format).onLoaded, MakeInfo(format, adUnitId, {}));
        } else {
            Call(listener(format).onLoadFailed, adUnitId, error);
        }
    });
}

// Uses find rather than operator[], so asking about an unknown unit adds no entry.
bool LocalAdNetwork::IsReady(AdFormat format, const std::string& adUnitId) const {
    auto it = units_.find(UnitKey{format, adUnitId});
    return it != units_.end() && it->second == LoadState::Ready;
}

// The checks run in a fixed order and the first failure is the one reported: with another ad on
// screen and nothing loaded for this unit, the caller gets AdAlreadyShowing, not AdNotReady.
void LocalAdNetwork::ShowFullscreen(AdFormat format, const std::string& adUnitId,
                                    const std::string& placement) {
    const AdInfo info = MakeInfo(format, adUnitId, placement);
    if (!initialized_) {
        DisplayFailedLater(info, AdErrorCode::NetworkError, "The ad network is not initialised");
        return;
    }
    if (show_) {
        DisplayFailedLater(info, AdErrorCode::AdAlreadyShowing,
                           "Another full-screen ad is showing");
        return;
    }
    if (!IsReady(format, adUnitId)) {
        DisplayFailedLater(info, AdErrorCode::AdNotReady, "No ad is loaded for this unit");
        return;
    }
    units_[UnitKey{format, adUnitId}] = LoadState::Idle;  // a shown ad is used up
    // Decided after the unit was set to Idle, so a failed display spends the ad as well.
    if (Chance(options_.failDisplay)) {
        DisplayFailedLater(info, AdErrorCode::DisplayFailed, "The ad failed to display");
        return;
    }
    Show show;
    // The id tells this show from a later one, for tasks and handlers that outlast it.
    show.id = nextShowId_++;
    show.info = info;
    show.view = ShowingAd{format,
                          adUnitId,
                          placement,
                          options_.duration,
                          options_.duration,
                          format == AdFormat::Rewarded};
    // The slot is taken now, ahead of the displayed event, so a second show request in the same
    // frame is already refused.
    show_ = std::move(show);
    queue_.After(0, [this, id = show_->id] {
        // The show may have ended, or another may have taken the slot, before this task runs.
        if (!show_ || show_->id != id) return;
        show_->displayed = true;
        show_->displayedTick = tick_;
        // A copy, because the displayed handler may close the ad and empty show_, while the
        // revenue event below still needs the info.
        const AdInfo shown = show_->info;
        Log::Debug(fmt::format("Local ad network: {} displayed ({} s)", AdFormatName(shown.format),
                               show_->view.duration));
        Call(listener(shown.format).onDisplayed, shown);
        Call(listener(shown.format).onRevenuePaid, shown);
    });
}

// The frame number goes up before the queue runs, so a displayed event delivered here records this
// frame and the countdown skips it. Displayed in frame 10 with a duration of 3 and deltas of 0.5,
// an ad has 2.5 s left after frame 11 and finishes in frame 16.
void LocalAdNetwork::Tick(float realDelta) {
    ++tick_;
    queue_.Tick(realDelta);
    // The countdown starts in the frame after the displayed event.
    if (show_ && show_->displayed && show_->displayedTick != tick_) {
        ShowingAd& view = show_->view;
        view.secondsLeft = std::max(0.0f, view.secondsLeft - realDelta);
        // Must stay the last use of view, which refers into show_: FinishShow empties it.
        if (view.secondsLeft <= kEpsilon) FinishShow();
    }
}

// Ends a show that ran its full time. It is called from Tick, so it calls the handlers directly
// instead of queueing them. The id and info are copied first because the reward handler may empty
// or replace show_.
void LocalAdNetwork::FinishShow() {
    const uint64_t id = show_->id;
    const AdInfo info = show_->info;
    show_->view.secondsLeft = 0;
    if (info.format == AdFormat::Rewarded) {
        // Cleared before the handler runs: from here on the reward is earned, and closing no
        // longer loses it.
        show_->view.closeForfeitsReward = false;
        Call(listener(info.format).onRewardReceived, info, AdReward{"reward", 1});
    }
    // The reward handler may have closed it already; then that close reports hidden.
    if (show_ && show_->id == id) {
        // Emptied before the hidden event, so its handler can show another loaded ad without
        // getting AdAlreadyShowing.
        show_.reset();
        Call(listener(info.format).onHidden, info);
    }
}

// Ends the show early and sends no reward. The slot is free on return, while the hidden event
// waits in the queue with its own copy of the info.
bool LocalAdNetwork::Close() {
    if (!showing()) return false;
    const AdInfo info = show_->info;
    show_.reset();
    queue_.After(0, [this, info] { Call(listener(info.format).onHidden, info); });
    return true;
}

bool LocalAdNetwork::ClickShowingAd() {
    if (!showing()) return false;
    // The info is captured by value, so the click is still reported if the ad closes before
    // delivery.
    queue_.After(0, [this, info = show_->info] { Call(listener(info.format).onClicked, info); });
    return true;
}

LocalAdNetwork::Banner* LocalAdNetwork::FindBanner(const std::string& adUnitId) {
    for (Banner& b : banners_) {
        if (b.view.adUnitId == adUnitId) return &b;
    }
    return nullptr;
}

// Reached from two sides, a load completing while the banner is visible and a show after it has
// loaded, so the order of the two does not matter. The flag is set when the event is queued, not
// when it is delivered, so show, hide and show again within one frame pays once.
void LocalAdNetwork::PayBannerRevenue(Banner& banner) {
    banner.revenuePaid = true;
    queue_.After(0, [this, info = MakeInfo(AdFormat::Banner, banner.view.adUnitId, {})] {
        Call(listener(AdFormat::Banner).onRevenuePaid, info);
    });
}

void LocalAdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    if (adUnitId.empty()) {
        LoadFailedLater(AdFormat::Banner, adUnitId, AdErrorCode::InvalidAdUnit, "Empty ad unit id");
        return;
    }
    // A repeated call for a unit changes nothing: the first position stays and no second load
    // starts.
    if (FindBanner(adUnitId)) return;
    Banner banner;
    banner.view.adUnitId = adUnitId;
    banner.view.position = position;
    banners_.push_back(std::move(banner));
    if (!initialized_) {
        LoadFailedLater(AdFormat::Banner, adUnitId, AdErrorCode::NetworkError,
                        "The ad network is not initialised");
        return;
    }
    ScheduleLoad([this, adUnitId](bool filled, const AdError& error) {
        // Searched by id again instead of keeping a pointer from the creation, since banners_ may
        // have grown during the load.
        Banner* b = FindBanner(adUnitId);
        if (!b) return;
        if (!filled) {
            Call(listener(AdFormat::Banner).onLoadFailed, adUnitId, error);
            return;
        }
        // Set before the loaded handler runs, so a ShowBanner call inside it finds the banner
        // loaded and pays its revenue. After that handler b is not used again, as the handler may
        // create banners.
        b->view.loaded = true;
        if (b->view.visible) PayBannerRevenue(*b);
        Call(listener(AdFormat::Banner).onLoaded, MakeInfo(AdFormat::Banner, adUnitId, {}));
    });
}

void LocalAdNetwork::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
    if (Banner* b = FindBanner(adUnitId)) b->view.background = color;
}

void LocalAdNetwork::ShowBanner(const std::string& adUnitId) {
    Banner* b = FindBanner(adUnitId);
    if (!b) {
        Log::Warning("Local ad network: ShowBanner for a banner that was never created");
        return;
    }
    // Remembered even while the banner is loading; the load's completion then pays the revenue.
    b->view.visible = true;
    if (b->view.loaded && !b->revenuePaid) PayBannerRevenue(*b);
}

void LocalAdNetwork::HideBanner(const std::string& adUnitId) {
    // Leaves revenuePaid alone, so showing the banner again earns nothing more.
    if (Banner* b = FindBanner(adUnitId)) b->view.visible = false;
}

// Returns copies, so the result is a snapshot that later changes do not reach.
std::vector<BannerView> LocalAdNetwork::banners() const {
    std::vector<BannerView> out;
    out.reserve(banners_.size());
    for (const Banner& b : banners_)
        out.push_back(b.view);
    return out;
}

bool LocalAdNetwork::ClickBanner(const std::string& adUnitId) {
    Banner* b = FindBanner(adUnitId);
    // Only a banner that is both visible and loaded can be clicked; otherwise no event is queued.
    if (!b || !b->view.visible || !b->view.loaded) return false;
    queue_.After(0, [this, info = MakeInfo(AdFormat::Banner, adUnitId, {})] {
        Call(listener(AdFormat::Banner).onClicked, info);
    });
    return true;
}

}  // namespace engine
