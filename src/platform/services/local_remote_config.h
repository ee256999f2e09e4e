// Local remote configuration: the remote values come from a JSON file (the command line's
// `--remote-config FILE`), re-read at every fetch that asks the "server". Without a file,
// fetches succeed with no remote values, so every key keeps its default.
//
// The file is one object. Keys not starting with "_" are the remote values (numbers, texts,
// booleans). Keys starting with "_" tune the simulated server:
//   "_latency": S    seconds (real time) a fetch takes, 0..600; default: the options' value
//   "_fail": P       chance 0..1 (or true/false) that a fetch fails with reason Error
//   "_throttle": S   the first fetch that reads this is refused as throttled, and fetches stay
//                    throttled for S seconds (0..86400) from it; later fetches go through
// for example {"TimeInterstitialScreenView": 30, "_latency": 1.5}.
// A file that is missing, not JSON, or has an unknown "_" key or a bad value makes the fetch
// fail with reason Error (after the default latency) and logs a warning with the reason;
// RemoteConfigFile::Load lets the app reject such a file at start instead.
//
// A fetch failure is drawn from engine::Random only for a chance strictly between 0 and 1.
// The dependency check answers with the options' status on a new worker thread, joined at the
// next Tick (so the answer lands before the next frame, whatever the thread scheduling) or
// when the service is destroyed.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/services/remote_config.h"
#include "platform/services/service_event_queue.h"

namespace engine {

struct RemoteConfigFile {
    ConfigDefaults values;  // source Remote
    std::optional<double> latency;
    double failChance = 0;
    double throttleSeconds = 0;

    // False with a one-line reason in *error; *out is untouched then.
    static bool Parse(std::string_view text, RemoteConfigFile* out, std::string* error);
    // The reason names the path.
    static bool Load(const std::string& path, RemoteConfigFile* out, std::string* error);
};

struct RemoteConfigOptions {
    std::string path;           // the remote values file; empty: no remote values
    double fetchLatency = 0.2;  // real seconds a fetch takes unless the file says "_latency"
    // What the dependency check answers (a failing check is testable without a broken install).
    DependencyStatus dependencyStatus = DependencyStatus::Available;
};

class LocalRemoteConfig final : public RemoteConfig {
  public:
    explicit LocalRemoteConfig(RemoteConfigOptions options = {});
    ~LocalRemoteConfig() override;
    LocalRemoteConfig(const LocalRemoteConfig&) = delete;
    LocalRemoteConfig& operator=(const LocalRemoteConfig&) = delete;

    void CheckDependencies(std::function<void(DependencyStatus)> onDone) override;
    void SetDefaultsAsync(ConfigDefaults defaults, std::function<void()> onDone) override;
    void FetchAsync(double cacheExpirationSeconds,
                    std::function<void(FetchResult)> onDone) override;
    void ActivateAsync(std::function<void(bool activated)> onDone) override;
    ConfigValue GetValue(const std::string& key) const override;
    RemoteConfigInfo info() const override { return info_; }
    void Tick(float realDelta) override;

    const RemoteConfigOptions& options() const { return options_; }

  private:
    enum class Outcome { Fetched, Cached, Throttled, Error };
    void Finish(Outcome outcome, ConfigDefaults values,
                const std::function<void(FetchResult)>& done);

    RemoteConfigOptions options_;
    ServiceEventQueue queue_;

    mutable std::mutex mutex_;  // guards the value maps: defaults may come from a worker
    ConfigDefaults defaults_;
    ConfigDefaults fetched_;
    ConfigDefaults active_;
    bool fetchedNotActive_ = false;

    RemoteConfigInfo info_;
    double now_ = 0;  // real seconds, summed from Tick
    bool hasFetched_ = false;
    double lastFetchAt_ = 0;
    double throttledUntil_ = 0;
    bool throttleSpent_ = false;
    int inFlight_ = 0;

    void JoinWorkers();
    std::mutex workersMutex_;
    std::vector<std::thread> workers_;
};

}  // namespace engine
