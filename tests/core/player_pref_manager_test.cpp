/*
 * Checks the save layer from both sides: the tests write through PlayerPrefManager and look at the
 * raw keys in the store, or plant raw values and read them back through it. They cover defaults,
 * key text and encodings, the limits put on numbers and times, and the canvas refresh that follows
 * a coin or mission write. Clock and random state are static, so tests that replace the clock put
 * it back before they end. The last test stands apart and checks a seeded shuffle.
 */
#include "core/player_pref_manager.h"
#include "core/extension_class.h"
#include "support/game_world.h"
#include "ui/canvas_manager.h"

namespace {

using engine::testing::GameWorld;
using P = PlayerPrefManager;

class SaveDataTest : public GameWorld {};

TEST_F(SaveDataTest, FreshStoreReadsTheDefaults) {
    EXPECT_EQ(P::PlayerCoin(), 0);
    EXPECT_EQ(P::LevelID(), 0);
    EXPECT_EQ(P::CharHP(), 300);
    EXPECT_EQ(P::CharMixHP(), 500);
    EXPECT_TRUE(P::MusicStatus());
    EXPECT_TRUE(P::SoundStatus());
    for (int id : {0, 5, 24}) {
        EXPECT_EQ(P::GetLevelChar(id), 1) << id;
        EXPECT_FALSE(P::GetUnlockChar(id)) << id;
    }
    // Mission 2 starts at 1 where the others checked start at 0, so the first unlocked animal
    // takes it to 2.
    EXPECT_EQ(P::GetMissitionProccess(2), 1);
    for (int id : {0, 1, 3})
        EXPECT_EQ(P::GetMissitionProccess(id), 0) << id;
    EXPECT_EQ(P::DataVer(), 0);
    EXPECT_TRUE(store.GetString("ANY", "").empty()) << "reads write nothing";
    // Reading a missing key returns the default without storing it. An out-of-range value is
    // different: its read does write the repaired number back.
    EXPECT_FALSE(store.HasKey("PLAYER_COIN_KEY"));
}

// Literal key strings are compared, because a renamed key or changed encoding would still
// round-trip through the class while existing saves lost their values.
TEST_F(SaveDataTest, KeysAndEncodingsAreTheSaveFormat) {
    P::SetLevelChar(7, 3);
    P::SetUnlockChar(7, true);
    P::SetMisitionProcess(2, 4);
    P::SetCountPlayLevel(12, 9);
    P::SetLandLevel(105, 2);
    // Music and sound are stored inverted: off is 1 and on is 0. A store without the keys
    // therefore agrees with the default of on.
    P::SetMusicStatus(false);
    P::SetSoundStatus(true);
    P::SetIsCanEarnOffline(true);
    P::SetLandTimeLevelupCount(30);
    struct Key {
        const char* key;
        int32_t value;
    };
    // The last row was never set directly; unlocking animal 7 above raised that count to 1.
    for (const Key k :
         {Key{"ID_CHAR_LEVEL_KEY07KEY", 3}, Key{"ID_CHAR_UNLOCK_KEY_07KEY", 1},
          Key{"MISSITION_PROCESS_KEY_02KEY", 4}, Key{"NUM_OF_PLAY_LEVEL_KEY_12KEY", 9},
          Key{"LAND_LEVEL_KEY_105KEY", 2}, Key{"MUSIC_STATUS_KEY", 1}, Key{"SOUND_STATUS_KEY", 0},
          Key{"CHECK_GAME_IS_OFFLINE_KEY", 1}, Key{"LAND_LEVEL_UP_TIME_COUNTDOWN_KEY_", 30},
          Key{"ANIMALS_UNLOCK_COUNT_KEY", 1}}) {
        // The fallback of -99 tells a missing key apart from a stored 0, which SOUND_STATUS_KEY
        // holds.
        EXPECT_EQ(store.GetInt(k.key, -99), k.value) << k.key;
    }
    // The id is padded to at least two digits and the minus sign is not counted, so 5 gives 05, -5
    // gives -05 and 105 stays as it is.
    EXPECT_EQ(P::KeyWithId("X_", 5), "X_05KEY");
    EXPECT_EQ(P::KeyWithId("X_", 105), "X_105KEY");
    EXPECT_EQ(P::KeyWithId("X_", -5), "X_-05KEY");
    // The magnitude of INT32_MIN does not fit in an int32_t, so simply negating the id to format
    // it would overflow.
    EXPECT_EQ(P::KeyWithId("X_", INT32_MIN), "X_-2147483648KEY");
    // Past the length a key is built on the stack for: the same key, made on the heap.
    const std::string longPrefix(70, 'P');
    EXPECT_EQ(P::KeyWithId(longPrefix, 7), longPrefix + "07KEY");
    // 59 characters of prefix, 2 digits and the 3 of KEY make 64. The next line's prefix of 60
    // makes 65, the first length past the buffer.
    EXPECT_EQ(P::KeyWithId(std::string(59, 'Q'), 7).size(), 64u) << "exactly the buffer";
    EXPECT_EQ(P::KeyWithId(std::string(60, 'Q'), 7), std::string(60, 'Q') + "07KEY");
}

// Flags test for above zero, not for exactly 1: 7 counts as set and -3 as clear, with the inverted
// music flag giving the opposite answer for each.
TEST_F(SaveDataTest, FlagsReadByTheirThreshold) {
    struct Case {
        int32_t stored;
        bool flag, inverted;
    };
    for (const Case c : {Case{1, true, false}, Case{0, false, true}, Case{-3, false, true},
                         Case{7, true, false}}) {
        store.SetInt("COMPLETED_CLEAR_LEVEL_3", c.stored);
        store.SetInt("MUSIC_STATUS_KEY", c.stored);
        EXPECT_EQ(P::CompletedClearLevel3(), c.flag) << c.stored;
        EXPECT_EQ(P::MusicStatus(), c.inverted) << c.stored;
    }
}

TEST_F(SaveDataTest, LevelNeverStoredBelowOne) {
    struct Case {
        int32_t in, stored;
    };
    for (const Case c : {Case{0, 1}, Case{-3, 1}, Case{1, 1}, Case{2, 2}, Case{40, 40}}) {
        P::SetLevelChar(3, c.in);
        // The raw store is read because GetLevelChar also lifts low values to 1 and would hide a
        // setter that stored 0.
        EXPECT_EQ(store.GetInt("ID_CHAR_LEVEL_KEY03KEY", -1), c.stored) << c.in;
    }
}

TEST_F(SaveDataTest, FirstUnlockOfAnAnimalCountsOnce) {
    P::SetUnlockChar(5, true);
    P::SetUnlockChar(5, true);
    EXPECT_EQ(P::GetMissitionProccess(2), 2);
    EXPECT_EQ(P::AnimalUnlockCount(), 1);
    P::SetUnlockChar(0, true);
    EXPECT_EQ(P::AnimalUnlockCount(), 1) << "the starting animal does not count";
    EXPECT_TRUE(P::GetUnlockChar(0));
    // Locking an animal again takes back neither the mission progress nor the count.
    P::SetUnlockChar(5, false);
    EXPECT_FALSE(P::GetUnlockChar(5));
    EXPECT_EQ(P::GetMissitionProccess(2), 2);
    EXPECT_EQ(P::AnimalUnlockCount(), 1);
}

TEST_F(SaveDataTest, TimesRoundTripToWholeSecondsAndBadTextReadsAsDefault) {
    engine::DateTime start;
    ASSERT_TRUE(engine::DateTime::FromParts(2026, 3, 4, 14, 5, 9, &start));
    // The extra 0.75 seconds shows that fractions are dropped, not rounded up: both the defaults
    // and the saved text stay at second 9.
    engine::Clock::UseManualTime(start.AddSeconds(0.75));
    EXPECT_EQ(P::TimeUnlockBtnAddCoin(), start.AddSeconds(-86400)) << "a day before now";
    EXPECT_EQ(P::TimeGameOffLine(), start) << "defaults are whole seconds";
    P::SetTimeGameOffLine(engine::Clock::Now());
    EXPECT_EQ(store.GetString("TIME_GAME_OFFLINE_KEY"), "04/03/2026 14:05:09");
    EXPECT_EQ(P::TimeGameOffLine(), start);
    P::SetLandLevelUpTime(3, start.AddSeconds(3600));
    EXPECT_EQ(store.GetString("LAND_LEVEL_UP_TIME_KEY_03KEY"), "04/03/2026 15:05:09");
    // In turn: year-first order, a day that February does not have, no date at all, and empty
    // text.
    for (const char* bad : {"2026-03-04 14:05:09", "31/02/2026 10:00:00", "garbage", ""}) {
        store.SetString("TIME_GAME_OFFLINE_KEY", bad);
        EXPECT_EQ(P::TimeGameOffLine(), start) << bad;
    }
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "TIME_GAME_OFFLINE_KEY"));
    engine::Clock::UseSystemTime();
}

// Values the game never writes (a damaged or hand-edited save) read as the nearest sound value,
// with a warning naming the key; real values, however large, stay as they are.
TEST_F(SaveDataTest, ImpossibleStoredValuesReadAsSoundOnes) {
    struct Case {
        const char* key;
        // A plain function pointer is enough, since the lambdas that supply an id capture nothing.
        int32_t (*read)();
        int32_t stored, reads;
    };
    const Case cases[] = {
        {"LEVEL_ID_KEY", &P::LevelID, -5, 0},
        {"LEVEL_ID_KEY", &P::LevelID, INT32_MIN, 0},
        {"PLAYER_COIN_KEY", &P::PlayerCoin, -1, 0},
        {"ID_CHAR_LEVEL_KEY07KEY", [] { return P::GetLevelChar(7); }, 0, 1},
        {"ID_CHAR_LEVEL_KEY07KEY", [] { return P::GetLevelChar(7); }, -40, 1},
        {"NUM_OF_PLAY_LEVEL_KEY_04KEY", [] { return P::GetCountPlayLevel(4); }, -2, 0},
        {"MISSITION_PROCESS_KEY_01KEY", [] { return P::GetMissitionProccess(1); }, -9, 0},
        {"UNLOCK_RANDOM_COUNT_KEY", &P::UnlockRandomCount, -1, 0},
        {"ANIMALS_UNLOCK_COUNT_KEY", &P::AnimalUnlockCount, -3, 0},
        {"ID_CHAR_SELECT_KEY", &P::CharSelectID, -1, 0},
        {"COIN_IDLE_KEY", &P::CoinIdle, -100, 0},
        {"CHEST_FILL_COUNT_KEY", &P::ChestFillCount, 75, 59},
    };
    for (const Case& c : cases) {
        log().Clear();
        store.SetInt(c.key, c.stored);
        EXPECT_EQ(c.read(), c.reads) << c.key << " " << c.stored;
        EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, c.key)) << c.key;
        EXPECT_EQ(store.GetInt(c.key, -77), c.reads) << "repaired in the save: " << c.key;
    }
    log().Clear();
    for (const Case& c : cases) {
        const int32_t real = c.reads + 40;
        // Capped at 59 so that the chest row stays in range: 59 + 40 would be 99. A row that reads
        // 0 gets 40, and one that reads 1 gets 41.
        store.SetInt(c.key, std::min(real, 59));
        EXPECT_EQ(c.read(), std::min(real, 59)) << c.key;
        store.SetInt(c.key, INT32_MAX);
        const bool chest = std::string(c.key) == "CHEST_FILL_COUNT_KEY";
        EXPECT_EQ(c.read(), chest ? 59 : INT32_MAX) << c.key;
    }
    size_t warnings = 0;
    for (const auto& line : log().lines())
        warnings += line.level == engine::LogLevel::Warning ? 1 : 0;
    EXPECT_EQ(warnings, 1u) << "only the chest's 2^31-1";
}

// Every stored time marks a start or a settlement, so one later than now counts as now.
TEST_F(SaveDataTest, StoredTimesLaterThanNowReadAsNow) {
    engine::DateTime now;
    ASSERT_TRUE(engine::DateTime::FromParts(2026, 3, 4, 14, 5, 9, &now));
    engine::Clock::UseManualTime(now.AddSeconds(0.25));
    struct Time {
        const char* key;
        engine::DateTime (*read)();
    };
    const Time times[] = {
        {"TIME_UNLOCK_BTN_ADD_COIN_KEY", &P::TimeUnlockBtnAddCoin},
        {"TIME_GAME_OFFLINE_KEY", &P::TimeGameOffLine},
        {"LAND_LEVEL_UP_TIME_KEY_03KEY", [] { return P::GetLandLevelUpTime(3); }},
    };
    for (const Time& t : times) {
        // One second, a little over a day, and ten years ahead.
        for (const double ahead : {1.0, 100000.0, 315576000.0}) {
            store.SetString(t.key, P::FormatTime(now.AddSeconds(ahead)));
            EXPECT_EQ(t.read(), now) << t.key << " +" << ahead;
        }
        store.SetString(t.key, P::FormatTime(now.AddSeconds(-100)));
        EXPECT_EQ(t.read(), now.AddSeconds(-100)) << t.key << ": the past stays as it is";
        EXPECT_EQ(store.GetString(t.key), P::FormatTime(now.AddSeconds(-100)));
    }
    engine::Clock::UseSystemTime();
}

// A clock moved again and again: the offset stops at its bound and every time the game writes
// reads back as written.
TEST_F(SaveDataTest, ARunawayClockStillWritesTimesItCanRead) {
    engine::DateTime start;
    ASSERT_TRUE(engine::DateTime::FromParts(2025, 1, 1, 12, 0, 0, &start));
    engine::Clock::UseManualTime(start);
    // The first pass reaches +3.2e9 in one step and stays there. The second goes from there to 0,
    // then to -3.2e9, and stays. Unbounded, 3000 steps would be some 300,000 years, far beyond a
    // four-digit year.
    for (const double step : {3.2e9, -3.2e9}) {
        for (int i = 0; i < 3000; ++i)
            engine::Clock::AddOffset(step);
        EXPECT_EQ(engine::Clock::offsetSeconds(), step) << "bounded like one step";
        const engine::DateTime moved = engine::Clock::Now().WholeSeconds();
        P::SetTimeGameOffLine(moved);
        log().Clear();
        EXPECT_EQ(P::TimeGameOffLine(), moved) << store.GetString("TIME_GAME_OFFLINE_KEY");
        EXPECT_FALSE(log().Contains(engine::LogLevel::Warning, "TIME_GAME_OFFLINE_KEY"));
    }
    // The offset is reset separately from the manual time.
    engine::Clock::SetOffset(0);
    engine::Clock::UseSystemTime();
}

TEST_F(SaveDataTest, CoinAndMissionWritesRefreshTheCanvasWhenOneExists) {
    P::SetPlayerCoin(50);  // no canvas: written all the same
    EXPECT_EQ(P::PlayerCoin(), 50);
    auto& canvasObject = Make("Canvas");
    auto& canvas = canvasObject.AddComponent<CanvasManager>();
    auto& coinText =
        engine::GameObject::CreateWith<engine::RectTransform>("Coins", &canvasObject.transform())
            .AddComponent<engine::Text>();
    canvas._listTextCoin.push_back(&coinText);
    auto& dot = Make("Dot", &canvasObject.transform());
    dot.SetActive(false);
    canvas._imgNotifiMission = dot;
    Step();
    P::SetPlayerCoin(250);
    StepSeconds(0.6);
    EXPECT_EQ(coinText.text(), "250");
    EXPECT_EQ(canvas.playerCoin(), 250);
    P::SetMisitionProcess(3, 1);
    EXPECT_TRUE(dot.activeSelf());
    P::SetMisitionProcess(1, 10);
    // Clearing mission 3 must look at the other missions again, not just switch the dot off.
    P::SetMisitionProcess(3, 0);
    EXPECT_TRUE(dot.activeSelf()) << "mission 1 above 9 still claimable";
    P::SetMisitionProcess(1, 0);
    // Mission 2 still holds its default of 1 here, which does not light the dot.
    EXPECT_FALSE(dot.activeSelf());
}

TEST(ShuffleTest, ReturnsAPermutationDrawingNMinusOneNumbers) {
    for (size_t n : {0u, 1u, 2u, 7u}) {
        std::vector<int> input(n);
        for (size_t i = 0; i < n; ++i)
            input[i] = static_cast<int>(i);
        engine::Random::InitState(9);
        const std::vector<int> shuffled = Kovex::Base::ExtensionClass::Shuffle(input);
        // The next number drawn reveals how many the shuffle used: it matches only if the replay
        // below consumed equally many. Sizes 0 and 1 must draw none.
        const uint32_t next = engine::Random::NextUInt();
        // Replaying n-1 draws from the same seed leaves the generator at the same place.
        engine::Random::InitState(9);
        for (size_t i = 1; i < n; ++i)
            engine::Random::Range(0, 2);
        EXPECT_EQ(engine::Random::NextUInt(), next) << n;
        std::vector<int> sorted = shuffled;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, input);
        EXPECT_EQ(input.size(), n) << "input unchanged";
    }
}

}  // namespace
