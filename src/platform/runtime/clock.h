// The local date-time the game reads. It is either the wall clock or a manual clock that the
// driver advances with the game loop (replays), and it can be offset so countdowns and
// offline earnings are testable without waiting.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

// A local (naive) date-time with microsecond resolution.
class DateTime {
  public:
    constexpr DateTime() = default;
    static DateTime FromMicros(int64_t micros) {
        DateTime d;
        d.micros_ = micros;
        return d;
    }
    // False (and *out untouched) when a part is out of range, including the day of the month.
    static bool FromParts(int year, int month, int day, int hour, int minute, int second,
                          DateTime* out);

    int64_t micros() const { return micros_; }
    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;

    DateTime AddSeconds(double seconds) const;
    // This minus other, in seconds.
    double SecondsSince(const DateTime& other) const;
    // Cut to whole seconds (toward the past).
    DateTime WholeSeconds() const;
    // "yyyy-MM-dd HH:mm:ss"
    std::string ToString() const;

    friend auto operator<=>(const DateTime&, const DateTime&) = default;

  private:
    int64_t micros_ = 0;  // since 1970-01-01 00:00:00 local
};

class Clock {
  public:
    // How far the offset may move the clock either way, in total (about a century): far enough
    // for any test of countdowns and earnings, near enough that Now() always has a four-digit
    // year that a stored "dd/MM/yyyy" time can hold.
    static constexpr double kMaxOffsetSeconds = 3.2e9;
    // The earliest and latest Now() can be: 0001-01-01 00:00:00 to 9999-12-31 23:59:59.
    static DateTime Earliest();
    static DateTime Latest();

    // Now plus the offset, kept between Earliest() and Latest().
    static DateTime Now();
    static double offsetSeconds();
    // Both keep the offset within +-kMaxOffsetSeconds (a NaN counts as 0).
    static void SetOffset(double seconds);
    static void AddOffset(double seconds);

    // Wall clock (the default).
    static void UseSystemTime();
    // A manual clock starting at `start`, moved only by Advance.
    static void UseManualTime(DateTime start);
    static void Advance(double seconds);
    static bool isManual();

    // The wall clock's local time, without offset.
    static DateTime SystemNow();
};

}  // namespace engine
