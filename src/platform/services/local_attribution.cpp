/*
 * Turns tracked events into ordered JSON lines for a shared analytics log, once Start has accepted
 * a non-empty token. Nothing here clears the started flag, so a later Start with an empty token
 * logs an error but leaves the service running with its earlier environment.
 */
#include "platform/services/local_attribution.h"

#include "platform/runtime/log.h"

namespace engine {

LocalAttribution::LocalAttribution(std::shared_ptr<AnalyticsLog> log) : log_(std::move(log)) {}

void LocalAttribution::Start(const AttributionConfig& config) {
    if (config.appToken.empty()) {
        Log::Error("Attribution: no app token; the service is not started");
        return;
    }
    environment_ = config.environment;
    started_ = true;
    const bool suppressed =
        config.allowSuppressLogLevel && config.logLevel == AttributionLogLevel::Suppress;
    if (!suppressed) {
        Log::Info(std::string("Attribution started (") + AttributionEnvironmentName(environment_) +
                  ")");
    }
}

void LocalAttribution::TrackEvent(const AttributionEvent& event) {
    if (!started_) {
        // The latch limits this to one warning, naming the first dropped token; later early events
        // go silently, and Start replays none of them.
        if (!warnedNotStarted_) {
            warnedNotStarted_ = true;
            Log::Warning("Attribution: event before Start dropped: " + event.token);
        }
        return;
    }
    nlohmann::ordered_json partner = nlohmann::ordered_json::object();
    for (const auto& [key, value] : event.partnerParameters)
        partner[key] = value;
    nlohmann::ordered_json line;
    line["service"] = "attribution";
    line["event"] = event.token;
    line["partner"] = std::move(partner);
    if (log_) log_->Write(std::move(line));
}

}  // namespace engine
