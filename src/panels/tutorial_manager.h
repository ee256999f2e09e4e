// TutorialManager: the level scene's hint objects and the step counter of each tutorial.
// The steps advance inside the handlers of the fighters and panels the player is using; this
// class only shows and hides hints. A counter whose tutorial is not yet completed starts at 0
// with every scene.
//
// The control tutorial (duel levels): step 0 shows the swipe-up hint when the first enemy is in
// place (the game stands still until the player attacks), step 1 the swipe-down hint when an
// enemy's attack begins (still until the player dodges), step 2 is done and saved.
//
// The hybrid tutorial (once the control tutorial is done): step 0 points at the workshop
// button, 1 at a tap cell over the first animal of row 0, 2 at one over the first of row 1,
// 3 at the combine button, which saves it. The collection shop tutorial (once the hybrid one
// is done): 0 points at the shop button, 1 at the hybrids tab, 2 at a tap cell over the first
// hybrid, 3 at the close button, which saves it. The tap cells run the real cells' actions.
#pragma once

#include <cstdint>

#include "core/singleton.h"
#include "platform/engine.h"

class TutorialManager : public Kovex::Base::Singleton<TutorialManager> {
  public:
    // ---- Scene-supplied ----
    engine::Ref<engine::GameObject> _tutorialControl;
    engine::Ref<engine::GameObject> _tutorialSwipeUp;
    engine::Ref<engine::GameObject> _tutorialSwipeDown;
    engine::Ref<engine::GameObject> _tutorialHybrid;
    engine::Ref<engine::GameObject> _tutorialBtnOpenHybrid;
    engine::Ref<engine::GameObject> _tutorialZooShop;
    engine::Ref<engine::GameObject> _tutorialBtnOpenZoo;
    engine::Ref<engine::GameObject> _tutorialLand;  // may be absent

    // ---- Scene-supplied: hybrid and collection shop tutorials (tutorial_manager_shop.cpp) ----
    engine::Ref<engine::GameObject> _tutorialHybridHand;
    engine::Ref<engine::GameObject> _tutorialSelectLine0;
    engine::Ref<engine::GameObject> _tutorialSelectLine1;
    engine::Ref<engine::GameObject> _tutorialBtnHybridClick;
    engine::Ref<engine::GameObject> _tutorialBtnZooHybrid;
    engine::Ref<engine::GameObject> _tutorialSelectAnimal;
    engine::Ref<engine::GameObject> _tutorialCloseZoo;
    // Carries an ItemCharacterUI: the cell tapped at the shop tutorial's pick step.
    engine::Ref<engine::GameObject> _tutorialAnimalFakeSelectGO;

    // When showing: a fresh tap cell copying the workshop's first cell of row 0 (row 1), over
    // it, with its tap action and the hand on it. The copies are never removed here.
    void ShowTutorialHybirdSelectAniaml0(bool isShow);
    void ShowTutorialHybirdSelectAniaml1(bool isShow);
    void ShowTutorialBtnHybridClick(bool isShow);
    void ShowTutorial_BtnTabHybrid(bool isShow);
    void ShowTutorial_ZooShopClose(bool isShow);
    // When showing: the tap cell takes the tap action (and the picture) of the shop's first
    // hybrid cell and stands over it.
    void ShowTutorialZooShopSelectHybrid(bool isShow);

    void ShowTutorialControl(bool isShow, bool isSwipeUp);
    // Hints of the later tutorials that the level canvas's start-up asks for.
    void ShowTutorialHybrid(bool isShow);
    void SHowTutorialHybridClickOpenHybridPanel(bool isShow);
    void ShowTutorialZooShop(bool isShow);
    void ShowTutorial_BtnOpenZooShop(bool isShow);
    void ShowTutorialLandIdle(bool isShow);

    int32_t TutorialControlStep() const { return _tutorialControlStep; }
    void SetTutorialControlStep(int32_t v) { _tutorialControlStep = v; }
    int32_t TutorialHybridStep() const { return _tutorialHybridStep; }
    void SetTutorialHybridStep(int32_t v) { _tutorialHybridStep = v; }
    int32_t TutorialZooStep() const { return _tutorialZooStep; }
    void SetTutorialZooStep(int32_t v) { _tutorialZooStep = v; }

    // The scene's starting value of each counter (read only while that tutorial runs).
    int32_t _tutorialControlStep = 0;
    int32_t _tutorialHybridStep = 0;
    int32_t _tutorialZooStep = 0;

  protected:
    void Start() override;
    bool WantsUpdate() const override { return false; }
};
