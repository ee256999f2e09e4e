// Progression analytics: progression events (a status and a name) and ad events (an action,
// an ad type, the SDK name and a placement), with the service's fixed vocabularies. The
// interface a phone build binds to its analytics SDK; LocalProgressionAnalytics writes the
// events to the analytics log. Main thread only.
//
// Initialize once; events sent before it are dropped. On iOS the game first asks for tracking
// authorisation and initialises from the answer.
#pragma once

#include <functional>
#include <string>

namespace engine {

enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
// "undefined", "start", "complete", "fail"
const char* ProgressionStatusName(ProgressionStatus status);

enum class AdAction { Clicked = 1, Show = 2, FailedShow = 3, RewardReceived = 4 };
// "clicked", "show", "failed_show", "reward_received"
const char* AdActionName(AdAction action);

enum class AdType { RewardedVideo = 2, Interstitial = 4, Banner = 6 };
// "rewarded_video", "interstitial", "banner"
const char* AdTypeName(AdType type);

enum class TrackingAuthorization { NotDetermined, Restricted, Denied, Authorized };
// "not_determined", "restricted", "denied", "authorized"
const char* TrackingAuthorizationName(TrackingAuthorization answer);

class ProgressionAnalytics {
  public:
    virtual ~ProgressionAnalytics() = default;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    // Asks the player (iOS) whether the app may track them; `listener` gets the answer on
    // the main thread.
    virtual void RequestTrackingAuthorization(
        std::function<void(TrackingAuthorization)> listener) = 0;
    virtual void AddProgressionEvent(ProgressionStatus status, const std::string& name) = 0;
    virtual void AddAdEvent(AdAction action, AdType type, const std::string& sdkName,
                            const std::string& placement) = 0;
};

}  // namespace engine
