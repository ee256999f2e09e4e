// AutoplayBot: the zoo, visited now and then from the start panel as a player would: the
// first visit follows the first-land tutorial; later visits (every third level, or sooner
// while a level-up waits to be finished) act on the plot the zoo flies to and opens, which is
// the first plot below level 3: they speed its wait up when a video is ready (twice a visit at
// most), unlock it when its animals suffice or the coins leave the reserve, level it up on the
// same terms, claim the idle chest when it holds coins, and go back. The chest is claimed
// doubled when a video is ready, plainly otherwise; wherever it opens by itself the bot claims
// it too. The coins it counts are what the claims paid and the tutorial's gift.
#include <algorithm>

#include "app/autoplay.h"
#include "core/player_pref_manager.h"
#include "platform/services/local_ad_network.h"
#include "platform/services/services.h"
#include "zoo/chest_idle_panel_controller.h"
#include "zoo/land_manager.h"

namespace {

// Levels between two visits once the tutorial is done.
constexpr int32_t kLevelsBetweenVisits = 3;
// Seconds in the zoo before the bot leaves whatever it is waiting for.
constexpr double kLongestVisit = 12;
constexpr int32_t kMostSpeedUpsAVisit = 2;

bool Shown(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeInHierarchy();
}

bool AnyPlotLevellingUp() {
    for (int32_t id = 0; id < 5; ++id) {
        if (PlayerPrefManager::GetLandIsLevelUping(id)) return true;
    }
    return false;
}

}  // namespace

bool AutoplayBot::WantsToVisitZoo() const {
    if (level_ < 3 || !ControlReady("btnOpenLandIdleScene")) return false;
    if (!PlayerPrefManager::IsTutLandCompleted()) return true;
    const int32_t since = zooVisitedLevel_ < 0 ? kLevelsBetweenVisits : level_ - zooVisitedLevel_;
    return since >= kLevelsBetweenVisits || (since >= 1 && AnyPlotLevellingUp());
}

bool AutoplayBot::AnswerChest(double now) {
    ChestIdlePanelController* chest = ChestIdlePanelController::Instance();
    if (chestClaiming_ && !(chest && Shown(chest->_rewardPanel))) {
        // The claim went through (or the scene changed under it): count what it paid.
        const int32_t paid = PlayerPrefManager::PlayerCoin() - coinsBeforeChest_;
        zooCoins_ += std::max(0, paid);
        coinsAtStart_ += std::max(0, paid);  // not the level's own coins
        chestClaiming_ = false;
        chestDoubleTried_ = false;
    }
    if (!chest || !Shown(chest->_rewardPanel)) return false;
    if (PlayerPrefManager::CoinIdle() <= 0) {
        Click("BtnCloseRewardChestIdle");
        nextAction_ = now + 0.4;
        return true;
    }
    if (!chestClaiming_) coinsBeforeChest_ = PlayerPrefManager::PlayerCoin();
    chestClaiming_ = true;
    if (!chestDoubleTried_ && RewardedReady() && Click("BtnRewardX2")) {
        chestDoubleTried_ = true;
        nextAction_ = now + 1.0;
    } else if (Click("BtnClaim")) {
        nextAction_ = now + 0.4;
    }
    return true;
}

void AutoplayBot::Zoo(double now) {
    LandManager* lm = LandManager::Instance();
    if (!lm) return;
    if (engine::LocalAdNetwork* local = engine::Services::Get().localAds();
        local && local->showing())
        return;  // the zoo's interstitial
    if (zoo_.get() != lm) {
        zoo_ = lm;
        ++zooVisits_;
        zooArrived_ = now;
        zooSpeedUps_ = 0;
        zooUnlockTried_ = false;
        nextAction_ = now + 0.6;
    }
    if (now < nextAction_) return;
    if (AnswerChest(now)) return;

    // A visit that found nothing more to do within its time ends, whatever it waited for.
    if (now - zooArrived_ > kLongestVisit) {
        if (Click("CloseScene")) nextAction_ = now + 1;
        return;
    }

    // The first-land tutorial: its hint flies to plot 0; then its unlock and level-up, when
    // the coins allow (otherwise the bot comes back on a later level).
    if (!PlayerPrefManager::IsTutLandCompleted()) {
        const LandData* first = lm->_listLandCtrl.empty() || !lm->_listLandCtrl[0]
                                    ? nullptr
                                    : &lm->_listLandCtrl[0]->GetLandData();
        const int32_t coins = PlayerPrefManager::PlayerCoin();
        const bool canUnlock =
            first && (PlayerPrefManager::AnimalUnlockCount() >= first->CountAnimalToUnlock ||
                      coins >= first->CostAt(0));
        const bool canLevelUp = first && coins >= first->CostAt(1);
        if (Click("TutorialGotoland1")) {
            nextAction_ = now + 2.5;
        } else if (Shown(lm->_tutorialLand1Unlock) && canUnlock && Click("BtnUnlock")) {
            if (PlayerPrefManager::GetLandLevel(0) == 0)
                zooCoins_ += LandManager::kTutorialUnlockCoins;
            nextAction_ = now + 0.6;
        } else if (Shown(lm->_tutorialLand1Levelup) && canLevelUp && Click("BtnLevelUp")) {
            nextAction_ = now + 0.6;
        } else if (Click("CloseScene")) {
            nextAction_ = now + 1;
        }
        return;
    }

    // The plot the zoo flew to (after its flight of 2 s), when the panel shows it.
    const LandController* plot = lm->landCtrlSelect();
    const bool settled = now - zooArrived_ > 2.6;
    if (settled && plot && Shown(lm->_landPanel)) {
        const LandData& data = plot->GetLandData();
        const int32_t level = PlayerPrefManager::GetLandLevel(plot->ID());
        const int32_t coins = PlayerPrefManager::PlayerCoin();
        const int32_t reserve = std::max(0, skill_.coinReserve);
        if (Shown(lm->_levelupingPanel) && zooSpeedUps_ < kMostSpeedUpsAVisit && RewardedReady() &&
            Click("BtnSpeedUpk")) {
            ++zooSpeedUps_;
            nextAction_ = now + 1.5;
            return;
        }
        if (level == 0 && !zooUnlockTried_ && ControlReady("BtnUnlock") &&
            (PlayerPrefManager::AnimalUnlockCount() >= data.CountAnimalToUnlock ||
             coins - data.CostAt(0) >= reserve)) {
            zooUnlockTried_ = true;
            Click("BtnUnlock");
            nextAction_ = now + 0.6;
            return;
        }
        if (level >= 1 && level < LandData::kMaxLevel && Shown(lm->_nomalpanel) &&
            !lm->IsExistLandLevlup() && coins - data.CostAt(level) >= reserve &&
            Click("BtnLevelUp")) {
            nextAction_ = now + 0.6;
            return;
        }
    }
    if (!settled) return;
    if (PlayerPrefManager::CoinIdle() > 0 && Click("BtnChest")) {
        nextAction_ = now + 0.5;
        return;
    }
    // A level-up finishing in the seconds left of the visit is worth the wait.
    if (plot && plot->TimeLevelUp() > 0 && plot->TimeLevelUp() < 5) return;
    if (Click("CloseScene")) nextAction_ = now + 1;
}
