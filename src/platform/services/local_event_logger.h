// Local event logger: each event becomes one analytics line whose parameters keep their JSON
// types ("params" is {} for an event without parameters):
//   {"service":"logger","event":"level_start","params":{"level":4,"attemptNun":2}}
//   {"service":"logger","event":"screen_view","params":{"screen_name":"MainMenuScreen"}}
#pragma once

#include <memory>

#include "platform/services/analytics_log.h"
#include "platform/services/event_logger.h"

namespace engine {

class LocalEventLogger final : public EventLogger {
  public:
    explicit LocalEventLogger(std::shared_ptr<AnalyticsLog> log);
    void LogEvent(const std::string& name,
                  const std::vector<EventParameter>& parameters = {}) override;

  private:
    std::shared_ptr<AnalyticsLog> log_;
};

}  // namespace engine
