/*
 * Drives the static Time, Random and Clock interfaces and checks what they report. The Time test
 * advances frames through the TestWorld fixture, while the others call Random, DateTime and Clock
 * directly. Seeds, clock source and offset are shared static state, so the tests set what they
 * need first, and the clock test puts its settings back.
 */
#include <map>

#include "support/test_world.h"

namespace engine {
namespace {

using testing::TestWorld;
using TimeTest = TestWorld;

TEST_F(TimeTest, DeltaIsScaledUnscaledAndRealtimeAreNot) {
    Step();
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 60);
    Time::SetTimeScale(0.5f);
    // Scaled time is one full step plus 60 half-speed ones, 1/60 + 60 * 0.5/60. Real time ignores
    // the scale and gives 61/60.
    Step(60);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f / 60);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60);
    EXPECT_NEAR(Time::time(), 1.0f / 60 + 0.5f, 1e-4);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 61.0f / 60, 1e-4);
    EXPECT_EQ(Time::frameCount(), 61);
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHoldTheirBounds) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i)
        first.push_back(Random::Range(0, 1000));
    Random::InitState(42);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Random::Range(0, 1000), first[static_cast<size_t>(i)]);

    std::map<int, int> seen;
    for (int i = 0; i < 3000; ++i) {
        const int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3) << "upper bound is exclusive for integers";
        ++seen[v];
    }
    EXPECT_EQ(seen.size(), 5u);
    for (auto [v, n] : seen)
        EXPECT_GT(n, 450) << v;  // about 600 each
    // An empty range returns its bound, although the upper one is otherwise exclusive.
    EXPECT_EQ(Random::Range(7, 7), 7);
    // Starting at the opposite ends lets the first draw replace both. About 20 of the 20000 draws
    // should fall within 0.001 of each end.
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        const float f = Random::Range(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    for (int i = 0; i < 1000; ++i)
        ASSERT_LE(glm::length(Random::InsideUnitCircle()), 1.0f);
}

TEST(ClockTest, DateTimePartsArithmeticAndValidation) {
    DateTime d;
    ASSERT_TRUE(DateTime::FromParts(2024, 2, 29, 23, 59, 30, &d));
    // 23:59:30 plus 45 s crosses midnight, and 2024 is a leap year, so the day after February 29
    // is March 1.
    const DateTime later = d.AddSeconds(45);
    EXPECT_EQ(later.ToString(), "2024-03-01 00:00:15");
    EXPECT_DOUBLE_EQ(later.SecondsSince(d), 45);
    struct Bad {
        int y, mo, day, h, mi, s;
    };
    for (const Bad b :
         {Bad{2023, 2, 29, 0, 0, 0}, Bad{2024, 13, 1, 0, 0, 0}, Bad{2024, 1, 1, 24, 0, 0},
          Bad{2024, 1, 1, 0, 60, 0}, Bad{2024, 1, 0, 0, 0, 0}}) {
        DateTime out;
        EXPECT_FALSE(DateTime::FromParts(b.y, b.mo, b.day, b.h, b.mi, b.s, &out))
            << b.y << "-" << b.mo << "-" << b.day;
    }
    // The fraction is cut, not rounded: 30.7 s goes back to 30.
    EXPECT_EQ(d.AddSeconds(0.7).WholeSeconds(), d);
}

TEST(ClockTest, OffsetAndManualTimeMoveNow) {
    DateTime start;
    ASSERT_TRUE(DateTime::FromParts(2026, 1, 1, 12, 0, 0, &start));
    Clock::UseManualTime(start);
    Clock::SetOffset(3600);
    EXPECT_EQ(Clock::Now().ToString(), "2026-01-01 13:00:00");
    {
        Runtime rt;
        rt.Step(0.5f);
        rt.Step(0.5f);
    }
    EXPECT_EQ(Clock::Now().ToString(), "2026-01-01 13:00:01") << "manual clock follows frames";
    // Offsets add up: 3600 - 7200 = -3600, one hour behind the manual 12:00:01.
    Clock::AddOffset(-7200);
    EXPECT_EQ(Clock::Now().ToString(), "2026-01-01 11:00:01");
    // The clock outlives this test, so later tests would inherit the manual time and offset.
    Clock::UseSystemTime();
    Clock::SetOffset(0);
    EXPECT_LT(std::abs(Clock::Now().SecondsSince(Clock::SystemNow())), 1.0);
}

}  // namespace
}  // namespace engine
