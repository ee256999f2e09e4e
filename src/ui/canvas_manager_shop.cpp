// CanvasManager: the animal collection shop. Two tabs (plain animals, hybrids) over one pool
// of cells; a tap on an owned animal makes it the fighter. Sells a random unowned plain
// animal for 1000 coins more with every purchase, gives 250 coins for an ad once a minute.
#include <fmt/format.h>

#include <cmath>

#include "combat/game_manager.h"
#include "core/audio_manager.h"
#include "core/bind.h"
#include "core/player_pref_manager.h"
#include "core/saturating.h"
#include "panels/tutorial_manager.h"
#include "services/ads_manager.h"
#include "services/event_manager.h"
#include "ui/canvas_manager.h"

using Kovex::Base::Bind;

namespace {

constexpr int32_t kFirstRandomUnlockPrice = 1000;
constexpr double kAddCoinWaitSeconds = 60;

// Scene references may be unset, so this helper and the next skip a missing control instead of
// dereferencing null.
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (button) button->SetInteractable(interactable);
}

// The zoo tutorial runs once the hybrid tutorial is done, until it is saved itself.
TutorialManager* RunningZooTutorial() {
    if (!PlayerPrefManager::TutorialHybridCompleted() || PlayerPrefManager::TutorialZooCompleted())
        return nullptr;
    // Null also comes back when the scene has no tutorial manager, so callers need just one null
    // test before they read the step.
    return TutorialManager::Instance();
}

}  // namespace

int32_t CanvasManager::RandomUnlockPrice(int32_t unlockRandomCount) {
    // The sum is done in double because a large count times 1000 would overflow int32_t before it
    // could be limited. After three purchases the price is 1000 * 3 + 1000 = 4000.
    return Kovex::Base::SaturatingRound(1000.0 * unlockRandomCount + 1000.0);
}

std::string CanvasManager::CountdownText(double seconds) {
    // Whatever the clock did, the text keeps to its "HH:MM:SS" shape: never negative, never
    // more than two digits of hours.
    seconds = std::isnan(seconds) ? 0 : std::clamp(seconds, 0.0, 99 * 3600.0 + 59 * 60 + 59);
    const auto h = static_cast<int64_t>(std::trunc(seconds / 3600));
    const auto m = static_cast<int64_t>(std::trunc(std::fmod(seconds, 3600) / 60));
    const auto s = static_cast<int64_t>(std::trunc(std::fmod(seconds, 60)));
    return fmt::format("{:02}:{:02}:{:02}", h, m, s);
}

// ---- Opening, closing, tabs ----

void CanvasManager::ShowHybridshopPanel(bool isShow) {
    SetActive(_zooShopPanel, isShow);
    if (GameManager* gm = GameManager::Instance()) gm->CameraOpenShop(isShow);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayMusicBackground(isShow, true);
    ShowStartPanel(!isShow);
    if (isShow) {
        EventManager::SendEventScreenView("CollectionScreen");
        SetActive(_tabAnimal, false);
        SetActive(_tabHybrid, true);
        UpdateListItemChar(false);
        ResetButtomAddCoin();
        UpdateCountUnlockRandom();
    } else if (_btnAddCoinCountdown_Timer) {
        // Stopping the routine loses no waiting time: the remaining wait is worked out from the
        // saved timestamp when the shop opens again.
        StopRoutine(_btnAddCoinCountdown_Timer);
    }
}

void CanvasManager::BtnZooShop_Close_Click() {
    ShowHybridshopPanel(false);
    // Only a close at step 3 finishes the zoo tutorial. Closing at another step saves nothing, so
    // the tutorial is still running at the next visit. Once the completed flag is saved,
    // RunningZooTutorial returns null.
    if (TutorialManager* tutorial = RunningZooTutorial();
        tutorial && tutorial->TutorialZooStep() == 3) {
        tutorial->SetTutorialZooStep(4);
        tutorial->ShowTutorial_ZooShopClose(false);
        tutorial->ShowTutorialZooShop(false);
        PlayerPrefManager::SetTutorialZooCompleted(true);
    }
}

void CanvasManager::TabAnimal_Click() {
    SetActive(_tabAnimal, false);
    SetActive(_tabHybrid, true);
    // The first purchase's price, not the current one: a press at a higher price does nothing.
    SetInteractable(
        _btnRandomUnlockAnimal,
        PlayerPrefManager::PlayerCoin() >= kFirstRandomUnlockPrice && AnyPlainAnimalLocked());
    UpdateListItemChar(false);
}

void CanvasManager::TabHybrid_Click() {
    SetInteractable(_btnRandomUnlockAnimal, false);  // hybrids are never sold
    SetActive(_tabAnimal, true);
    SetActive(_tabHybrid, false);
    UpdateListItemChar(true);
    // The cells are refilled with hybrids before the tutorial moves from step 1 to step 2, so the
    // list is already in place when the select-hybrid hint is requested.
    if (TutorialManager* tutorial = RunningZooTutorial();
        tutorial && tutorial->TutorialZooStep() == 1) {
        tutorial->SetTutorialZooStep(2);
        tutorial->ShowTutorial_BtnTabHybrid(false);
        tutorial->ShowTutorialZooShopSelectHybrid(true);
    }
}

// ---- The list ----

void CanvasManager::UpdateListItemChar(bool isHybrid, bool withPreviews) {
    static const engine::Prefab kNoPreview;
    std::vector<ItemCharacterDataRef> entries;
    for (const auto& entry : _listItemCharData) {
        if (entry && entry->CharacterInfo.IsHybrid == isHybrid) entries.push_back(entry);
    }
    // With e entries and c pooled cells, the first min(e, c) cells are refilled, spare cells are
    // hidden and missing ones are created. For 12 entries and 8 cells, 8 are reused and 4 added;
    // for 5 entries, 3 of the 8 are hidden.
    const size_t e = entries.size();
    // A cell the scene destroyed is dropped from the pool.
    std::erase_if(_listItemChar, [](const engine::Ref<ItemCharacterUI>& c) { return !c; });
    // Counted after the dead references are erased, because the loops below dereference each cell
    // up to this size without a null check.
    const size_t c = _listItemChar.size();
    const int32_t chosen = PlayerPrefManager::CharSelectID();
    auto show = [&](ItemCharacterUI& cell, const ItemCharacterDataRef& entry) {
        // The cell shares the collection record (it writes the saved level into it).
        std::shared_ptr<::CharacterInfo> record(entry, &entry->CharacterInfo);
        cell.SetDataItemUI(entry->CharacterInfo.ID, withPreviews ? entry->Object3DUI : kNoPreview,
                           std::move(record),
                           [this](ItemCharacterUI* item) { ItemCharacter_Click(item); });
    };
    for (size_t i = 0; i < std::min(e, c); ++i) {
        ItemCharacterUI& cell = *_listItemChar[i];
        show(cell, entries[i]);
        cell.gameObject().SetActive(true);
        if (cell.ID() == chosen) ChooseWhileBuilding(cell);
    }
    for (size_t i = e; i < c; ++i)
        _listItemChar[i]->gameObject().SetActive(false);
    // Without a usable template, the entries beyond the pooled cells get no cell.
    if (e > c && _itemCharUITemplate.build) {
        for (size_t i = c; i < e; ++i) {
            engine::GameObject& go = engine::Instantiate(
                _itemCharUITemplate, _scrollContent ? _scrollContent.get() : nullptr);
            auto* cell = go.GetComponent<ItemCharacterUI>();
            // An instance without the component is destroyed and the loop ends, since further
            // copies of the same template would fail the same way.
            if (!cell) {
                engine::Destroy(go);
                break;
            }
            show(*cell, entries[i]);
            _listItemChar.emplace_back(cell);
            if (cell->ID() == chosen) ChooseWhileBuilding(*cell);
        }
    }
}

// Unlike a tap, this does not write the saved choice, which already names this animal. It runs on
// each rebuild that meets the chosen ID, and passes false to SetPlayerData where a tap passes
// true.
void CanvasManager::ChooseWhileBuilding(ItemCharacterUI& cell) {
    _itemZooSelect = &cell;
    if (!cell.CharacterInfo()) return;
    ::CharacterInfo copy(*cell.CharacterInfo());
    if (GameManager* gm = GameManager::Instance()) gm->SetPlayerData(copy, false);
    ShowAnimalInfo(copy);
}

void CanvasManager::ItemCharacter_Click(ItemCharacterUI* item) {
    if (!item || !item->CharacterInfo()) return;
    if (!PlayerPrefManager::GetUnlockChar(item->ID())) return;  // not owned
    // A tap on the animal already chosen ends here, so the fighter data is not sent again.
    if (item->ID() == PlayerPrefManager::CharSelectID()) return;
    PlayerPrefManager::SetCharSelectID(item->ID());
    if (_itemZooSelect) _itemZooSelect->ResetSelect();
    ::CharacterInfo copy(*item->CharacterInfo());
    if (GameManager* gm = GameManager::Instance()) gm->SetPlayerData(copy, true);
    ShowAnimalInfo(copy);
    item->ResetSelect();
    _itemZooSelect = item;
}

void CanvasManager::ShowAnimalInfo(const ::CharacterInfo& charInfor) {
    const int32_t level = PlayerPrefManager::GetLevelChar(charInfor.ID);
    // The authored damage, before the level bonus a fighter's copy carries.
    const ItemCharacterData* entry = GetItemCharacterData(charInfor.ID);
    // Taking the damage from the collection entry keeps the level bonus from being added twice
    // when the caller passes a copy that already includes it. The passed value is used only when
    // the collection has no such ID.
    const int32_t damage = entry ? entry->CharacterInfo.Damage : charInfor.Damage;
    if (_txtAnimalName) _txtAnimalName->SetText(charInfor.Name);
    if (_txtHP) _txtHP->SetText(std::to_string(charInfor.HP));
    if (_txtATK) _txtATK->SetText(std::to_string(::CharacterInfo::DamageAtLevel(damage, level)));
    // Each level above the first adds 0.1. A base of 0.5 at level 4 gives 3 * 0.1 + 0.5, shown as
    // "0.8".
    const float idle = static_cast<float>(level - 1) * 0.1f + charInfor.IdleEarnCoin;
    if (_txtIdleCoin) _txtIdleCoin->SetText(fmt::format("{:.1f}", idle));
}

ItemCharacterUI* CanvasManager::GetFirstCharHybridInZooShop() const {
    for (const auto& cell : _listItemChar) {
        if (cell && cell->ID() == 4) return cell.get();
    }
    return nullptr;
}

void CanvasManager::CheckEnableBtnLevelUpInList() {
    for (const auto& cell : _listItemChar) {
        if (cell) cell->CheckEnableBtnLevelUp();
    }
}

// ---- Random unlock ----

void CanvasManager::BtnZooPanelRandomUnlockAnimal() {
    const int32_t count = PlayerPrefManager::UnlockRandomCount();
    const int32_t price = RandomUnlockPrice(count);
    // The real price is checked here because the button can be enabled at a lower threshold. With
    // two purchases made the price is 3000, so a press with 2500 coins changes nothing.
    if (PlayerPrefManager::PlayerCoin() < price) return;
    // With every plain animal owned there is nothing to sell: the coins stay.
    if (!AnyPlainAnimalLocked()) return;
    const int32_t id = GetRandomLockAnimalID();
    const engine::Prefab animal = GetAnimalTemplateByID(id);
    if (_3dObjectWinClaimParrent) {
        engine::Transform& stage = _3dObjectWinClaimParrent->transform();
        // The previous prize model is cleared from the stage before the new one is placed.
        for (engine::Transform* child : stage.children())
            engine::Destroy(child->gameObject());
        if (animal.build) engine::Instantiate(animal, &stage);
    }
    PlayerPrefManager::SetPlayerCoin(
        Kovex::Base::SaturatingAdd(PlayerPrefManager::PlayerCoin(), -int64_t{price}));
    PlayerPrefManager::SetUnlockRandomCount(Kovex::Base::SaturatingAdd(count, 1));
    SetActive(_ZooClaimPanel, true);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayWinAndClaimSound();
    // Ownership is saved before the lists and the button are refreshed, since AnyPlainAnimalLocked
    // reads it to decide whether anything is left to sell.
    if (id >= 0) PlayerPrefManager::SetUnlockChar(id, true);
    UpdateListItemChar(true);
    UpdateListItemChar(false);
    UpdateCountUnlockRandom();
}

void CanvasManager::UpdateCountUnlockRandom() {
    // Uses the saved count, so after the first purchase the label reads 2000 and the button needs
    // that many coins.
    const int32_t price = RandomUnlockPrice(PlayerPrefManager::UnlockRandomCount());
    if (_txtBtnUnlockRandomCost) _txtBtnUnlockRandomCost->SetText(std::to_string(price));
    SetInteractable(_btnRandomUnlockAnimal,
                    PlayerPrefManager::PlayerCoin() >= price && AnyPlainAnimalLocked());
}

bool CanvasManager::AnyPlainAnimalLocked() const {
    for (const auto& entry : _listItemCharData) {
        if (entry && !entry->CharacterInfo.IsHybrid &&
            !PlayerPrefManager::GetUnlockChar(entry->CharacterInfo.ID))
            return true;
    }
    // An empty collection also ends here, which leaves the random unlock disabled.
    return false;
}

void CanvasManager::BtnZooPanelClaim_Click() {
    SetActive(_ZooClaimPanel, false);
}

// ---- Free coins ----

void CanvasManager::ResetButtomAddCoin() {
    // The wait is measured from a saved time, so it also runs down while the shop is closed. If 45
    // seconds have passed, the countdown starts at 15.
    const double elapsed =
        engine::Clock::Now().SecondsSince(PlayerPrefManager::TimeUnlockBtnAddCoin());
    if (elapsed >= kAddCoinWaitSeconds) {
        SetInteractable(_btnAddCoin, true);
        SetActive(_btnAddCoinShadow, false);
        return;
    }
    SetInteractable(_btnAddCoin, false);
    SetActive(_btnAddCoinShadow, true);
    // An older countdown must end first, or two routines would write to the same label.
    if (_btnAddCoinCountdown_Timer) StopRoutine(_btnAddCoinCountdown_Timer);
    _btnAddCoinCountdown_Timer = StartRoutine(BtnAddCoinCountdown(kAddCoinWaitSeconds - elapsed));
}

engine::Routine CanvasManager::BtnAddCoinCountdown(double time) {
    for (;;) {
        if (_btnAddCoinCoundown) _btnAddCoinCoundown->SetText(CountdownText(time));
        // The text is written before this test, so the label reads zero when the button comes
        // back. Starting from 2.5 it shows 2, 1, 0 and 0 again, and enables the button after three
        // waits.
        if (time <= 0) {
            SetInteractable(_btnAddCoin, true);
            SetActive(_btnAddCoinShadow, false);
            co_return;
        }
        co_await engine::WaitForSeconds(1);
        time -= 1;
    }
}

void CanvasManager::BtnZooPanelAddCoin_Click() {
    // No coins are added here; the payment is in the reward callback handed to the ads manager.
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->ShowRewardedAd("reward_250coin_in_zoo",
                            Bind(this, &CanvasManager::RewardZooAddCoinSuccess),
                            Bind(this, &CanvasManager::ShowNoAdsPanel));
    } else {
        ShowNoAdsPanel("AdRW not ready");
    }
}

void CanvasManager::RewardZooAddCoinSuccess() {
    PlayerPrefManager::SetPlayerCoin(
        Kovex::Base::SaturatingAdd(PlayerPrefManager::PlayerCoin(), 250));
    SetInteractable(
        _btnRandomUnlockAnimal,
        PlayerPrefManager::PlayerCoin() >= kFirstRandomUnlockPrice && AnyPlainAnimalLocked());
    // The new time must be saved before ResetButtomAddCoin reads it. In the reverse order the old
    // time would count as expired and the button would stay enabled.
    PlayerPrefManager::SetTimeUnlockBtnAddCoin(engine::Clock::Now());
    ResetButtomAddCoin();
    ShowEffectCoinAnimationReward(_btnAddCoin ? &_btnAddCoin->transform() : nullptr, false);
}
