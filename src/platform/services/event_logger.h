// Event logger: named events with typed parameters (integers, reals, texts). The interface a
// phone build binds to its analytics SDK; LocalEventLogger writes the events to the analytics
// log. Main thread only; needs no initialisation.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

struct EventParameter {
    EventParameter(std::string n, int32_t v) : name(std::move(n)), value(int64_t{v}) {}
    EventParameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
    EventParameter(std::string n, double v) : name(std::move(n)), value(v) {}
    EventParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    EventParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}

    std::string name;
    std::variant<int64_t, double, std::string> value;
};

class EventLogger {
  public:
    // The logger's predefined screen-view event and its screen-name parameter.
    static constexpr const char* kEventScreenView = "screen_view";
    static constexpr const char* kParameterScreenName = "screen_name";

    virtual ~EventLogger() = default;
    // Parameters keep their order and their types.
    virtual void LogEvent(const std::string& name,
                          const std::vector<EventParameter>& parameters = {}) = 0;
};

}  // namespace engine
