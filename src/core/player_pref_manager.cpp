/*
 * Keeps the player's progress, settings and timers in a key-value store behind typed getters and
 * setters. Getters repair what they read: a number with a range is pulled into it and written
 * back, while a date that does not parse or lies in the future is replaced for that read only.
 * Number setters store what they are given, apart from SetLevelChar, so a range takes effect at
 * the next read. Setting coins or mission progress also updates the canvas if there is one, and
 * unlocking an animal advances a mission. Values kept per animal, land, level or mission carry the
 * id in their key.
 */
#include "core/player_pref_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "core/saturating.h"
#include "platform/runtime/log.h"
#include "platform/store/prefs.h"
#include "ui/canvas_manager.h"

namespace {

engine::KeyValueStore& Store() {
    return engine::Prefs::store();
}

// For the values without a range, the data version and the two HP values: whatever is stored comes
// back, negative numbers included.
int32_t GetInt(std::string_view key, int32_t fallback) {
    return Store().GetInt(key, fallback);
}

// A count, level or amount that the game itself never stores outside [min, max] (coins below
// 0, an animal's level below 1): a damaged or hand-edited save. It reads as the nearest sound
// value, which is also written back, so the warning names the key once and the rest of the game
// never sees the impossible value.
int32_t GetIntIn(std::string_view key, int32_t fallback, int32_t min,
                 int32_t max = std::numeric_limits<int32_t>::max()) {
    // The fallback of a missing key goes through the same range check. Callers pass one inside
    // their range, so reading a fresh save writes nothing.
    const int32_t stored = Store().GetInt(key, fallback);
    if (stored >= min && stored <= max) return stored;
    // std::clamp needs min <= max. With the coins' range starting at 0, a stored -5 becomes 0;
    // with the chest's 0 to 59, a stored 75 becomes 59.
    const int32_t sound = std::clamp(stored, min, max);
    engine::Log::Warning(
        fmt::format("Saved value {} under {} is out of its range {} to {}; using {}", stored, key,
                    min, max, sound));
    // The repair goes straight to the store and not through a setter such as SetPlayerCoin, so a
    // read never triggers a canvas update.
    Store().SetInt(key, sound);
    return sound;
}
void SetInt(std::string_view key, int32_t v) {
    Store().SetInt(key, v);
}
bool GetFlag(std::string_view key) {
    return Store().GetInt(key, 0) > 0;
}
void SetFlag(std::string_view key, bool v) {
    Store().SetInt(key, v ? 1 : 0);
}
// The stored number means "off", so a missing key reads as on: music and sound are on in a fresh
// save before anything was written.
bool GetInvertedFlag(std::string_view key) {
    return Store().GetInt(key, 0) < 1;
}
void SetInvertedFlag(std::string_view key, bool on) {
    Store().SetInt(key, on ? 0 : 1);
}

// Reads two or four digits at text[pos]; false when any is not a digit.
bool Digits(const std::string& text, size_t pos, size_t count, int* out) {
    int v = 0;
    for (size_t i = 0; i < count; ++i) {
        // There is no bounds check here: the caller makes sure that pos + count lies within the
        // text, as ParseTime does by testing the length first.
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    *out = v;
    // *out is written only on success, so after a false it may still be uninitialised.
    return true;
}

// A per-id key built on the stack, so reading a per-id value allocates nothing: the idle chest
// reads one per animal and land every minute of play. A key longer than the buffer (no prefix
// of the save format is) falls back to the heap.
class IdKey {
  public:
    // Builds prefix, sign, number and "KEY": for a prefix P, id 3 gives P03KEY, -3 gives P-03KEY
    // and 123 gives P123KEY. These strings are the keys of existing saves, so a change to the
    // format would leave their values unfound.
    IdKey(std::string_view prefix, int32_t id) {
        // Like a "00" number format: at least two digits, the sign in front of them.
        const int64_t magnitude = std::llabs(static_cast<int64_t>(id));
        // The sign is written separately because {:02} counts a minus sign as part of the width:
        // -3 would come out as -3 and not -03. Widening to 64 bits first keeps the magnitude of
        // the lowest int32_t representable.
        const char* sign = id < 0 ? "-" : "";
        const auto written =
            fmt::format_to_n(text_, sizeof text_, "{}{}{:02}KEY", prefix, sign, magnitude);
        // format_to_n reports the full length the text needs, even when it wrote less. A size
        // above 64 therefore marks a truncated buffer, and exactly 64 still fits since no
        // terminator is stored.
        size_ = written.size;
        if (size_ > sizeof text_) long_ = fmt::format("{}{}{:02}KEY", prefix, sign, magnitude);
    }
    // The view points into this object, so it must not outlive it. Passing a temporary IdKey
    // straight to a call is fine, as the temporary lives until the full expression ends; keeping
    // the view in a variable would leave it dangling.
    operator std::string_view() const {
        return size_ > sizeof text_ ? std::string_view(long_) : std::string_view(text_, size_);
    }

  private:
    char text_[64];
    size_t size_ = 0;
    std::string long_;
};

}  // namespace

std::string PlayerPrefManager::KeyWithId(const std::string& prefix, int32_t id) {
    return std::string(std::string_view(IdKey(prefix, id)));
}

// Must stay in step with ParseTime, which expects exactly these 19 characters. Fractions of a
// second are dropped.
std::string PlayerPrefManager::FormatTime(const engine::DateTime& t) {
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", t.day(), t.month(), t.year(),
                       t.hour(), t.minute(), t.second());
}

bool PlayerPrefManager::ParseTime(const std::string& text, engine::DateTime* out) {
    // dd/MM/yyyy HH:mm:ss
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':') {
        return false;
    }
    // Filled left to right, with || stopping at the first bad field, so they are used only once
    // all six have been read.
    int d, mo, y, h, mi, s;
    if (!Digits(text, 0, 2, &d) || !Digits(text, 3, 2, &mo) || !Digits(text, 6, 4, &y) ||
        !Digits(text, 11, 2, &h) || !Digits(text, 14, 2, &mi) || !Digits(text, 17, 2, &s)) {
        return false;
    }
    // Digits alone do not make a date: 31/02/2024 passes the checks above, so the result of
    // FromParts decides.
    return engine::DateTime::FromParts(y, mo, d, h, mi, s, out);
}

engine::DateTime PlayerPrefManager::ReadTime(std::string_view key,
                                             const engine::DateTime& fallback) {
    // The default goes through the text form too, so it is whole seconds like a stored time.
    const std::string fallbackText = FormatTime(fallback);
    const std::string text = Store().GetString(key, fallbackText);
    engine::DateTime t;
    if (!ParseTime(text, &t)) {
        engine::Log::Warning(fmt::format(
            "Saved time under {} does not read as dd/MM/yyyy HH:mm:ss; using its default", key));
        // Cannot leave t unset, because the fallback text was just made by FormatTime in the form
        // ParseTime reads.
        ParseTime(fallbackText, &t);
    }
    // Every stored time marks when something started or was last settled, so one later than
    // now (the device clock was set back, or a session ran with it ahead) counts as now:
    // countdowns never wait longer than their own length and earnings never go negative.
    // Clamped on every read, not written back, so a clock put right again loses nothing.
    return std::min(t, engine::Clock::Now().WholeSeconds());
}

void PlayerPrefManager::WriteTime(std::string_view key, const engine::DateTime& t) {
    Store().SetString(key, FormatTime(t));
}

int32_t PlayerPrefManager::DataVer() {
    return GetInt(CHECK_DATA_VER_KEY, 0);
}
void PlayerPrefManager::SetDataVer(int32_t v) {
    SetInt(CHECK_DATA_VER_KEY, v);
}
int32_t PlayerPrefManager::CoinIdle() {
    return GetIntIn(COIN_IDLE_KEY, 0, 0);
}
void PlayerPrefManager::SetCoinIdle(int32_t v) {
    SetInt(COIN_IDLE_KEY, v);
}
// The range caps the count at 59, so a stored 60 reads as 59 and is saved as such.
int32_t PlayerPrefManager::ChestFillCount() {
    return GetIntIn(CHEST_FILL_COUNT_KEY, 0, 0, 59);
}
void PlayerPrefManager::SetChestFillCount(int32_t v) {
    SetInt(CHEST_FILL_COUNT_KEY, v);
}
int32_t PlayerPrefManager::CoinIdleOnline() {
    return GetIntIn(COIN_IDLE_OLINE_KEY, 0, 0);
}
void PlayerPrefManager::SetCoinIdleOnline(int32_t v) {
    SetInt(COIN_IDLE_OLINE_KEY, v);
}
int32_t PlayerPrefManager::UnlockRandomCount() {
    return GetIntIn(UNLOCK_RANDOM_COUNT_KEY, 0, 0);
}
void PlayerPrefManager::SetUnlockRandomCount(int32_t v) {
    SetInt(UNLOCK_RANDOM_COUNT_KEY, v);
}
int32_t PlayerPrefManager::PlayerCoin() {
    return GetIntIn(PLAYER_COIN_KEY, 0, 0);
}
void PlayerPrefManager::SetPlayerCoin(int32_t v) {
    // Stored before the canvas is told, so code that reads PlayerCoin during the update sees the
    // new amount. Without a canvas the coins are still saved.
    SetInt(PLAYER_COIN_KEY, v);
    if (CanvasManager* canvas = CanvasManager::Instance()) canvas->UpdateCoinUI(v, true);
}
int32_t PlayerPrefManager::CharHP() {
    return GetInt(PLAYER_HP_KEY, 300);
}
void PlayerPrefManager::SetCharHP(int32_t v) {
    SetInt(PLAYER_HP_KEY, v);
}
int32_t PlayerPrefManager::CharMixHP() {
    return GetInt(PLAYER_MIX_HP_KEY, 500);
}
void PlayerPrefManager::SetCharMixHP(int32_t v) {
    SetInt(PLAYER_MIX_HP_KEY, v);
}
int32_t PlayerPrefManager::LevelID() {
    return GetIntIn(LEVEL_ID_KEY, 0, 0);
}
void PlayerPrefManager::SetLevelID(int32_t v) {
    SetInt(LEVEL_ID_KEY, v);
}
int32_t PlayerPrefManager::CharSelectID() {
    return GetIntIn(ID_CHAR_SELECT_KEY, 0, 0);
}
void PlayerPrefManager::SetCharSelectID(int32_t v) {
    SetInt(ID_CHAR_SELECT_KEY, v);
}
int32_t PlayerPrefManager::AnimalUnlockCount() {
    return GetIntIn(ANIMALS_UNLOCK_COUNT_KEY, 0, 0);
}
void PlayerPrefManager::SetAnimalUnlockCount(int32_t v) {
    SetInt(ANIMALS_UNLOCK_COUNT_KEY, v);
}
int32_t PlayerPrefManager::LandTimeLevelupCount() {
    return GetIntIn(LAND_LEVEL_UP_TIME_COUNTDOWN_KEY_, 0, 0);
}
void PlayerPrefManager::SetLandTimeLevelupCount(int32_t v) {
    SetInt(LAND_LEVEL_UP_TIME_COUNTDOWN_KEY_, v);
}

bool PlayerPrefManager::IsTutNewControlCompleted() {
    return GetFlag(TUT_NEWCONTROL_COMPLETED_KEY);
}
void PlayerPrefManager::SetIsTutNewControlCompleted(bool v) {
    SetFlag(TUT_NEWCONTROL_COMPLETED_KEY, v);
}
bool PlayerPrefManager::CheckRateSuccess() {
    return GetFlag(CHECK_RATE_SUCCESS_KEY);
}
void PlayerPrefManager::SetCheckRateSuccess(bool v) {
    SetFlag(CHECK_RATE_SUCCESS_KEY, v);
}
bool PlayerPrefManager::CheckFocusNewLand() {
    return GetFlag(CHECK_FORCUS_NEWLAND_KEY);
}
void PlayerPrefManager::SetCheckFocusNewLand(bool v) {
    SetFlag(CHECK_FORCUS_NEWLAND_KEY, v);
}
bool PlayerPrefManager::IsCanEarnOffline() {
    return GetFlag(CHECK_IS_EARN_OFFLINE_KEY);
}
void PlayerPrefManager::SetIsCanEarnOffline(bool v) {
    SetFlag(CHECK_IS_EARN_OFFLINE_KEY, v);
}
bool PlayerPrefManager::IsTutLandCompleted() {
    return GetFlag(TUT_LAND_COMPLETED_KEY);
}
void PlayerPrefManager::SetIsTutLandCompleted(bool v) {
    SetFlag(TUT_LAND_COMPLETED_KEY, v);
}
bool PlayerPrefManager::TutorialControlCompleted() {
    return GetFlag(COMPLETED_TUTORIAL_CONTROL_KEY);
}
void PlayerPrefManager::SetTutorialControlCompleted(bool v) {
    SetFlag(COMPLETED_TUTORIAL_CONTROL_KEY, v);
}
bool PlayerPrefManager::TutorialHybridCompleted() {
    return GetFlag(COMPLETED_TUTORIAL_HYBRID_KEY);
}
void PlayerPrefManager::SetTutorialHybridCompleted(bool v) {
    SetFlag(COMPLETED_TUTORIAL_HYBRID_KEY, v);
}
bool PlayerPrefManager::TutorialZooCompleted() {
    return GetFlag(COMPLETED_TUTORIAL_ZOO_KEY);
}
void PlayerPrefManager::SetTutorialZooCompleted(bool v) {
    SetFlag(COMPLETED_TUTORIAL_ZOO_KEY, v);
}
bool PlayerPrefManager::CompletedClearLevel3() {
    return GetFlag(COMPLETED_CLEAR_LEVEL_3);
}
void PlayerPrefManager::SetCompletedClearLevel3(bool v) {
    SetFlag(COMPLETED_CLEAR_LEVEL_3, v);
}
bool PlayerPrefManager::MusicStatus() {
    return GetInvertedFlag(MUSIC_STATUS_KEY);
}
void PlayerPrefManager::SetMusicStatus(bool on) {
    SetInvertedFlag(MUSIC_STATUS_KEY, on);
}
bool PlayerPrefManager::SoundStatus() {
    return GetInvertedFlag(SOUND_STATUS_KEY);
}
void PlayerPrefManager::SetSoundStatus(bool on) {
    SetInvertedFlag(SOUND_STATUS_KEY, on);
}

engine::DateTime PlayerPrefManager::TimeUnlockBtnAddCoin() {
    // The default is a day ago, so in a fresh save any wait of up to 24 hours counted from this
    // time is already over.
    return ReadTime(TIME_UNLOCK_BTN_ADD_COIN_KEY, engine::Clock::Now().AddSeconds(-86400));
}
void PlayerPrefManager::SetTimeUnlockBtnAddCoin(const engine::DateTime& t) {
    WriteTime(TIME_UNLOCK_BTN_ADD_COIN_KEY, t);
}
engine::DateTime PlayerPrefManager::TimeGameOffLine() {
    // With nothing saved the time offline counts from now, so it comes to zero.
    return ReadTime(TIME_GAME_OFFLINE_KEY, engine::Clock::Now());
}
void PlayerPrefManager::SetTimeGameOffLine(const engine::DateTime& t) {
    WriteTime(TIME_GAME_OFFLINE_KEY, t);
}

int32_t PlayerPrefManager::GetMissitionProccess(int32_t id) {
    // Mission 2 starts at 1 because SetUnlockChar does not count animal 0. Four further unlocks
    // bring it to 5, which IsAnyMissionClaimable accepts.
    return GetIntIn(IdKey(MISSITION_PROCESS_KEY_, id), id == 2 ? 1 : 0, 0);
}

bool PlayerPrefManager::IsAnyMissionClaimable() {
    // The comparisons are strict, so missions 0 to 3 become claimable at 6, 10, 5 and 1.
    return GetMissitionProccess(0) > 5 || GetMissitionProccess(1) > 9 ||
           GetMissitionProccess(2) > 4 || GetMissitionProccess(3) > 0;
}

void PlayerPrefManager::SetMisitionProcess(int32_t id, int32_t value) {
    // The value has to be stored first, since IsAnyMissionClaimable reads it back. It looks at all
    // four missions, so resetting one keeps the notification while another is claimable.
    SetInt(IdKey(MISSITION_PROCESS_KEY_, id), value);
    const bool claimable = IsAnyMissionClaimable();
    if (CanvasManager* canvas = CanvasManager::Instance())
        canvas->SetActiveNotifiMission(claimable);
}

int32_t PlayerPrefManager::GetLevelChar(int32_t id) {
    return GetIntIn(IdKey(ID_CHAR_LEVEL_KEY, id), 1, 1);
}
void PlayerPrefManager::SetLevelChar(int32_t id, int32_t level) {
    // Levels start at 1, so 0 and negative levels are stored as 1, the same minimum GetLevelChar
    // applies.
    SetInt(IdKey(ID_CHAR_LEVEL_KEY, id), level < 2 ? 1 : level);
}

bool PlayerPrefManager::GetUnlockChar(int32_t id) {
    return GetFlag(IdKey(ID_CHAR_UNLOCK_KEY, id));
}
void PlayerPrefManager::SetUnlockChar(int32_t id, bool isUnlock) {
    // Only a change from locked to unlocked counts, so the old flag must be read before SetFlag
    // below overwrites it. Unlocking an animal twice counts once; locking it takes nothing back,
    // and a later unlock counts again.
    if (id > 0 && isUnlock && !GetUnlockChar(id)) {
        // A plain + 1 would be undefined at the int32_t maximum, a value GetIntIn accepts as in
        // range.
        SetMisitionProcess(2, Kovex::Base::SaturatingAdd(GetMissitionProccess(2), 1));
        SetAnimalUnlockCount(Kovex::Base::SaturatingAdd(AnimalUnlockCount(), 1));
    }
    SetFlag(IdKey(ID_CHAR_UNLOCK_KEY, id), isUnlock);
}

int32_t PlayerPrefManager::GetCountPlayLevel(int32_t level) {
    return GetIntIn(IdKey(NUM_OF_PLAY_LEVEL_KEY_, level), 0, 0);
}
void PlayerPrefManager::SetCountPlayLevel(int32_t level, int32_t count) {
    SetInt(IdKey(NUM_OF_PLAY_LEVEL_KEY_, level), count);
}
int32_t PlayerPrefManager::GetLandLevel(int32_t id) {
    return GetIntIn(IdKey(LAND_LEVEL_KEY_, id), 0, 0);
}
void PlayerPrefManager::SetLandLevel(int32_t id, int32_t level) {
    SetInt(IdKey(LAND_LEVEL_KEY_, id), level);
}
bool PlayerPrefManager::GetLandIsLevelUping(int32_t id) {
    return GetFlag(IdKey(LAND_IS_LEVELUPING_KEY_, id));
}
void PlayerPrefManager::SetLandIsLevelUping(int32_t id, bool v) {
    SetFlag(IdKey(LAND_IS_LEVELUPING_KEY_, id), v);
}
engine::DateTime PlayerPrefManager::GetLandLevelUpTime(int32_t id) {
    // The default is not saved: until SetLandLevelUpTime has run for this land, each read gives
    // the current time and no time appears to have passed.
    return ReadTime(IdKey(LAND_LEVEL_UP_TIME_KEY_, id), engine::Clock::Now());
}
void PlayerPrefManager::SetLandLevelUpTime(int32_t id, const engine::DateTime& t) {
    WriteTime(IdKey(LAND_LEVEL_UP_TIME_KEY_, id), t);
}
