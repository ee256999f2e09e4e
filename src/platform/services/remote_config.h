// Remote configuration: default values, fetched remote values made active on request, and an
// information record about the last fetch. The interface a phone build binds to its remote
// configuration SDK; LocalRemoteConfig reads the remote values from a JSON file.
//
// Threads: CheckDependencies completes on a WORKER thread and calls its callback there. That
// callback may only set atomics and call SetDefaultsAsync (which is safe from any thread);
// everything else is called on the main thread. Every other completion is delivered on the
// main thread during a frame (from Tick), never inside the call that asked for it. The
// dependency callback may arrive after the object that asked is gone: let it touch shared
// state (a std::shared_ptr<std::atomic<...>>) rather than the asker itself, or make sure
// the asker outlives the check.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/runtime/clock.h"

namespace engine {

enum class DependencyStatus {
    Available = 0,
    UnavailableMissing = 1,
    UnavailableUpdateRequired = 2,
    UnavailableOther = 3,
};
const char* DependencyStatusName(DependencyStatus status);  // "Available", ...

// Where a value came from: Static when the key has neither a remote nor a default value.
enum class ValueSource { Static, Default, Remote };
const char* ValueSourceName(ValueSource source);  // "static", "default", "remote"

// One configuration value: a number, a text or a boolean, readable as any of them.
// - AsLong: integers as they are; reals cut to their whole part (toward zero, clamped to the
//   64-bit range, NaN reads 0), so 30.9 reads 30; true 1, false 0; a text that is a number
//   reads as that number, any other text 0.
// - AsDouble: likewise without the cut.
// - AsBool: booleans as they are; numbers are true when not 0; texts "true", "yes", "on" and
//   "1" (any case) are true, others false.
// - AsString: texts as they are; integers in decimal; reals in their shortest exact form
//   ("30", "0.25"); booleans "true"/"false".
// A Static value reads 0, false and "".
class ConfigValue {
  public:
    enum class Kind { None, Bool, Integer, Real, Text };

    ConfigValue() = default;
    ConfigValue(bool v) : kind_(Kind::Bool), bool_(v) {}
    ConfigValue(int32_t v) : kind_(Kind::Integer), integer_(v) {}
    ConfigValue(int64_t v) : kind_(Kind::Integer), integer_(v) {}
    ConfigValue(double v) : kind_(Kind::Real), real_(v) {}
    ConfigValue(std::string v) : kind_(Kind::Text), text_(std::move(v)) {}
    ConfigValue(const char* v) : kind_(Kind::Text), text_(v) {}

    Kind kind() const { return kind_; }
    ValueSource source() const { return source_; }
    ConfigValue WithSource(ValueSource source) const {
        ConfigValue copy = *this;
        copy.source_ = source;
        return copy;
    }

    int64_t AsLong() const;
    double AsDouble() const;
    bool AsBool() const;
    std::string AsString() const;

  private:
    Kind kind_ = Kind::None;
    bool bool_ = false;
    int64_t integer_ = 0;
    double real_ = 0;
    std::string text_;
    ValueSource source_ = ValueSource::Static;
};

using ConfigDefaults = std::map<std::string, ConfigValue>;

// How a fetch call ended, as its callback hears it.
enum class FetchResult { Completed, Failed, Cancelled };
const char* FetchResultName(FetchResult result);

enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2, NoFetchYet = 3 };
const char* LastFetchStatusName(LastFetchStatus status);
// Why the last fetch failed; Invalid when it did not.
enum class FetchFailureReason { Invalid = 0, Throttled = 1, Error = 2 };
const char* FetchFailureReasonName(FetchFailureReason reason);

struct RemoteConfigInfo {
    // Pending while any fetch is under way, else the outcome of the last one.
    LastFetchStatus lastFetchStatus = LastFetchStatus::NoFetchYet;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    DateTime fetchTime;         // game clock time of the last successful fetch; 0 before one
    DateTime throttledEndTime;  // game clock time until which fetches are throttled; 0 if never
};

class RemoteConfig {
  public:
    virtual ~RemoteConfig() = default;

    // Worker thread completion: see the header comment.
    virtual void CheckDependencies(std::function<void(DependencyStatus)> onDone) = 0;
    // Replaces the defaults; `onDone` runs on the main thread. Safe from any thread.
    virtual void SetDefaultsAsync(ConfigDefaults defaults, std::function<void()> onDone) = 0;
    // Fetches the remote values (not yet active). A fetch within `cacheExpirationSeconds` of
    // the last successful one completes from that one's values without asking the server;
    // 0 always asks.
    virtual void FetchAsync(double cacheExpirationSeconds,
                            std::function<void(FetchResult)> onDone) = 0;
    // Makes the last fetched values active; `onDone(true)` when there were new values.
    virtual void ActivateAsync(std::function<void(bool activated)> onDone) = 0;
    // The active remote value, else the default, else a Static value.
    virtual ConfigValue GetValue(const std::string& key) const = 0;
    virtual RemoteConfigInfo info() const = 0;

    // Main thread, once per frame with the frame's real delta: completions are delivered here.
    virtual void Tick(float realDelta) = 0;
};

}  // namespace engine
