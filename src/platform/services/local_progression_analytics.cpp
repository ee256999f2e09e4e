/*
 * Gates progression and ad events behind Initialize and writes the accepted ones to a shared
 * analytics log. Both event methods ask Accepts first and build no JSON when it refuses. The
 * tracking question stands outside that gate and can be asked before Initialize.
 */
#include "platform/services/local_progression_analytics.h"

#include "platform/runtime/log.h"

namespace engine {

LocalProgressionAnalytics::LocalProgressionAnalytics(std::shared_ptr<AnalyticsLog> log)
    : log_(std::move(log)) {}

void LocalProgressionAnalytics::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    Log::Info("Progression analytics initialised");
}

// The listener runs inside this call, before it returns, so a caller must have its own state ready
// first.
void LocalProgressionAnalytics::RequestTrackingAuthorization(
    std::function<void(TrackingAuthorization)> listener) {
    const TrackingAuthorization answer = TrackingAuthorization::Authorized;
    Log::Info(std::string("Tracking authorisation: ") + TrackingAuthorizationName(answer));
    if (listener) listener(answer);
}

// Both kinds of event share one warning latch: if an ad event is dropped first, the warning says
// "ad" and a progression event dropped afterwards leaves no trace.
bool LocalProgressionAnalytics::Accepts(const char* what) {
    if (initialized_) return true;
    if (!warnedNotInitialized_) {
        warnedNotInitialized_ = true;
        Log::Warning(std::string("Progression analytics: ") + what +
                     " event before Initialize dropped");
    }
    return false;
}

void LocalProgressionAnalytics::AddProgressionEvent(ProgressionStatus status,
                                                    const std::string& name) {
    if (!Accepts("progression")) return;
    nlohmann::ordered_json line;
    line["service"] = "progression";
    line["type"] = "progression";
    line["status"] = ProgressionStatusName(status);
    line["name"] = name;
    if (log_) log_->Write(std::move(line));
}

void LocalProgressionAnalytics::AddAdEvent(AdAction action, AdType type, const std::string& sdkName,
                                           const std::string& placement) {
    if (!Accepts("ad")) return;
    nlohmann::ordered_json line;
    line["service"] = "progression";
    line["type"] = "ad";
    line["action"] = AdActionName(action);
    line["adType"] = AdTypeName(type);
    line["sdk"] = sdkName;
    line["placement"] = placement;
    if (log_) log_->Write(std::move(line));
}

}  // namespace engine
