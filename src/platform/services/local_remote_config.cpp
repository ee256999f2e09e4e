/*
 * Simulates a remote config server with values staged in three maps: defaults, fetched and active.
 * FetchAsync picks the outcome at once and queues its delivery; Finish stores the fetched values,
 * and ActivateAsync makes them visible to GetValue. Tick drives the clock and the queue, so
 * without it no fetch or activation completes. A mutex guards only the maps and their pending
 * flag; the fetch bookkeeping has no lock and belongs on the thread that calls Tick.
 */
#include "platform/services/local_remote_config.h"

#include <fmt/format.h>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/runtime/log.h"
#include "platform/runtime/random.h"

namespace engine {

namespace {

bool Chance(double p) {
    if (p <= 0) return false;
    if (p >= 1) return true;
    return Random::value() < p;
}

// A number in [0, max], or false with the reason.
bool ReadSeconds(const nlohmann::json& v, const std::string& key, double max, double* out,
                 std::string* error) {
    // The type test must come first, because get<double>() throws on a value that is not a number.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 ||
        v.get<double>() > max) {
        *error = fmt::format("\"{}\" must be a number of seconds from 0 to {}, not {}", key, max,
                             v.dump());
        return false;
    }
    *out = v.get<double>();
    return true;
}

}  // namespace

bool RemoteConfigFile::Parse(std::string_view text, RemoteConfigFile* out, std::string* error) {
    auto fail = [error](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    // With exceptions turned off, bad JSON comes back as a discarded value instead of a throw.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return fail("not valid JSON");
    if (!doc.is_object()) return fail("the top level must be an object");
    RemoteConfigFile result;
    std::string reason;
    for (const auto& [key, v] : doc.items()) {
        if (key == "_latency") {
            double s = 0;
            if (!ReadSeconds(v, key, 600, &s, &reason)) return fail(reason);
            result.latency = s;
        } else if (key == "_throttle") {
            if (!ReadSeconds(v, key, 86400, &result.throttleSeconds, &reason)) return fail(reason);
        } else if (key == "_fail") {
            if (v.is_boolean()) {
                result.failChance = v.get<bool>() ? 1 : 0;
            } else if (v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 1) {
                result.failChance = v.get<double>();
            } else {
                return fail("\"_fail\" must be true, false or a chance from 0 to 1, not " +
                            v.dump());
            }
        } else if (!key.empty() && key[0] == '_') {
            return fail("unknown option \"" + key + "\" (known: _latency, _fail, _throttle)");
        } else if (v.is_boolean()) {
            result.values[key] = ConfigValue(v.get<bool>());
        } else if (v.is_number_unsigned() &&
                   v.get<uint64_t>() > uint64_t{std::numeric_limits<int64_t>::max()}) {
            result.values[key] = ConfigValue(v.get<double>());
        } else if (v.is_number_integer()) {
            result.values[key] = ConfigValue(v.get<int64_t>());
        } else if (v.is_number_float()) {
            result.values[key] = ConfigValue(v.get<double>());
        } else if (v.is_string()) {
            result.values[key] = ConfigValue(v.get<std::string>());
        } else {
            return fail("the value of \"" + key + "\" must be a number, a text or a boolean, not " +
                        v.dump());
        }
    }
    // Stamped in one pass after the loop, so a new value type added above cannot miss its source.
    for (auto& [key, value] : result.values)
        value = value.WithSource(ValueSource::Remote);
    *out = std::move(result);
    return true;
}

bool RemoteConfigFile::Load(const std::string& path, RemoteConfigFile* out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    // An empty file yields an empty text, which Parse rejects as not valid JSON.
    text << in.rdbuf();
    std::string reason;
    if (!Parse(text.str(), out, &reason)) {
        if (error) *error = path + ": " + reason;
        return false;
    }
    return true;
}

LocalRemoteConfig::LocalRemoteConfig(RemoteConfigOptions options) : options_(std::move(options)) {}

LocalRemoteConfig::~LocalRemoteConfig() {
    JoinWorkers();
}

void LocalRemoteConfig::JoinWorkers() {
    // The threads are swapped out so that join runs without the lock. A worker's callback may call
    // CheckDependencies, which takes the same mutex, and joining under it would deadlock.
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(workersMutex_);
        workers.swap(workers_);
    }
    for (std::thread& t : workers)
        t.join();
}

void LocalRemoteConfig::CheckDependencies(std::function<void(DependencyStatus)> onDone) {
    const DependencyStatus status = options_.dependencyStatus;
#ifdef ZF_NO_THREADS
    // A build without threads (the browser's) answers at once, on the caller's thread.
    if (onDone) onDone(status);
#else
    std::lock_guard lock(workersMutex_);
    // The callback runs on the worker, so what it touches must be safe to use there. The status is
    // captured by value, which keeps the worker from reading options_.
    workers_.emplace_back([status, done = std::move(onDone)] {
        if (done) done(status);
    });
#endif
}

// Replaces the whole default set rather than merging into it. GetValue sees the new defaults as
// soon as this returns, before onDone is called from the queue.
void LocalRemoteConfig::SetDefaultsAsync(ConfigDefaults defaults, std::function<void()> onDone) {
    for (auto& [key, value] : defaults)
        value = value.WithSource(ValueSource::Default);
    {
        std::lock_guard lock(mutex_);
        defaults_ = std::move(defaults);
    }
    queue_.Post([done = std::move(onDone)] {
        if (done) done();
    });
}

void LocalRemoteConfig::FetchAsync(double cacheExpirationSeconds,
                                   std::function<void(FetchResult)> onDone) {
    ++inFlight_;
    info_.lastFetchStatus = LastFetchStatus::Pending;
    // Each path below must call this exactly once: Finish takes back the ++inFlight_ above, and a
    // missed call would leave the status Pending for good.
    auto later = [this, done = std::move(onDone)](double seconds, Outcome outcome,
                                                  ConfigDefaults values = {}) {
        queue_.After(seconds, [this, done, outcome, values = std::move(values)]() mutable {
            Finish(outcome, std::move(values), done);
        });
    };
    // hasFetched_ is needed because lastFetchAt_ starts at 0 and would look like a recent fetch.
    // With an expiration of 60 and a fetch delivered at 10, a call at 50 is cached (40 < 60) and
    // one at 70 asks again. Zero or less skips the cache. This precedes the throttle test, so a
    // fresh cache succeeds even while throttled.
    if (cacheExpirationSeconds > 0 && hasFetched_ && now_ - lastFetchAt_ < cacheExpirationSeconds) {
        later(0, Outcome::Cached);
        return;
    }
    if (now_ < throttledUntil_) {
        later(0, Outcome::Throttled);
        return;
    }
    RemoteConfigFile file;
    if (!options_.path.empty()) {
        std::string error;
        if (!RemoteConfigFile::Load(options_.path, &file, &error)) {
            Log::Warning("Remote config: " + error);
            later(options_.fetchLatency, Outcome::Error);
            return;
        }
    }
    const double latency = file.latency.value_or(options_.fetchLatency);
    // The window runs from the request, not from its answer: asked at 10 with a throttle of 30 and
    // a latency of 1.5, the refusal arrives after 1.5 seconds and requests are refused until 40.
    // throttleSpent_ keeps the same file from opening a second window. info_ gets the end as a
    // Clock time, while the test above uses now_.
    if (file.throttleSeconds > 0 && !throttleSpent_) {
        throttleSpent_ = true;
        throttledUntil_ = now_ + file.throttleSeconds;
        info_.throttledEndTime = Clock::Now().AddSeconds(file.throttleSeconds);
        later(latency, Outcome::Throttled);
        return;
    }
    if (Chance(file.failChance)) {
        later(latency, Outcome::Error);
        return;
    }
    // The values are those read at request time; editing the file during the latency does not
    // change this answer.
    later(latency, Outcome::Fetched, std::move(file.values));
}

void LocalRemoteConfig::Finish(Outcome outcome, ConfigDefaults values,
                               const std::function<void(FetchResult)>& done) {
    --inFlight_;
    FetchResult result = FetchResult::Completed;
    // Only a real fetch moves lastFetchAt_, so cached answers do not prolong the cache. A failure
    // leaves earlier fetched values in place, still ready to activate.
    if (outcome == Outcome::Fetched) {
        {
            std::lock_guard lock(mutex_);
            fetched_ = std::move(values);
            fetchedNotActive_ = true;
        }
        hasFetched_ = true;
        lastFetchAt_ = now_;
        info_.fetchTime = Clock::Now();
    }
    switch (outcome) {
        case Outcome::Fetched:
        case Outcome::Cached:
            info_.lastFetchStatus = LastFetchStatus::Success;
            info_.lastFetchFailureReason = FetchFailureReason::Invalid;
            break;
        case Outcome::Throttled:
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = FetchFailureReason::Throttled;
            result = FetchResult::Failed;
            break;
        case Outcome::Error:
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = FetchFailureReason::Error;
            result = FetchResult::Failed;
            break;
    }
    // With two fetches running, the first to finish leaves the status Pending, though the failure
    // reason already describes that first one.
    if (inFlight_ > 0) info_.lastFetchStatus = LastFetchStatus::Pending;
    Log::Debug(fmt::format("Remote config: fetch {} ({})", FetchResultName(result),
                           FetchFailureReasonName(info_.lastFetchFailureReason)));
    // Called last and without the lock, so the callback sees updated info and may call back into
    // the service.
    if (done) done(result);
}

void LocalRemoteConfig::ActivateAsync(std::function<void(bool)> onDone) {
    queue_.After(0, [this, done = std::move(onDone)] {
        bool activated = false;
        {
            std::lock_guard lock(mutex_);
            // Tested when the queued step runs, not when activation was asked. A second activation
            // without a new fetch reports false.
            if (fetchedNotActive_) {
                // The whole map is replaced, so a key missing from the latest fetch falls back to
                // its default.
                active_ = fetched_;
                fetchedNotActive_ = false;
                activated = true;
            }
        }
        if (done) done(activated);
    });
}

ConfigValue LocalRemoteConfig::GetValue(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return ConfigValue();
}

void LocalRemoteConfig::Tick(float realDelta) {
    // A check started last frame has answered by now: the frame a run proceeds on never
    // depends on how fast the machine schedules the worker, so headless replays repeat.
    JoinWorkers();
    // The clock moves before the queue runs, so a fetch finishing in this frame is stamped with
    // the frame's new time.
    now_ += realDelta;
    queue_.Tick(realDelta);
}

}  // namespace engine
