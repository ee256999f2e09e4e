/*
 * Maps the progression, ad and tracking enums to fixed words. Each function is a stateless switch
 * that returns a string literal, so the pointer stays valid for the whole run and is not the
 * caller's to free.
 */
#include "platform/services/progression_analytics.h"

namespace engine {

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Undefined:
            return "undefined";
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    return "undefined";
}

const char* AdActionName(AdAction action) {
    switch (action) {
        case AdAction::Clicked:
            return "clicked";
        case AdAction::Show:
            return "show";
        case AdAction::FailedShow:
            return "failed_show";
        case AdAction::RewardReceived:
            return "reward_received";
    }
    // AdAction has no enumerator for 0, so a zero cast to it ends here.
    return "undefined";
}

const char* AdTypeName(AdType type) {
    switch (type) {
        case AdType::RewardedVideo:
            return "rewarded_video";
        case AdType::Interstitial:
            return "interstitial";
        case AdType::Banner:
            return "banner";
    }
    return "undefined";
}

const char* TrackingAuthorizationName(TrackingAuthorization answer) {
    switch (answer) {
        case TrackingAuthorization::NotDetermined:
            return "not_determined";
        case TrackingAuthorization::Restricted:
            return "restricted";
        case TrackingAuthorization::Denied:
            return "denied";
        case TrackingAuthorization::Authorized:
            return "authorized";
    }
    // Reached by a value outside the enum; it reads as a question not yet answered, where the
    // other three functions fall back to "undefined".
    return "not_determined";
}

}  // namespace engine
