/*
 * Keeps a local date-time as a signed count of microseconds and supplies the current one from the
 * system or from a manual value. Calendar fields are computed from the count whenever they are
 * read, through Split, and FromParts goes the other way. The clock's mode, manual time and offset
 * sit in one shared state guarded by a mutex. Now() picks the base time, adds the offset and
 * clamps the result; the offset applies in both modes, while Advance moves just the manual time.
 */
#include "platform/runtime/clock.h"

#include <fmt/format.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <mutex>

namespace engine {
namespace {

using namespace std::chrono;

constexpr int64_t kMicrosPerSecond = 1'000'000;
constexpr int64_t kMicrosPerDay = 86'400 * kMicrosPerSecond;

struct Parts {
    int year, month, day, hour, minute, second;
};

// Rounds the quotient down where plain division rounds toward zero, so times before 1970 land on
// the right day: -1 over kMicrosPerDay gives -1, not 0. The correction applies when there is a
// remainder and the signs differ.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

Parts Split(int64_t micros) {
    const int64_t days = FloorDiv(micros, kMicrosPerDay);
    // Cannot be negative, because days was rounded down: micros = -1 gives day -1 and inDay
    // 86,399,999,999, which reads as 1969-12-31 23:59:59.
    const int64_t inDay = micros - days * kMicrosPerDay;
    const year_month_day ymd{sys_days{std::chrono::days{days}}};
    const int64_t secs = inDay / kMicrosPerSecond;
    return {static_cast<int>(ymd.year()),
            static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())),
            static_cast<int>(secs / 3600),
            static_cast<int>(secs / 60 % 60),
            static_cast<int>(secs % 60)};
}

struct ClockState {
    std::mutex mutex;
    bool manual = false;
    DateTime manualNow;
    double offset = 0;
};

ClockState& State() {
    // Built on first use, so code running during static initialization can already use the clock.
    static ClockState s;
    return s;
}

double BoundedOffset(double seconds) {
    // std::clamp hands a NaN back unchanged, and adding to a NaN offset would leave it NaN.
    if (std::isnan(seconds)) return 0;
    return std::clamp(seconds, -Clock::kMaxOffsetSeconds, Clock::kMaxOffsetSeconds);
}

}  // namespace

bool DateTime::FromParts(int y, int mo, int d, int h, int mi, int s, DateTime* out) {
    // Qualified: inside DateTime, year/month/day name the member functions.
    const std::chrono::year_month_day ymd{std::chrono::year{y},
                                          std::chrono::month{static_cast<unsigned>(mo)},
                                          std::chrono::day{static_cast<unsigned>(d)}};
    // ok() rejects days the month lacks; without it, 30 February would roll over into March in the
    // sys_days conversion below.
    if (y < 1 || y > 9999 || !ymd.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) {
        return false;
    }
    const int64_t days = std::chrono::sys_days{ymd}.time_since_epoch().count();
    out->micros_ = days * kMicrosPerDay + (int64_t{h} * 3600 + mi * 60 + s) * kMicrosPerSecond;
    return true;
}

int DateTime::year() const {
    return Split(micros_).year;
}
int DateTime::month() const {
    return Split(micros_).month;
}
int DateTime::day() const {
    return Split(micros_).day;
}
int DateTime::hour() const {
    return Split(micros_).hour;
}
int DateTime::minute() const {
    return Split(micros_).minute;
}
int DateTime::second() const {
    return Split(micros_).second;
}

DateTime DateTime::AddSeconds(double seconds) const {
    // Saturates at the ends of the representable range instead of overflowing: such a time is
    // already far outside any the game can show or store, and Clock::Now() bounds it again.
    constexpr double kLimit = 9.0e18;
    const double delta = std::isnan(seconds) ? 0.0 : seconds * kMicrosPerSecond;
    // kLimit lies below the int64_t maximum of about 9.22e18, so llround gets a value it can
    // represent even when seconds is infinite.
    const int64_t step = std::llround(std::clamp(delta, -kLimit, kLimit));
    int64_t sum = 0;
    // A sum can overflow only in the direction of step, so the sign of step tells which end to
    // saturate at.
    if (__builtin_add_overflow(micros_, step, &sum))
        sum = step > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return FromMicros(sum);
}

double DateTime::SecondsSince(const DateTime& other) const {
    return static_cast<double>(micros_ - other.micros_) / kMicrosPerSecond;
}

DateTime DateTime::WholeSeconds() const {
    // Flooring keeps the cut toward the past before 1970 too: -1.5 seconds becomes -2, not -1.
    return FromMicros(FloorDiv(micros_, kMicrosPerSecond) * kMicrosPerSecond);
}

std::string DateTime::ToString() const {
    const Parts p = Split(micros_);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", p.year, p.month, p.day, p.hour,
                       p.minute, p.second);
}

DateTime Clock::SystemNow() {
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    DateTime d;
    // A leap second arrives as 60, which FromParts would refuse, leaving d at 1970; it is counted
    // as 59 instead.
    DateTime::FromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                        std::min(tm.tm_sec, 59), &d);
    // tm holds whole seconds, so the fraction comes from the same reading of now; a second reading
    // might already belong to the next second.
    const auto micros = duration_cast<microseconds>(now.time_since_epoch()).count() % 1'000'000;
    return DateTime::FromMicros(d.micros() + micros);
}

DateTime Clock::Earliest() {
    DateTime d;
    DateTime::FromParts(1, 1, 1, 0, 0, 0, &d);
    return d;
}

DateTime Clock::Latest() {
    DateTime d;
    DateTime::FromParts(9999, 12, 31, 23, 59, 59, &d);
    return d;
}

DateTime Clock::Now() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    // SystemNow takes no lock, so it can be called here; the mutex is not recursive, so the
    // locking Clock methods cannot.
    const DateTime base = s.manual ? s.manualNow : SystemNow();
    return std::clamp(base.AddSeconds(s.offset), Earliest(), Latest());
}

double Clock::offsetSeconds() {
    std::lock_guard lock(State().mutex);
    return State().offset;
}

void Clock::SetOffset(double seconds) {
    std::lock_guard lock(State().mutex);
    State().offset = BoundedOffset(seconds);
}

void Clock::AddOffset(double seconds) {
    std::lock_guard lock(State().mutex);
    // The step is bounded first, so a NaN adds nothing, then the total: 3.0e9 plus 1.0e9 ends at
    // 3.2e9.
    State().offset = BoundedOffset(State().offset + BoundedOffset(seconds));
}

void Clock::UseSystemTime() {
    std::lock_guard lock(State().mutex);
    State().manual = false;
}

void Clock::UseManualTime(DateTime start) {
    std::lock_guard lock(State().mutex);
    State().manual = true;
    // The offset is left as it was, so Now() begins at start plus any offset already set.
    State().manualNow = start;
}

void Clock::Advance(double seconds) {
    std::lock_guard lock(State().mutex);
    // Under system time this does not show, since UseManualTime overwrites manualNow before it is
    // read again.
    State().manualNow = State().manualNow.AddSeconds(seconds);
}

bool Clock::isManual() {
    std::lock_guard lock(State().mutex);
    return State().manual;
}

}  // namespace engine
