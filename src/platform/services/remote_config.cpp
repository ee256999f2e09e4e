/*
 * Converts one stored configuration value to whichever type the caller asks for, and gives the
 * names of the service's enums. Each conversion switches on the kind set at construction and reads
 * the one member that kind filled. Text is parsed anew on each read, and text that does not parse
 * gives 0 or false instead of an error.
 */
#include "platform/services/remote_config.h"
#include "platform/runtime/decimal.h"

#include <fmt/format.h>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Casting NaN or an out-of-range double to int64_t is undefined behaviour, so those cases are
// settled before the cast: NaN gives 0, 1e300 gives the largest int64_t, and -2.7 reaches the cast
// and gives -2.
int64_t WholePart(double d) {
    if (std::isnan(d)) return 0;
    // 2^63 is exact as a double; anything at or beyond it is clamped.
    constexpr double kLimit = 9223372036854775808.0;
    // Equality must clamp too: the largest int64_t is 2^63 - 1, so 2^63 itself does not fit.
    if (d >= kLimit) return std::numeric_limits<int64_t>::max();
    if (d <= -kLimit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);  // truncates toward zero
}

// True when the whole text is one decimal integer in range. from_chars skips no blanks and the ptr
// check refuses a tail, so "12" passes while "12px", " 12" and "30.9" fail. After a failure *out
// may still have been written (12 for "12px"), so use it only on true.
bool ParseInteger(const std::string& s, int64_t* out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, *out);
    return !s.empty() && ec == std::errc() && ptr == end;
}

bool ParseReal(const std::string& s, double* out) {
    return engine::ParseDecimal(s, out);
}

}  // namespace

int64_t ConfigValue::AsLong() const {
    switch (kind_) {
        case Kind::None:
            return 0;
        case Kind::Bool:
            return bool_ ? 1 : 0;
        case Kind::Integer:
            return integer_;
        case Kind::Real:
            return WholePart(real_);
        case Kind::Text: {
            int64_t i = 0;
            // The integer parse comes first because doubles hold whole numbers exactly only up to
            // 2^53: 9007199254740993 would lose its last digit on the real path. Text such as
            // "30.9" fails here and goes on to the real parse.
            if (ParseInteger(text_, &i)) return i;
            double d = 0;
            return ParseReal(text_, &d) ? WholePart(d) : 0;
        }
    }
    return 0;
}

double ConfigValue::AsDouble() const {
    switch (kind_) {
        case Kind::None:
            return 0;
        case Kind::Bool:
            return bool_ ? 1 : 0;
        case Kind::Integer:
            return static_cast<double>(integer_);
        case Kind::Real:
            return real_;
        case Kind::Text: {
            double d = 0;
            return ParseReal(text_, &d) ? d : 0;
        }
    }
    return 0;
}

bool ConfigValue::AsBool() const {
    switch (kind_) {
        case Kind::None:
            return false;
        case Kind::Bool:
            return bool_;
        case Kind::Integer:
            return integer_ != 0;
        case Kind::Real:
            // NaN compares unequal to 0, so it reads true here although AsLong gives 0 for it.
            return real_ != 0;
        case Kind::Text: {
            std::string lower = text_;
            // tolower needs a value in unsigned char range, so the lambda takes its argument as
            // one; a negative char would be undefined behaviour.
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            // Text is matched as a word, not parsed as a number: "2" reads false while the integer
            // 2 reads true.
            return lower == "true" || lower == "yes" || lower == "on" || lower == "1";
        }
    }
    return false;
}

std::string ConfigValue::AsString() const {
    switch (kind_) {
        case Kind::None:
            return {};
        case Kind::Bool:
            return bool_ ? "true" : "false";
        case Kind::Integer:
            return fmt::format("{}", integer_);
        case Kind::Real:
            return fmt::format("{}", real_);
        case Kind::Text:
            return text_;
    }
    return {};
}

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

const char* ValueSourceName(ValueSource source) {
    switch (source) {
        case ValueSource::Static:
            return "static";
        case ValueSource::Default:
            return "default";
        case ValueSource::Remote:
            return "remote";
    }
    return "static";
}

const char* FetchResultName(FetchResult result) {
    switch (result) {
        case FetchResult::Completed:
            return "completed";
        case FetchResult::Failed:
            return "failed";
        case FetchResult::Cancelled:
            return "cancelled";
    }
    return "failed";
}

const char* LastFetchStatusName(LastFetchStatus status) {
    switch (status) {
        case LastFetchStatus::Success:
            return "success";
        case LastFetchStatus::Failure:
            return "failure";
        case LastFetchStatus::Pending:
            return "pending";
        case LastFetchStatus::NoFetchYet:
            return "no_fetch_yet";
    }
    return "no_fetch_yet";
}

const char* FetchFailureReasonName(FetchFailureReason reason) {
    switch (reason) {
        case FetchFailureReason::Invalid:
            return "invalid";
        case FetchFailureReason::Throttled:
            return "throttled";
        case FetchFailureReason::Error:
            return "error";
    }
    return "invalid";
}

}  // namespace engine
