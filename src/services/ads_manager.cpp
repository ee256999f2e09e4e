/*
 * Runs the game's ads on top of the mediation service. Start copies the ad unit ids and
 * initializes the SDK; from then on listener callbacks keep the stock up: a dismissed or failed ad
 * leads to the next load, so a show request only has to ask whether an ad is ready. A show stores
 * the caller's callbacks and the next load of that format drops them, so they serve one show at
 * most. Interstitial and rewarded ads share one pause: a flag that closes the interstitial gate
 * and a routine that opens it again.
 */
#include "services/ads_manager.h"

#include <algorithm>
#include <cmath>

#include "core/game_config.h"
#include "platform/services/services.h"
#include "services/event_manager.h"
#include "services/global_data_manager.h"

using engine::AdError;
using engine::AdFormat;
using engine::AdInfo;
using engine::Log;

namespace {
std::string CodeName(const AdError& error) {
    return engine::ErrorCodeName(error.code);
}
}  // namespace

// The listeners raise the attempt count before they ask, so the first failure waits 2 s, not 1;
// from the sixth on, min keeps the wait at 64 s. A successful load sets the count back to 0.
float AdsManager::RetryDelay(int32_t attempt) {
    return std::pow(2.0f, static_cast<float>(std::min(6, attempt)));
}

engine::AdMediation& AdsManager::mediation() {
    return engine::Services::Get().ads();
}

// Without a GlobalDataManager the game counts as a normal one, with ads on.
bool AdsManager::IsTestGame() const {
    const GlobalDataManager* data = GlobalDataManager::Instance();
    return data && data->IsTestGame();
}

void AdsManager::Start() {
    const engine::BuildSettings& settings = GameConfig::settings();
    SdkKey = settings.mediationSdkKey;
    InterstitialAdUnitId = settings.interstitialAdUnitId;
    RewardedAdUnitId = settings.rewardedAdUnitId;
    BannerAdUnitId = settings.bannerAdUnitId;
    engine::Ref<AdsManager> self(this);
    // The ids must be in place before this call, since the completion loads ads with them. The Ref
    // is tested because the completion may run after this object is gone.
    mediation().Initialize(SdkKey, [self] {
        if (!self) return;
        Log::Info("Ad mediation SDK initialized");
        self->InitializeInterstitialAds();
        self->InitializeRewardedAds();
        self->InitializeBannerAds();
    });
}

void AdsManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) _isShowRewarded = false;
}

// ---- Interstitial ----

void AdsManager::InitializeInterstitialAds() {
    engine::Ref<AdsManager> self(this);
    engine::AdListener l;
    l.onLoaded = [self](const AdInfo&) {
        if (!self) return;
        Log::Info("Interstitial loaded");
        self->_interstitialRetryAttempt = 0;
    };
    l.onLoadFailed = [self](const std::string&, const AdError& error) {
        if (!self) return;
        self->_interstitialRetryAttempt++;
        const float delay = RetryDelay(self->_interstitialRetryAttempt);
        const std::string text = "Interstitial failed to load with error code: " + CodeName(error);
        Log::Info(text);
        self->StopPauseTimer();
        self->_isShowInterAvailible = true;
        if (self->_interAdFailed) self->_interAdFailed(text);
        self->Invoke(
            [self] {
                if (self) self->LoadInterstitial();
            },
            delay);
    };
    // The ad did not reach the player, so the pause begun in ShowInterstitial is taken back and
    // the gate opens at once. The caller is told before LoadInterstitial, which clears
    // _interAdFailed.
    l.onDisplayFailed = [self](const AdInfo&, const AdError& error) {
        if (!self) return;
        const std::string text =
            "Interstitial failed to display with error code: " + CodeName(error);
        Log::Info(text);
        self->StopPauseTimer();
        self->_isShowInterAvailible = true;
        if (self->_interAdFailed) self->_interAdFailed(text);
        self->LoadInterstitial();
    };
    // A shown ad is used up, so the next one is loaded here. The pause is left alone: it has been
    // running since the show.
    l.onHidden = [self](const AdInfo&) {
        if (!self) return;
        Log::Info("Interstitial dismissed");
        self->LoadInterstitial();
    };
    l.onRevenuePaid = [](const AdInfo&) { Log::Info("Interstitial revenue paid"); };
    mediation().SetListener(AdFormat::Interstitial, std::move(l));
    _isShowInterAvailible = true;
    LoadInterstitial();
}

void AdsManager::LoadInterstitial() {
    _interAdFailed = nullptr;
    mediation().LoadInterstitial(InterstitialAdUnitId);
}

// Shows an ad only when one is ready and the gate is open; otherwise interAdFailed is called
// before this method returns. In a test game it returns with neither a show nor a call to
// interAdFailed.
void AdsManager::ShowInterstitial(Failure interAdFailed) {
    if (IsTestGame()) return;
    if (mediation().IsInterstitialReady(InterstitialAdUnitId) && _isShowInterAvailible) {
        mediation().ShowInterstitial(InterstitialAdUnitId);
        _interAdFailed = std::move(interAdFailed);
        _isShowInterAvailible = false;
        // A routine left from an earlier pause would open the gate before the new pause is over,
        // so it is stopped first.
        StopPauseTimer();
        StartPauseTimer();
        return;
    }
    Log::Info("No Ads");
    if (interAdFailed) interAdFailed("No Ads Ready");
    _interAdFailed = nullptr;
    _isShowInterAvailible = true;
}

engine::Routine AdsManager::ShowAdInterAvailible_Timer() {
    co_await engine::WaitForSeconds(_timeBetweenInterShow);
    // The handle is cleared once the wait is over, so a later StopPauseTimer does not try to stop
    // a routine that is already done.
    _showAdInterAvailible_Timer = {};
    _isShowInterAvailible = true;
}

void AdsManager::StartPauseTimer() {
    _showAdInterAvailible_Timer = StartRoutine(ShowAdInterAvailible_Timer());
}

void AdsManager::StopPauseTimer() {
    if (_showAdInterAvailible_Timer) StopRoutine(_showAdInterAvailible_Timer);
}

// ---- Rewarded ----

void AdsManager::InitializeRewardedAds() {
    engine::Ref<AdsManager> self(this);
    engine::AdListener l;
    l.onLoaded = [self](const AdInfo&) {
        if (!self) return;
        Log::Info("Rewarded ad loaded");
        self->_rewardedRetryAttempt = 0;
    };
    // Unlike the interstitial's failure path, this one leaves the interstitial pause alone. After
    // a third failure in a row the next load comes 8 s later.
    l.onLoadFailed = [self](const std::string&, const AdError& error) {
        if (!self) return;
        self->_rewardedRetryAttempt++;
        const float delay = RetryDelay(self->_rewardedRetryAttempt);
        const std::string text = "Rewarded ad failed to load with error code: " + CodeName(error);
        Log::Info(text);
        if (self->_rewardAdFailed) self->_rewardAdFailed(text);
        self->Invoke(
            [self] {
                if (self) self->LoadRewardedAd();
            },
            delay);
    };
    // The caller is told first, as LoadRewardedAd drops its callback. The placement is not cleared
    // by a load, so the analytics calls can still name it.
    l.onDisplayFailed = [self](const AdInfo&, const AdError& error) {
        if (!self) return;
        const std::string text =
            "Rewarded ad failed to display with error code: " + CodeName(error);
        Log::Info(text);
        if (self->_rewardAdFailed) self->_rewardAdFailed(text);
        EventManager::SendEventAdShowFailed(self->_rewardPlacment);
        self->LoadRewardedAd();
    };
    l.onDisplayed = [self](const AdInfo&) {
        if (!self) return;
        Log::Info("Rewarded ad displayed");
        EventManager::SendEventAdShow(self->_rewardPlacment);
    };
    l.onClicked = [self](const AdInfo&) {
        if (!self) return;
        Log::Info("Rewarded ad clicked");
        EventManager::SendEventAdClick(self->_rewardPlacment);
    };
    l.onRewardReceived = [self](const AdInfo&, const engine::AdReward&) {
        if (!self) return;
        Log::Info("Rewarded ad received reward");
        EventManager::SendEventAdReceived(self->_rewardPlacment);
        // Copied first: the callback may ask for another ad, which replaces the stored one.
        Success success = self->_rewardAdSuccess;
        if (success) success();
        // The callback ran game code that may have destroyed this manager, so the Ref is tested
        // again before members are used.
        if (!self) return;
        self->StopPauseTimer();
        self->_isShowInterAvailible = false;
        self->StartPauseTimer();
    };
    l.onHidden = [self](const AdInfo&) {
        if (!self) return;
        Log::Info("Rewarded ad dismissed");
        self->LoadRewardedAd();
    };
    l.onRevenuePaid = [](const AdInfo&) { Log::Info("Rewarded ad revenue paid"); };
    mediation().SetListener(AdFormat::Rewarded, std::move(l));
    LoadRewardedAd();
}

void AdsManager::LoadRewardedAd() {
    _rewardAdSuccess = nullptr;
    _rewardAdFailed = nullptr;
    mediation().LoadRewarded(RewardedAdUnitId);
}

// The caller is answered at once in a test game (success) or with no ad ready (failure). Otherwise
// the answer comes later from the listener, which finds the callbacks and the placement in the
// members set here.
void AdsManager::ShowRewardedAd(const std::string& placment, Success rewardAdSuccess,
                                Failure rewardAdFailed) {
    if (IsTestGame()) {
        if (rewardAdSuccess) rewardAdSuccess();
        return;
    }
    if (mediation().IsRewardedReady(RewardedAdUnitId)) {
        _isShowRewarded = true;
        mediation().ShowRewarded(RewardedAdUnitId, placment);
        _rewardAdSuccess = std::move(rewardAdSuccess);
        _rewardAdFailed = std::move(rewardAdFailed);
        _rewardPlacment = placment;
        return;
    }
    Log::Info("AdRW not ready");
    if (rewardAdFailed) rewardAdFailed("AdRW not ready");
}

// ---- Banner ----

void AdsManager::InitializeBannerAds() {
    engine::Ref<AdsManager> self(this);
    engine::AdListener l;
    l.onLoaded = [](const AdInfo&) { Log::Info("Banner ad loaded"); };
    // A failed banner load only lowers the flag; this class starts no delayed retry for it, as it
    // does for the other two formats.
    l.onLoadFailed = [self](const std::string&, const AdError& error) {
        Log::Info("Banner ad failed to load with error code: " + CodeName(error));
        if (self) self->BanerIsShow = false;
    };
    l.onClicked = [](const AdInfo&) { Log::Info("Banner ad clicked"); };
    l.onRevenuePaid = [](const AdInfo&) { Log::Info("Banner ad revenue paid"); };
    mediation().SetListener(AdFormat::Banner, std::move(l));
    mediation().CreateBanner(BannerAdUnitId, engine::BannerPosition::BottomCenter);
    mediation().SetBannerBackgroundColor(BannerAdUnitId, engine::Color::White());
}

// BanerIsShow holds the last request, not proof of a visible banner. A test game changes neither
// the banner nor the flag.
void AdsManager::ShowBannerVisibility(bool isShow) {
    if (IsTestGame()) return;
    if (isShow) {
        mediation().ShowBanner(BannerAdUnitId);
    } else {
        mediation().HideBanner(BannerAdUnitId);
    }
    BanerIsShow = isShow;
}
