/*
 * Turns the command line's ads text into an AdOptions and back. A table of names, member pointers
 * and upper limits drives Parse, which cuts the text at commas, looks each name up, checks its
 * number and stores it through the member pointer. The work is done in a copy that replaces *out
 * only after the last item passes.
 */
#include "platform/services/ad_options.h"
#include "platform/runtime/decimal.h"

#include <fmt/format.h>
#include <charconv>
#include <cmath>
#include <vector>

namespace engine {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// A new option needs a row in kKeys, and also its name in the unknown-option message and in
// ToString, which are written out by hand.
struct Key {
    std::string_view name;
    float AdOptions::*field;
    float max;
};

constexpr Key kKeys[] = {
    {"fill", &AdOptions::fill, 1.0f},
    {"latency", &AdOptions::latency, 600.0f},
    {"duration", &AdOptions::duration, 600.0f},
    {"fail_display", &AdOptions::failDisplay, 1.0f},
};

}  // namespace

bool AdOptions::Parse(std::string_view text, AdOptions* out, std::string* error) {
    AdOptions result = *out;
    bool seen[std::size(kKeys)] = {};
    auto fail = [error](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    if (Trim(text).empty()) {
        *out = result;
        return true;
    }
    size_t start = 0;
    // The test is <= because of a trailing comma: after "fill=1," start is 7, equal to the size,
    // and the extra pass finds the empty item and fails.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const size_t end = comma == std::string_view::npos ? text.size() : comma;
        const std::string_view item = Trim(text.substr(start, end - start));
        start = end + 1;
        if (item.empty()) return fail("--ads: empty item (two commas in a row, or one at an end)");
        const size_t eq = item.find('=');
        // Without '=' the whole item is the name, so "speed" reports an unknown option while
        // "fill" reports a missing value.
        const std::string_view name = Trim(item.substr(0, eq));
        const Key* key = nullptr;
        size_t index = 0;
        for (; index < std::size(kKeys); ++index) {
            if (kKeys[index].name == name) {
                key = &kKeys[index];
                break;
            }
        }
        if (!key) {
            return fail(fmt::format(
                "--ads: unknown option '{}' (known: fill, latency, duration, fail_display)", name));
        }
        if (eq == std::string_view::npos) {
            return fail(fmt::format("--ads: option '{}' needs a value ({}=NUMBER)", name, name));
        }
        if (seen[index]) return fail(fmt::format("--ads: option '{}' is given twice", name));
        seen[index] = true;
        const std::string_view value = Trim(item.substr(eq + 1));
        double number = 0;
        if (!ParseDecimal(value, &number) || !std::isfinite(number)) {
            return fail(fmt::format("--ads: option '{}': '{}' is not a number", name, value));
        }
        // NaN would pass both comparisons, hence the finite check above. The limits themselves are
        // allowed.
        if (number < 0 || number > key->max) {
            return fail(fmt::format("--ads: option '{}': {} is out of range [0, {}]", name, value,
                                    key->max));
        }
        result.*(key->field) = static_cast<float>(number);
        if (comma == std::string_view::npos) break;
    }
    *out = result;
    return true;
}

std::string AdOptions::ToString() const {
    return fmt::format("fill={},latency={},duration={},fail_display={}", fill, latency, duration,
                       failDisplay);
}

}  // namespace engine
