/*
 * Reads the level tables with bounds checks and turns a saved countdown into seconds left, a text
 * and a bar fill. LevelupSecondsLeft() builds on ElapsedSeconds(), and nothing here keeps state.
 */
#include "zoo/land_data.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

float LandData::EarnAt(int32_t level) const {
    return level >= 0 && level < static_cast<int32_t>(IdleEarnCoin.size()) ? IdleEarnCoin[level]
                                                                           : 0.0f;
}

int32_t LandData::CostAt(int32_t level) const {
    return level >= 0 && level < static_cast<int32_t>(LevelUpCost.size()) ? LevelUpCost[level] : 0;
}

int32_t LandData::DelayAt(int32_t level) const {
    return level >= 0 && level < static_cast<int32_t>(TimeDelayLevelup.size())
               ? TimeDelayLevelup[level]
               : 0;
}

namespace zoo {

std::string LandTimeText(int32_t seconds) {
    const int32_t t = std::max(0, seconds);
    const int32_t h = t / 3600;
    // The remainder drops whole hours: 7384 seconds split into 2, 3 and 4 and read "02h03m04s".
    const int32_t m = (t / 60) % 60;
    const int32_t s = t % 60;
    if (t >= 3600) return fmt::format("{:02}h{:02}m{:02}s", h, m, s);
    return fmt::format("{:02}m{:02}s", m, s);
}

float LandTimeFill(int32_t secondsLeft, int32_t totalSeconds) {
    // A level-up without a duration counts as finished, which also avoids dividing by zero. 225
    // seconds left of 900 give 0.75.
    if (totalSeconds <= 0) return 1.0f;
    const float fill = static_cast<float>(totalSeconds - secondsLeft) / totalSeconds;
    return std::clamp(fill, 0.0f, 1.0f);
}

int32_t ElapsedSeconds(const engine::DateTime& since, const engine::DateTime& now) {
    const double s = std::floor(now.SecondsSince(since));
    // Written as a negation so that NaN gives 0 too.
    if (!(s > 0)) return 0;
    if (s >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(s);
}

int32_t LevelupSecondsLeft(int32_t storedCount, const engine::DateTime& countWrittenAt,
                           const engine::DateTime& now, int32_t totalSeconds) {
    // 64 bits keep a negative count minus a huge elapsed time from overflowing.
    const int64_t left = static_cast<int64_t>(storedCount) - ElapsedSeconds(countWrittenAt, now);
    // The inner max keeps the upper bound from dropping below 0, which std::clamp does not allow.
    return static_cast<int32_t>(std::clamp<int64_t>(left, 0, std::max(0, totalSeconds)));
}

}  // namespace zoo
