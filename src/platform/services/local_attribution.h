// Local attribution: each tracked event becomes one analytics line
//   {"service":"attribution","event":"level_start","partner":{"level":"4","attemptNun":"2"}}
// ("partner" is {} for an event without parameters). Start logs one line naming the
// environment, unless the log level is (allowed to be) suppressed. An empty app token is an
// error: the service does not start and its events are dropped.
#pragma once

#include <memory>

#include "platform/services/analytics_log.h"
#include "platform/services/attribution_service.h"

namespace engine {

class LocalAttribution final : public AttributionService {
  public:
    explicit LocalAttribution(std::shared_ptr<AnalyticsLog> log);

    void Start(const AttributionConfig& config) override;
    bool IsStarted() const override { return started_; }
    void TrackEvent(const AttributionEvent& event) override;

    AttributionEnvironment environment() const { return environment_; }

  private:
    std::shared_ptr<AnalyticsLog> log_;
    AttributionEnvironment environment_ = AttributionEnvironment::Sandbox;
    bool started_ = false;
    bool warnedNotStarted_ = false;
};

}  // namespace engine
