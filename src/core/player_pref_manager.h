// PlayerPrefManager: every saved value of the player, read and written straight through the
// key-value store (no cache), with the key strings, defaults and encodings of the save format.
//   flag:          1 / 0, read as true when > 0
//   inverted flag: 0 = on, 1 = off (music and sound), read as on when < 1
//   time:          local "dd/MM/yyyy HH:mm:ss" text
//   per-id key:    prefix + id with at least two digits + "KEY" (ID_CHAR_LEVEL_KEY07KEY)
// The key strings, misspellings included, are the save format: never change them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/clock.h"

class PlayerPrefManager {
  public:
    static inline const std::string ID_CHAR_SELECT_KEY = "ID_CHAR_SELECT_KEY";
    static inline const std::string ID_CHAR_UNLOCK_KEY = "ID_CHAR_UNLOCK_KEY_";
    static inline const std::string ID_CHAR_LEVEL_KEY = "ID_CHAR_LEVEL_KEY";
    static inline const std::string NUM_OF_PLAY_LEVEL_KEY_ = "NUM_OF_PLAY_LEVEL_KEY_";
    static inline const std::string MUSIC_STATUS_KEY = "MUSIC_STATUS_KEY";
    static inline const std::string SOUND_STATUS_KEY = "SOUND_STATUS_KEY";
    static inline const std::string COMPLETED_TUTORIAL_CONTROL_KEY =
        "COMPLETED_TUTORIAL_CONTROL_KEY";
    static inline const std::string COMPLETED_TUTORIAL_HYBRID_KEY = "COMPLETED_TUTORIAL_HYBRID_KEY";
    static inline const std::string COMPLETED_TUTORIAL_ZOO_KEY = "COMPLETED_TUTORIAL_ZOO_KEY";
    static inline const std::string COMPLETED_CLEAR_LEVEL_3 = "COMPLETED_CLEAR_LEVEL_3";
    static inline const std::string LEVEL_ID_KEY = "LEVEL_ID_KEY";
    static inline const std::string PLAYER_HP_KEY = "PLAYER_HP_KEY";
    static inline const std::string PLAYER_MIX_HP_KEY = "PLAYER_MIX_HP_KEY";
    static inline const std::string PLAYER_COIN_KEY = "PLAYER_COIN_KEY";
    static inline const std::string MISSITION_PROCESS_KEY_ = "MISSITION_PROCESS_KEY_";
    static inline const std::string TIME_UNLOCK_BTN_ADD_COIN_KEY = "TIME_UNLOCK_BTN_ADD_COIN_KEY";
    static inline const std::string UNLOCK_RANDOM_COUNT_KEY = "UNLOCK_RANDOM_COUNT_KEY";
    static inline const std::string CHECK_DATA_VER_KEY = "CHECK_DATA_VER_KEY";
    static inline const std::string ANIMALS_UNLOCK_COUNT_KEY = "ANIMALS_UNLOCK_COUNT_KEY";
    static inline const std::string LAND_LEVEL_KEY_ = "LAND_LEVEL_KEY_";
    static inline const std::string LAND_IS_LEVELUPING_KEY_ = "LAND_IS_LEVELUPING_KEY_";
    static inline const std::string LAND_LEVEL_UP_TIME_KEY_ = "LAND_LEVEL_UP_TIME_KEY_";
    static inline const std::string TIME_GAME_OFFLINE_KEY = "TIME_GAME_OFFLINE_KEY";
    static inline const std::string CHECK_IS_EARN_OFFLINE_KEY = "CHECK_GAME_IS_OFFLINE_KEY";
    static inline const std::string COIN_IDLE_KEY = "COIN_IDLE_KEY";
    static inline const std::string COIN_IDLE_OLINE_KEY = "COIN_IDLE_OLINE_KEY";
    static inline const std::string TUT_LAND_COMPLETED_KEY = "TUT_LAND_COMPLETED_KEY";
    static inline const std::string LAND_LEVEL_UP_TIME_COUNTDOWN_KEY_ =
        "LAND_LEVEL_UP_TIME_COUNTDOWN_KEY_";
    static inline const std::string CHEST_FILL_COUNT_KEY = "CHEST_FILL_COUNT_KEY";
    static inline const std::string CHECK_FORCUS_NEWLAND_KEY = "CHECK_FORCUS_NEWLAND_KEY";
    static inline const std::string CHECK_RATE_SUCCESS_KEY = "CHECK_RATE_SUCCESS_KEY";
    static inline const std::string TUT_NEWCONTROL_COMPLETED_KEY = "TUT_NEWCONTROL_COMPLETED_KEY";

    // The key of one id under a prefix: prefix + id (at least two digits) + "KEY".
    static std::string KeyWithId(const std::string& prefix, int32_t id);
    // "dd/MM/yyyy HH:mm:ss"; parsing accepts exactly that shape.
    static std::string FormatTime(const engine::DateTime& time);
    static bool ParseTime(const std::string& text, engine::DateTime* out);

    // Integers.
    static int32_t DataVer();
    static void SetDataVer(int32_t v);
    static int32_t CoinIdle();
    static void SetCoinIdle(int32_t v);
    static int32_t ChestFillCount();
    static void SetChestFillCount(int32_t v);
    static int32_t CoinIdleOnline();
    static void SetCoinIdleOnline(int32_t v);
    static int32_t UnlockRandomCount();
    static void SetUnlockRandomCount(int32_t v);
    // Refreshes the level canvas's coin counter when a canvas exists.
    static int32_t PlayerCoin();
    static void SetPlayerCoin(int32_t v);
    static int32_t CharHP();
    static void SetCharHP(int32_t v);
    static int32_t CharMixHP();
    static void SetCharMixHP(int32_t v);
    static int32_t LevelID();
    static void SetLevelID(int32_t v);
    static int32_t CharSelectID();
    static void SetCharSelectID(int32_t v);
    static int32_t AnimalUnlockCount();
    static void SetAnimalUnlockCount(int32_t v);
    static int32_t LandTimeLevelupCount();
    static void SetLandTimeLevelupCount(int32_t v);

    // Flags.
    static bool IsTutNewControlCompleted();
    static void SetIsTutNewControlCompleted(bool v);
    static bool CheckRateSuccess();
    static void SetCheckRateSuccess(bool v);
    static bool CheckFocusNewLand();
    static void SetCheckFocusNewLand(bool v);
    static bool IsCanEarnOffline();
    static void SetIsCanEarnOffline(bool v);
    static bool IsTutLandCompleted();
    static void SetIsTutLandCompleted(bool v);
    static bool TutorialControlCompleted();
    static void SetTutorialControlCompleted(bool v);
    static bool TutorialHybridCompleted();
    static void SetTutorialHybridCompleted(bool v);
    static bool TutorialZooCompleted();
    static void SetTutorialZooCompleted(bool v);
    static bool CompletedClearLevel3();
    static void SetCompletedClearLevel3(bool v);
    // Inverted flags: on by default.
    static bool MusicStatus();
    static void SetMusicStatus(bool on);
    static bool SoundStatus();
    static void SetSoundStatus(bool on);

    // Times.
    static engine::DateTime TimeUnlockBtnAddCoin();  // default: now minus one day
    static void SetTimeUnlockBtnAddCoin(const engine::DateTime& t);
    static engine::DateTime TimeGameOffLine();  // default: now
    static void SetTimeGameOffLine(const engine::DateTime& t);

    // Per id.
    static int32_t GetMissitionProccess(int32_t id);  // default 1 for mission 2, else 0
    // Writes, then refreshes the mission notification when a canvas exists.
    static void SetMisitionProcess(int32_t id, int32_t value);
    static int32_t GetLevelChar(int32_t id);
    static void SetLevelChar(int32_t id, int32_t level);  // stores 1 below 2
    static bool GetUnlockChar(int32_t id);
    // A first unlock of an animal other than 0 counts for mission 2 and AnimalUnlockCount.
    static void SetUnlockChar(int32_t id, bool isUnlock);
    static int32_t GetCountPlayLevel(int32_t level);
    static void SetCountPlayLevel(int32_t level, int32_t count);
    static int32_t GetLandLevel(int32_t id);
    static void SetLandLevel(int32_t id, int32_t level);
    static bool GetLandIsLevelUping(int32_t id);
    static void SetLandIsLevelUping(int32_t id, bool isLeveluping);
    static engine::DateTime GetLandLevelUpTime(int32_t id);  // default: now
    static void SetLandLevelUpTime(int32_t id, const engine::DateTime& t);

    // Whether any mission can be claimed, from the stored progress.
    static bool IsAnyMissionClaimable();

  private:
    static engine::DateTime ReadTime(std::string_view key, const engine::DateTime& fallback);
    static void WriteTime(std::string_view key, const engine::DateTime& t);
};
