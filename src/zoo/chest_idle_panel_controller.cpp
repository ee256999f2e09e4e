/*
 * Works out idle earnings, stores them in the saved chest and pays them into the balance. Start
 * settles the time away and then launches the timer routine, which adds a minute's coins at a
 * time. Both paths credit CoinIdle; the timer also counts its coins in CoinIdleOnline, so that the
 * next settlement can subtract them instead of paying them twice. Collect empties the chest and
 * starts a new interval.
 */
#include "zoo/chest_idle_panel_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/bind.h"
#include "core/player_pref_manager.h"
#include "services/ads_manager.h"
#include "services/global_data_manager.h"
#include "zoo/land_manager.h"

namespace {

// Lives at namespace scope, so it outlasts the controller of any one scene.
int64_t g_coinsClaimed = 0;

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

// Adds to a stored amount without wrapping round: coins are capped, never negative.
int32_t AddCoins(int32_t a, int64_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

int32_t ChestIdlePanelController::OfflineMinutes(const engine::DateTime& last,
                                                 const engine::DateTime& now) {
    const double minutes = now.SecondsSince(last) / 60.0;
    // Written as a negated test so that NaN gives 0 too. Otherwise 125 seconds give 2 minutes, and
    // ten hours give 480.
    if (!(minutes > 0)) return 0;
    return static_cast<int32_t>(std::floor(std::min(minutes, double{kMaxOfflineMinutes})));
}

int32_t ChestIdlePanelController::CaculationCoinInMinute(int32_t minute) const {
    if (minute <= 0) return 0;
    const float m = static_cast<float>(minute);
    float sum = 0;
    for (const auto& land : _listLandData) {
        if (land) sum += land->EarnAt(PlayerPrefManager::GetLandLevel(land->ID)) * m;
    }
    for (const auto& entry : _listCharData) {
        if (!entry) continue;
        const int32_t id = entry->CharacterInfo.ID;
        if (!PlayerPrefManager::GetUnlockChar(id)) continue;
        // Each level above the first adds 0.1 coin a minute: level 3 with an IdleEarnCoin of 1.5
        // earns 1.7 a minute, 17 in ten minutes. Rounding waits until the whole sum is known, so
        // fractions from several earners add up.
        sum += (static_cast<float>(PlayerPrefManager::GetLevelChar(id) - 1) * 0.1f +
                entry->CharacterInfo.IdleEarnCoin) *
               m;
    }
    const float rounded = std::nearbyint(sum);
    if (!(rounded > 0)) return 0;
    // As a float the int32_t maximum becomes 2147483648, so >= also catches the values that would
    // overflow the cast below.
    if (rounded >= static_cast<float>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(rounded);
}

void ChestIdlePanelController::Start() {
    CaculationCoinInOffline();
    StartRoutine(CaculatorIdleLandInChest_Timer());
    GlobalDataManager* data = GlobalDataManager::Instance();
    // In a land scene the flag is cleared before it is tested, so the chest doesn't open by itself
    // there.
    if (_isLandScenes && data) data->SetIsOpenShowChestFirstTime(false);
    if (PlayerPrefManager::IsTutLandCompleted() && data && data->IsOpenShowChestFirstTime()) {
        data->SetIsOpenShowChestFirstTime(false);
        BtnChest_Click();
    }
}

void ChestIdlePanelController::CaculationCoinInOffline() {
    const int32_t m = OfflineMinutes(PlayerPrefManager::TimeGameOffLine(), engine::Clock::Now());
    // What the running game already paid in since the last settlement counts towards this
    // interval; an interval worth less (a clock moved back) pays nothing, and takes nothing.
    const int64_t earned = CaculationCoinInMinute(m);
    const int64_t online = std::max(0, PlayerPrefManager::CoinIdleOnline());
    const int32_t stored = std::max(0, PlayerPrefManager::CoinIdle());
    // With 50 stored, 100 earned and 30 already paid online, the chest ends at 120. This has to
    // come before ResetSettlement, which clears the online count.
    PlayerPrefManager::SetCoinIdle(AddCoins(stored, std::max<int64_t>(0, earned - online)));
    UpdateCoinShowInChest();
    ResetSettlement();
}

// The time stamp and the online count describe the same interval and must restart together;
// otherwise the next settlement would subtract coins that belong to another interval.
void ChestIdlePanelController::ResetSettlement() {
    PlayerPrefManager::SetIsCanEarnOffline(true);
    PlayerPrefManager::SetTimeGameOffLine(engine::Clock::Now());
    PlayerPrefManager::SetCoinIdleOnline(0);
}

engine::Routine ChestIdlePanelController::CaculatorIdleLandInChest_Timer() {
    // Seconds into the current minute. The count is saved at each step, so a partly filled minute
    // carries on in the next scene, and a saved 60 pays at once.
    int32_t f = std::clamp(PlayerPrefManager::ChestFillCount(), 0, 60);
    if (_imgChesLoadEarn) _imgChesLoadEarn->SetFillAmount(static_cast<float>(f) / 59.0f);
    while (true) {
        if (f >= 60) {
            PlayerPrefManager::SetChestFillCount(0);
            f = 0;
            const int32_t c = CaculationCoinInMinute(1);
            PlayerPrefManager::SetCoinIdle(AddCoins(std::max(0, PlayerPrefManager::CoinIdle()), c));
            PlayerPrefManager::SetCoinIdleOnline(
                AddCoins(std::max(0, PlayerPrefManager::CoinIdleOnline()), c));
            UpdateCoinShowInChest();
        }
        co_await engine::WaitForSecondsRealtime(1);
        if (_imgChesLoadEarn) _imgChesLoadEarn->SetFillAmount(static_cast<float>(f) / 59.0f);
        f += 1;
        PlayerPrefManager::SetChestFillCount(f);
    }
}

int64_t ChestIdlePanelController::CoinsClaimedTotal() {
    return g_coinsClaimed;
}

void ChestIdlePanelController::UpdateCoinShowInChest() {
    const int32_t coins = std::max(0, PlayerPrefManager::CoinIdle());
    if (_txtCoinEarn) _txtCoinEarn->SetText(std::to_string(coins));
    if (_txtCoinEarnX2) _txtCoinEarnX2->SetText("+" + std::to_string(int64_t{coins} * 2));
    SetActive(_imgPing, coins > 0);
}

void ChestIdlePanelController::BtnChest_Click() {
    SetActive(_rewardPanel, true);
    UpdateCoinShowInChest();
    if (LandManager* land = LandManager::Instance()) land->ShowLadnPanel(false);
}

void ChestIdlePanelController::Collect(int32_t multiplier) {
    // Widened to 64 bits before multiplying, as doubling a large chest can pass the int32_t range;
    // AddCoins then caps the new balance.
    const int64_t paid = int64_t{std::max(0, PlayerPrefManager::CoinIdle())} * multiplier;
    const int32_t before = PlayerPrefManager::PlayerCoin();
    PlayerPrefManager::SetPlayerCoin(AddCoins(before, paid));
    // Counts what the balance really gained: with 2147483000 coins and 1000 paid, the cap lets
    // only 647 through.
    g_coinsClaimed += std::max(0, PlayerPrefManager::PlayerCoin() - before);
    PlayerPrefManager::SetCoinIdle(0);
    UpdateCoinShowInChest();
    SetActive(_rewardPanel, false);
    ResetSettlement();
    if (LandManager* land = LandManager::Instance()) land->UpdateCoin();
}

void ChestIdlePanelController::BtnClaim_Click() {
    Collect(1);
}

void ChestIdlePanelController::BtnRewardX2_Click() {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    ads->ShowRewardedAd("chest_reward_x2",
                        Kovex::Base::Bind(this, &ChestIdlePanelController::RewardX2Success),
                        Kovex::Base::Bind(this, &ChestIdlePanelController::ShowNoAdsPanel));
}

// Collect reads the chest afresh, so coins the timer added while the video played are doubled too.
void ChestIdlePanelController::RewardX2Success() {
    Collect(2);
}

void ChestIdlePanelController::BtnCloseRewardChestIdle_Click() {
    SetActive(_rewardPanel, false);
}

void ChestIdlePanelController::ShowNoAdsPanel(const std::string& error) {
    (void)error;
    if (!_noAdsObject.build) return;
    engine::GameObject& notice = engine::Instantiate(_noAdsObject, &transform());
    engine::Destroy(notice, 3);
}
