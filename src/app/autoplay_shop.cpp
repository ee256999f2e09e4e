// AutoplayBot: spending coins in the collection shop before a level's start, as a player who
// upgrades would. The bot only levels up the animal it fights with, for coins (the video
// level-up is left alone), and keeps `coinReserve` coins. It goes shopping once per level at
// most, and only when it knows it can pay the next level (the price a player remembers from
// the shop), so a player with few coins is never seen opening and closing the shop for
// nothing. The new level counts from the next scene on: the shop levels the saved animal,
// not the fighter already standing in this one.
#include "app/autoplay.h"
#include "core/player_pref_manager.h"
#include "ui/canvas_manager.h"
#include "ui/item_character_ui.h"

namespace {

bool Shown(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeInHierarchy();
}

// The chosen animal's cell among the shown ones.
ItemCharacterUI* ChosenCell(const CanvasManager& cm) {
    const int32_t chosen = PlayerPrefManager::CharSelectID();
    for (const auto& cell : cm.listItemChar()) {
        if (cell && cell->gameObject().activeInHierarchy() && cell->ID() == chosen)
            return cell.get();
    }
    return nullptr;
}

bool ChosenIsHybrid(const CanvasManager& cm) {
    const int32_t chosen = PlayerPrefManager::CharSelectID();
    for (const auto& entry : cm._listItemCharData) {
        if (entry && entry->CharacterInfo.ID == chosen) return entry->CharacterInfo.IsHybrid;
    }
    return false;
}

// Where to tap a button so that the tap reaches it: the centre of its rectangle, when nothing
// lies over it there (a cell scrolled out of the list's view is covered or off screen).
std::optional<engine::Vector2> TapPoint(const engine::Ref<engine::Button>& button) {
    if (!button || !button->gameObject().activeInHierarchy() || !button->IsInteractable())
        return std::nullopt;
    const auto* rt = dynamic_cast<const engine::RectTransform*>(&button->transform());
    if (!rt) return std::nullopt;
    const engine::Vector2 at = rt->screenRect().center();
    const engine::UiRaycastHit hit = engine::CanvasSystem::current().Raycast(at);
    if (!hit || !hit.gameObject->transform().IsChildOf(button->transform())) return std::nullopt;
    return at;
}

}  // namespace

bool AutoplayBot::WantsToShop() const {
    if (skill_.coinReserve < 0) return false;
    // The shop belongs to the collection tutorial while that runs; the bot follows its hints.
    if (PlayerPrefManager::TutorialHybridCompleted() && !PlayerPrefManager::TutorialZooCompleted())
        return false;
    const int32_t level = PlayerPrefManager::GetLevelChar(PlayerPrefManager::CharSelectID());
    return int64_t{PlayerPrefManager::PlayerCoin()} - ItemCharacterUI::LevelUpPrice(level) >=
           skill_.coinReserve;
}

void AutoplayBot::Shop(double now) {
    CanvasManager* cm = CanvasManager::Instance();
    if (!cm || !Shown(cm->_zooShopPanel)) {
        // Closed (or never opened): the level's earnings count from here.
        shopping_ = false;
        coinsAtStart_ = PlayerPrefManager::PlayerCoin();
        levelUps_ =
            PlayerPrefManager::GetLevelChar(PlayerPrefManager::CharSelectID()) - levelBeforeShop_;
        return;
    }
    // A hybrid is on the other tab; the shop opens on the plain animals.
    if (ChosenIsHybrid(*cm) && Shown(cm->_tabHybrid) && Click("TabHybrid")) {
        nextAction_ = now + 0.4;
        return;
    }
    if (ItemCharacterUI* cell = ChosenCell(*cm)) {
        const int32_t coins = PlayerPrefManager::PlayerCoin();
        if (coins - cell->coinLevelUp() >= skill_.coinReserve) {
            if (const auto at = TapPoint(cell->_btnLevelUp)) {
                Queue(Gesture::Tap, *at);
                nextAction_ = now + 0.4;
                return;
            }
        }
    }
    if (Click("BtnZooShop_Close")) nextAction_ = now + 0.5;
}
