/*
 * Loads levels and checks the offer that stands before a bonus level: play it for an ad, or skip
 * it with a button that shows after a delay. The tests prepare the save, load a level, then press
 * buttons by name and step the clock. Results are read from the save, the canvas and the scene
 * that is loaded afterwards.
 */
#include <gtest/gtest.h>

#include "combat/game_manager.h"
#include "combat/player_controller.h"
#include "content/game_content.h"
#include "panels/bonus_level_panel_controller.h"
#include "panels/tutorial_manager.h"
#include "support/level_world.h"

namespace {

using engine::testing::LevelWorld;

class BonusLevel : public LevelWorld {
  protected:
    BonusLevel() : LevelWorld(StartSave::Fresh) {}
    static int32_t FirstBonusScene() {
        const auto& scenes = content::Content().panels.bonusLevelScenes;
        // The -1 for an empty list fails the first ASSERT in LoadBonusLevel, before any load is
        // tried.
        return scenes.empty() ? -1 : scenes.front();
    }
    BonusLevelPanelController* Offer() {
        // Looked up from the current canvas on every call, because a load changes the scene; null
        // means the level has no offer.
        engine::Transform* t = canvas().transform().Find("BonusLevelPanel");
        return t ? t->gameObject().GetComponent<BonusLevelPanelController>() : nullptr;
    }
    void LoadBonusLevel() {
        ASSERT_GE(FirstBonusScene(), 6);
        PlayerPastTutorials();
        PlayerPrefManager::SetIsTutLandCompleted(true);
        LoadLevel(FirstBonusScene());
        ASSERT_NE(Offer(), nullptr);
    }
};

TEST_F(BonusLevel, OnlyTheScenesContentMarksCarryTheOffer) {
    PlayerPastTutorials();
    for (int32_t scene = 0; scene < 36; ++scene) {
        LoadLevel(scene);
        // Compared both ways, so an offer on an unmarked scene fails just as a missing one does.
        EXPECT_EQ(Offer() != nullptr, content::Content().panels.IsBonusLevelScene(scene))
            << "scene " << scene;
    }
}

TEST_F(BonusLevel, TheSkipButtonWaitsItsTimeInGameTime) {
    LoadBonusLevel();
    const float wait = Offer()->_timeShowBtnNothank;
    // The steps below hang on this delay: wait - 0.2 has to stay above zero, and 0.3 more ends at
    // wait + 0.1, just past it. The wait + 1 stepped at time scale 0 must add nothing.
    ASSERT_GT(wait, 0.5f);
    EXPECT_TRUE(Offer()->gameObject().activeSelf());
    EXPECT_FALSE(Active(Offer()->_txtNoThanks));
    engine::Time::SetTimeScale(0);
    StepSeconds(wait + 1);
    EXPECT_FALSE(Active(Offer()->_txtNoThanks)) << "the game stands still";
    engine::Time::SetTimeScale(1);
    StepSeconds(wait - 0.2);
    EXPECT_FALSE(Active(Offer()->_txtNoThanks));
    StepSeconds(0.3);
    EXPECT_TRUE(Active(Offer()->_txtNoThanks));
}

TEST_F(BonusLevel, PlayingForAnAdStartsTheLevel) {
    LoadBonusLevel();
    // Read after the load, so the extra attempt can only come from pressing the button.
    const int32_t attempts = PlayerPrefManager::GetCountPlayLevel(FirstBonusScene());
    ASSERT_TRUE(Press("BtnAdsPlay"));  // before the skip button shows: the same
    EXPECT_FALSE(Offer()->gameObject().activeSelf());
    EXPECT_FALSE(Active(canvas()._startPanel));
    EXPECT_EQ(PlayerPrefManager::GetCountPlayLevel(FirstBonusScene()), attempts + 1);
    StepSeconds(3);
    EXPECT_TRUE(GameManager::Instance()->PlayerCtrl()->IsPlay());
}

TEST_F(BonusLevel, WithoutAnAdTheOfferStays) {
    NoAdsFill();
    LoadBonusLevel();
    ASSERT_TRUE(Press("BtnAdsPlay"));
    // A press that gets no ad only adds the notice; offer and start panel both stay, so the player
    // can still choose.
    EXPECT_TRUE(Offer()->gameObject().activeSelf());
    EXPECT_TRUE(Active(canvas()._startPanel));
    EXPECT_NE(canvas().transform().Find("NoAdsNotice"), nullptr);
}

TEST_F(BonusLevel, SkippingLoadsTheNextLevelWithoutReward) {
    LoadBonusLevel();
    StepSeconds(Offer()->_timeShowBtnNothank + 0.1);
    PlayerPrefManager::SetLevelID(35);  // the last scene's level: the next is scene 0
    const int32_t coins = PlayerPrefManager::PlayerCoin();
    ASSERT_TRUE(Press("BtnNoThank"));
    // The saved id runs on to 36 and only the choice of scene wraps round: scene 0 has build index
    // 2.
    EXPECT_EQ(PlayerPrefManager::LevelID(), 36);
    Step(3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 2);
    EXPECT_EQ(PlayerPrefManager::PlayerCoin(), coins);
}

// A collection tutorial due on a bonus level: the offer comes first and its buttons take the
// player's taps (a tutorial shade over it took them all, and the offer waited for an answer the
// player could not give); the tutorial shows on the next start panel.
TEST_F(BonusLevel, ATutorialDueOnABonusLevelWaitsForTheNextStartPanel) {
    PlayerPastTutorials();
    PlayerPrefManager::SetIsTutLandCompleted(true);
    // Set before the load, so that the tutorial is already due when the level with the offer
    // opens.
    PlayerPrefManager::SetTutorialZooCompleted(false);
    LoadLevel(FirstBonusScene());
    ASSERT_NE(Offer(), nullptr);
    TutorialManager* tutorial = TutorialManager::Instance();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_FALSE(Active(tutorial->_tutorialZooShop));
    StepSeconds(Offer()->_timeShowBtnNothank + 0.1);
    ASSERT_TRUE(Press("BtnNoThank"));
    EXPECT_EQ(PlayerPrefManager::LevelID(), FirstBonusScene() + 1);
    // The next level is one further on and build indexes run 2 ahead, hence + 3.
    ASSERT_TRUE(StepUntil([&] { return scene() == FirstBonusScene() + 3; }, 3));
    Step(2);
    // The manager is asked for again because another level has been loaded since the pointer above
    // was taken.
    EXPECT_TRUE(Active(TutorialManager::Instance()->_tutorialZooShop)) << "due, now shown";
}

}  // namespace
