/*
 * Checks a remote settings file against a table of rules, one per key. Each entry of the file is
 * looked up in the table: an unknown key gives a warning, a known one with a bad value gives an
 * error. Nothing is changed or thrown; the caller decides what to do with the findings.
 */
#include "services/remote_settings.h"

#include <fmt/format.h>

namespace RemoteSettings {
namespace {

// A whole number in [min, max].
struct WholeNumberRule {
    const char* key;
    int64_t min, max;
    const char* unit;
};

// The idle interstitial waits this long between asks: 0 would ask every frame, more than a
// day is no interval a player meets.
constexpr WholeNumberRule kRules[] = {
    {"TimeInterstitialScreenView", 1, 86400, "seconds"},
};

// Text is quoted and labelled so that a message can tell the text "15", which is refused, from the
// number 15, which is accepted.
std::string Shown(const engine::ConfigValue& v) {
    switch (v.kind()) {
        case engine::ConfigValue::Kind::Text:
            return fmt::format("the text \"{}\"", v.AsString());
        case engine::ConfigValue::Kind::Bool:
            return v.AsBool() ? "true" : "false";
        case engine::ConfigValue::Kind::Real:
            return fmt::format("{}", v.AsDouble());
        default:
            return fmt::format("{}", v.AsLong());
    }
}

}  // namespace

Findings Check(const engine::RemoteConfigFile& file) {
    Findings out;
    for (const auto& [key, value] : file.values) {
        const WholeNumberRule* rule = nullptr;
        for (const WholeNumberRule& r : kRules) {
            if (key == r.key) rule = &r;
        }
        if (!rule) {
            out.warnings.push_back(
                fmt::format("\"{}\" is not a setting the game reads; it is ignored", key));
            continue;
        }
        const bool whole = value.kind() == engine::ConfigValue::Kind::Integer;
        // The kind is tested first, so AsLong is compared only for integers and a real such as
        // 15.0 is refused too. Both limits are allowed: 1 and 86400 pass, 0 and 86401 do not.
        if (!whole || value.AsLong() < rule->min || value.AsLong() > rule->max) {
            out.errors.push_back(
                fmt::format("\"{}\" must be a whole number of {} from {} to {}, "
                            "not {}",
                            key, rule->unit, rule->min, rule->max, Shown(value)));
        }
    }
    return out;
}

}  // namespace RemoteSettings
