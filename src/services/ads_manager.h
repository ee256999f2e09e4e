// AdsManager: the game's only door to the ad mediation service. Keeps one interstitial and
// one rewarded ad loaded (retrying failed loads after 2, 4, ... 64 s), shows the banner,
// pauses interstitials after an interstitial or a rewarded reward, reports the rewarded ad's
// life cycle to analytics and calls the caller's success or failure callback. With the test
// switch on, no ads show and rewarded requests succeed at once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/singleton.h"
#include "platform/services/ad_mediation.h"

class AdsManager : public Kovex::Base::ServiceSingleton<AdsManager> {
  public:
    using Success = std::function<void()>;
    using Failure = std::function<void(const std::string&)>;

    void ShowInterstitial(Failure interAdFailed);
    void ShowRewardedAd(const std::string& placment, Success rewardAdSuccess,
                        Failure rewardAdFailed);
    void ShowBannerVisibility(bool isShow);

    void LoadInterstitial();
    void LoadRewardedAd();

    // Scene-supplied.
    void SetTimeBetweenInterShow(float seconds) { _timeBetweenInterShow = seconds; }

    bool BanerIsShow = false;

    // Observable state (tests, automation).
    bool isShowInterAvailible() const { return _isShowInterAvailible; }
    int32_t interstitialRetryAttempt() const { return _interstitialRetryAttempt; }
    int32_t rewardedRetryAttempt() const { return _rewardedRetryAttempt; }
    const std::string& rewardPlacment() const { return _rewardPlacment; }
    // Seconds of the retry delay after `attempt` consecutive failed loads: 2^min(6, attempt).
    static float RetryDelay(int32_t attempt);

  protected:
    void Start() override;
    void OnApplicationFocus(bool hasFocus) override;

  private:
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void StartPauseTimer();
    void StopPauseTimer();
    engine::Routine ShowAdInterAvailible_Timer();
    bool IsTestGame() const;
    engine::AdMediation& mediation();

    std::string SdkKey;
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string BannerAdUnitId;
    Success _rewardAdSuccess;
    Failure _rewardAdFailed;
    Failure _interAdFailed;
    std::string _rewardPlacment;
    float _timeBetweenInterShow = 0;
    bool _isShowInterAvailible = false;
    bool _isShowRewarded = false;
    int32_t _interstitialRetryAttempt = 0;
    int32_t _rewardedRetryAttempt = 0;
    engine::RoutineHandle _showAdInterAvailible_Timer;
};
