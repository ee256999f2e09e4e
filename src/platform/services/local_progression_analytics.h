// Local progression analytics: each event becomes one analytics line
//   {"service":"progression","type":"progression","status":"start","name":"4"}
//   {"service":"progression","type":"ad","action":"show","adType":"rewarded_video",
//    "sdk":"<sdk name>","placement":"revive_reward"}
// The tracking question is answered at once (authorised) and the answer is logged.
#pragma once

#include <memory>

#include "platform/services/analytics_log.h"
#include "platform/services/progression_analytics.h"

namespace engine {

class LocalProgressionAnalytics final : public ProgressionAnalytics {
  public:
    explicit LocalProgressionAnalytics(std::shared_ptr<AnalyticsLog> log);

    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    void RequestTrackingAuthorization(std::function<void(TrackingAuthorization)> listener) override;
    void AddProgressionEvent(ProgressionStatus status, const std::string& name) override;
    void AddAdEvent(AdAction action, AdType type, const std::string& sdkName,
                    const std::string& placement) override;

  private:
    bool Accepts(const char* what);

    std::shared_ptr<AnalyticsLog> log_;
    bool initialized_ = false;
    bool warnedNotInitialized_ = false;
};

}  // namespace engine
