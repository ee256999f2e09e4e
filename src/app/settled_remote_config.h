// A remote settings service whose dependency check has answered before CheckDependencies
// returns. The check still completes on a worker thread, as the interface promises, but the
// main thread waits for it, so the answer always lands in the same frame. Headless runs use it:
// otherwise a slow thread start on a busy machine could move the end of boot by a frame or
// more, and a replay would no longer match its recording.
#pragma once

#include <memory>

#include "platform/services/remote_config.h"

namespace app {

class SettledRemoteConfig final : public engine::RemoteConfig {
  public:
    explicit SettledRemoteConfig(std::unique_ptr<engine::RemoteConfig> inner)
        : inner_(std::move(inner)) {}

    void CheckDependencies(std::function<void(engine::DependencyStatus)> onDone) override;
    void SetDefaultsAsync(engine::ConfigDefaults defaults, std::function<void()> onDone) override {
        inner_->SetDefaultsAsync(std::move(defaults), std::move(onDone));
    }
    void FetchAsync(double cacheExpirationSeconds,
                    std::function<void(engine::FetchResult)> onDone) override {
        inner_->FetchAsync(cacheExpirationSeconds, std::move(onDone));
    }
    void ActivateAsync(std::function<void(bool activated)> onDone) override {
        inner_->ActivateAsync(std::move(onDone));
    }
    engine::ConfigValue GetValue(const std::string& key) const override {
        return inner_->GetValue(key);
    }
    engine::RemoteConfigInfo info() const override { return inner_->info(); }
    void Tick(float realDelta) override { inner_->Tick(realDelta); }

    engine::RemoteConfig& inner() { return *inner_; }

  private:
    std::unique_ptr<engine::RemoteConfig> inner_;
};

}  // namespace app
