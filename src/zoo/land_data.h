// LandData: one zoo plot's tables (prices, waiting times and earnings by level), read from
// content/zoo.json; `Level` is the runtime copy of the plot's stored level. Also the countdown
// texts and the clock rules the plots and the chest share.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime/clock.h"
#include "platform/ui/sprite.h"

// A plot's picture in the zoo panel: a procedural sprite in a colour.
struct LandAvatar {
    engine::Sprite sprite;
    engine::Color color = engine::Color::White();
};

struct LandData {
    static constexpr int32_t kMaxLevel = 3;

    int32_t ID = 0;
    std::string Name;
    int32_t Level = 0;
    int32_t CountAnimalToUnlock = 0;
    std::array<LandAvatar, 4> Avatars{};        // entries 1 to 3 used
    std::array<float, 4> IdleEarnCoin{};        // coins per minute at levels 0 to 3
    std::array<int32_t, 3> LevelUpCost{};       // 0: unlock; 1: 1 to 2; 2: 2 to 3
    std::array<int32_t, 3> TimeDelayLevelup{};  // seconds of the level-up from 1 and from 2

    // Guarded table reads: a level outside the table reads 0.
    float EarnAt(int32_t level) const;
    int32_t CostAt(int32_t level) const;
    int32_t DelayAt(int32_t level) const;
};
using LandDataRef = std::shared_ptr<LandData>;

namespace zoo {

// "01h02m05s" from an hour on, else "01m05s"; a negative time reads as 0.
std::string LandTimeText(int32_t seconds);
// The countdown's fill: the share of the level-up's time already spent, 0 to 1.
float LandTimeFill(int32_t secondsLeft, int32_t totalSeconds);

// Whole seconds from `since` to `now`, 0 when `since` lies in the future (a clock moved back
// or a stored time from another clock), at most INT32_MAX.
int32_t ElapsedSeconds(const engine::DateTime& since, const engine::DateTime& now);

// What is left of a stored level-up: the seconds written with the count, less the time since
// that write, kept within 0 and the level-up's full length (a count that does not fit its
// table never locks a plot).
int32_t LevelupSecondsLeft(int32_t storedCount, const engine::DateTime& countWrittenAt,
                           const engine::DateTime& now, int32_t totalSeconds);

}  // namespace zoo
