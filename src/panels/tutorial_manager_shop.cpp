// The hybrid and collection shop tutorials' hints of TutorialManager.
#include "panels/tutorial_manager.h"
#include "ui/canvas_manager.h"
#include "ui/item_character_in_hybrid_ui.h"
#include "ui/item_character_ui.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

// A fresh workshop cell under `holder` standing in for the first cell of `line`, placed over
// it, with the hand moved onto it.
void ShowHybridTapCell(int32_t line, const engine::Ref<engine::GameObject>& holder,
                       const engine::Ref<engine::GameObject>& hand) {
    // Everything the copy needs is checked before Instantiate, so an early return creates nothing
    // and leaves the hand where it was.
    CanvasManager* canvas = CanvasManager::Instance();
    if (!canvas || !holder) return;
    engine::GameObject* source = canvas->GetItemCharInHybirdObject(line, 0);
    const ItemCharacterInHybridUI* sourceCell =
        source ? source->GetComponent<ItemCharacterInHybridUI>() : nullptr;
    if (!sourceCell || !canvas->_itemCharInHybridUITemplate.build) return;
    // The new cell becomes a child of the holder, the object the callers switch on and off.
    engine::GameObject& copy =
        engine::Instantiate(canvas->_itemCharInHybridUITemplate, &holder->transform());
    // Contents come from the real cell, position from its transform; both are read once, so later
    // changes to the real cell do not reach the copy.
    if (auto* cell = copy.GetComponent<ItemCharacterInHybridUI>()) cell->CopyFrom(*sourceCell);
    copy.transform().SetPosition(source->transform().position());
    if (hand) hand->transform().SetPosition(copy.transform().position());
}

}  // namespace

void TutorialManager::ShowTutorialHybirdSelectAniaml0(bool isShow) {
    // The cell is built and the hand moved before either is shown.
    if (isShow) ShowHybridTapCell(0, _tutorialSelectLine0, _tutorialHybridHand);
    SetActive(_tutorialHybridHand, isShow);
    SetActive(_tutorialSelectLine0, isShow);
}

// Both row steps use the same hand object. Hiding the row 0 step after showing this one would
// switch the hand off again, so hide the old step first.
void TutorialManager::ShowTutorialHybirdSelectAniaml1(bool isShow) {
    if (isShow) ShowHybridTapCell(1, _tutorialSelectLine1, _tutorialHybridHand);
    SetActive(_tutorialHybridHand, isShow);
    SetActive(_tutorialSelectLine1, isShow);
}

void TutorialManager::ShowTutorialBtnHybridClick(bool isShow) {
    SetActive(_tutorialBtnHybridClick, isShow);
}

void TutorialManager::ShowTutorial_BtnTabHybrid(bool isShow) {
    SetActive(_tutorialBtnZooHybrid, isShow);
}

void TutorialManager::ShowTutorial_ZooShopClose(bool isShow) {
    SetActive(_tutorialCloseZoo, isShow);
}

void TutorialManager::ShowTutorialZooShopSelectHybrid(bool isShow) {
    if (isShow && _tutorialAnimalFakeSelectGO) {
        CanvasManager* canvas = CanvasManager::Instance();
        // Looked up on each show, so the shop's hybrid cells have to exist before this is called.
        ItemCharacterUI* first = canvas ? canvas->GetFirstCharHybridInZooShop() : nullptr;
        auto* fake = _tutorialAnimalFakeSelectGO->GetComponent<ItemCharacterUI>();
        // If either cell is not found, the tap cell keeps its earlier action, picture and place,
        // while the hint below is switched on all the same.
        if (first && fake) {
            // Tapping the tap cell then runs the action the real cell had at this moment.
            fake->SetActionClick(first->ActionClick());
            fake->ShowAsStandIn(*first);
            _tutorialAnimalFakeSelectGO->transform().SetPosition(first->transform().position());
        }
    }
    SetActive(_tutorialSelectAnimal, isShow);
}
