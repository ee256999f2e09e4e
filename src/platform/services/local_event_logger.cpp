/*
 * Writes each event straight to the shared analytics log as one ordered JSON line, with no start
 * step or buffering.
 */
#include "platform/services/local_event_logger.h"

namespace engine {

LocalEventLogger::LocalEventLogger(std::shared_ptr<AnalyticsLog> log) : log_(std::move(log)) {}

void LocalEventLogger::LogEvent(const std::string& name,
                                const std::vector<EventParameter>& parameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // A repeated name overwrites the earlier value but keeps its first position in the line.
    for (const EventParameter& p : parameters)
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    nlohmann::ordered_json line;
    line["service"] = "logger";
    line["event"] = name;
    line["params"] = std::move(params);
    if (log_) log_->Write(std::move(line));
}

}  // namespace engine
