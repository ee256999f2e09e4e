/*
 * Switches the tutorials' hint objects on and off, passing over those the scene left empty, and
 * resets the step of each unfinished tutorial at scene start.
 */
#include "panels/tutorial_manager.h"

#include "core/player_pref_manager.h"

namespace {
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}
}  // namespace

void TutorialManager::Start() {
    // A completed tutorial is skipped, so its counter keeps the value it already had.
    if (!PlayerPrefManager::TutorialControlCompleted()) _tutorialControlStep = 0;
    if (!PlayerPrefManager::TutorialHybridCompleted()) _tutorialHybridStep = 0;
    if (!PlayerPrefManager::TutorialZooCompleted()) _tutorialZooStep = 0;
}

void TutorialManager::ShowTutorialControl(bool isShow, bool isSwipeUp) {
    SetActive(_tutorialControl, isShow);
    SetActive(_tutorialSwipeUp, isSwipeUp);
    // The two swipe hints are set as opposites even when hiding: (false, true) still turns
    // swipe-up on and swipe-down off under the hidden parent flag.
    SetActive(_tutorialSwipeDown, !isSwipeUp);
}

void TutorialManager::ShowTutorialHybrid(bool isShow) {
    SetActive(_tutorialHybrid, isShow);
}

void TutorialManager::SHowTutorialHybridClickOpenHybridPanel(bool isShow) {
    SetActive(_tutorialBtnOpenHybrid, isShow);
}

void TutorialManager::ShowTutorialZooShop(bool isShow) {
    SetActive(_tutorialZooShop, isShow);
}

void TutorialManager::ShowTutorial_BtnOpenZooShop(bool isShow) {
    SetActive(_tutorialBtnOpenZoo, isShow);
}

void TutorialManager::ShowTutorialLandIdle(bool isShow) {
    SetActive(_tutorialLand, isShow);
}
