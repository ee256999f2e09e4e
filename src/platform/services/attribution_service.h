// Attribution: named events (the event's token) with text partner parameters. The interface
// a phone build binds to its attribution SDK; LocalAttribution writes the events to the
// analytics log. Main thread only.
//
// Start once with the configuration; events tracked before Start are dropped. The app token
// is a build setting: implementations never log or record it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class AttributionEnvironment { Sandbox = 0, Production = 1 };
const char* AttributionEnvironmentName(AttributionEnvironment environment);  // "sandbox", ...

enum class AttributionLogLevel { Verbose, Info, Warning, Suppress };

struct AttributionConfig {
    std::string appToken;
    AttributionEnvironment environment = AttributionEnvironment::Sandbox;
    // Suppress is honoured only when allowed here; otherwise it falls back to Info.
    bool allowSuppressLogLevel = false;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
};

struct AttributionEvent {
    explicit AttributionEvent(std::string eventToken) : token(std::move(eventToken)) {}
    // Parameters keep the order they were added in.
    void AddPartnerParameter(std::string key, std::string value) {
        partnerParameters.emplace_back(std::move(key), std::move(value));
    }

    std::string token;
    std::vector<std::pair<std::string, std::string>> partnerParameters;
};

class AttributionService {
  public:
    virtual ~AttributionService() = default;
    virtual void Start(const AttributionConfig& config) = 0;
    virtual bool IsStarted() const = 0;
    virtual void TrackEvent(const AttributionEvent& event) = 0;
};

}  // namespace engine
