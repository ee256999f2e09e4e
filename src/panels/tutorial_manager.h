// TutorialManager: the level scene's hint objects and the step counter of each tutorial.
// The steps advance inside the handlers of the fighters and panels the player is using; this
// class only shows and hides hints. A counter whose tutorial is not yet completed starts at 0
// with every scene.
//
// The control tutorial (duel levels): step 0 shows the swipe-up hint when the first enemy is in
// place (the game stands still until the player attacks), step 1 the swipe-down hint when an
// enemy's attack begins (still until the player dodges), step 2 is done and saved.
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
