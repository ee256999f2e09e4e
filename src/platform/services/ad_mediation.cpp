/*
 * Turns ad formats and error codes into fixed names. Both functions return string literals, so the
 * pointers stay valid for the whole run and must not be freed.
 */
#include "platform/services/ad_mediation.h"

namespace engine {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::Banner:
            return "banner";
    }
    // Covers a value that matches no case, such as an integer cast to the enum.
    return "unknown";
}

const char* ErrorCodeName(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::Unspecified:
            return "Unspecified";
        case AdErrorCode::NoFill:
            return "NoFill";
        case AdErrorCode::NetworkError:
            return "NetworkError";
        case AdErrorCode::Timeout:
            return "Timeout";
        case AdErrorCode::DisplayFailed:
            return "DisplayFailed";
        case AdErrorCode::AdNotReady:
            return "AdNotReady";
        case AdErrorCode::AdAlreadyShowing:
            return "AdAlreadyShowing";
        case AdErrorCode::InvalidAdUnit:
            return "InvalidAdUnit";
    }
    // An unmatched code reads the same as a real Unspecified, so the name alone cannot tell them
    // apart.
    return "Unspecified";
}

}  // namespace engine
