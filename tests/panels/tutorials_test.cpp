/*
 * Walks through the hybrid workshop tutorial, the collection shop tutorial and the zoo hint,
 * pressing what a player would press and checking the step number and visible hint after each
 * action. The hybrid tutorial must be completed before the shop tutorial begins, either on
 * claiming the new animal or at the next scene start. While a tutorial runs, cell taps are
 * redirected or ignored depending on its step. Completion is kept in the save, but the current
 * step is not, so a reload begins again at step 0.
 */
#include <gtest/gtest.h>

#include "combat/game_manager.h"
#include "combat/player_controller.h"
#include "panels/tutorial_manager.h"
#include "support/level_world.h"
#include "ui/item_character_in_hybrid_ui.h"
#include "ui/item_character_ui.h"

namespace {

using engine::testing::LevelWorld;

class Tutorials : public LevelWorld {
  protected:
    Tutorials() : LevelWorld(StartSave::Fresh) {}
    // Fetched on each call rather than kept, so that tests which load another level go on with the
    // current manager.
    TutorialManager& tutorial() { return *TutorialManager::Instance(); }
    // Searches one row for an animal and gives null when the row lacks it. The tests use the
    // result unchecked, so the id must be present in that row.
    ItemCharacterInHybridUI* HybridCell(int line, int32_t id) {
        for (const auto& cell : canvas().listItemCharInHybrid(line))
            if (cell->ID() == id) return cell.get();
        return nullptr;
    }
    // Finds only cells that are currently shown. The hybrids 4 and 5 are therefore looked up after
    // the TabHybrid press, and animal 2 before it.
    ItemCharacterUI* ShopCell(int32_t id) {
        for (const auto& cell : canvas().listItemChar())
            if (cell->ID() == id && cell->gameObject().activeSelf()) return cell.get();
        return nullptr;
    }
    // The cast is unchecked, so the component must sit on a UI object, whose transform is a
    // RectTransform.
    static engine::Vector2 Centre(const engine::Component& c) {
        return static_cast<const engine::RectTransform&>(c.transform()).screenRect().center();
    }
    // Level 1 after the first win: the control tutorial done, the fox won.
    void AfterFirstWin() {
        PlayerPastControlTutorial();
        PlayerPrefManager::SetUnlockChar(1, true);
        PlayerPrefManager::SetUnlockChar(2, true);
        LoadLevel(1);
    }
};

TEST_F(Tutorials, BeforeTheControlTutorialNeitherShowsAndCellsBehaveNormally) {
    PlayerPrefManager::SetUnlockChar(1, true);
    PlayerPrefManager::SetUnlockChar(2, true);
    LoadLevel(1);
    EXPECT_FALSE(Active(tutorial()._tutorialHybrid));
    EXPECT_FALSE(Active(tutorial()._tutorialZooShop));
    EXPECT_FALSE(Active(canvas()._btnStartHybrid)) << "the doors open after the control tutorial";
    // The panel is opened from code because its button is hidden at this point. A cell then
    // selects its own animal, 2, unlike during the tutorial, where the same tap selects 0.
    canvas().ShowHybridPanel(true);
    Step();
    HybridCell(0, 2)->CharacterItem_Click();
    EXPECT_EQ(canvas().curItemCharInHybridSelect(0)->ID(), 2);
}

TEST_F(Tutorials, TheHybridTutorialThenTheCollectionShopTutorial) {
    AfterFirstWin();
    ASSERT_TRUE(Active(tutorial()._tutorialHybrid));
    EXPECT_TRUE(Active(tutorial()._tutorialBtnOpenHybrid));
    EXPECT_FALSE(Active(tutorial()._tutorialZooShop));

    // The shade takes every tap but the hint's: the level cannot start meanwhile.
    Press("StartPanel");
    StepSeconds(1);
    EXPECT_TRUE(Active(canvas()._startPanel));
    EXPECT_FALSE(GameManager::Instance()->PlayerCtrl()->IsPlay());

    // Step 0 -> 1: the workshop button; the first row's hint follows 0.1 s later.
    ASSERT_TRUE(Press("BtnOpenHybrid"));
    EXPECT_TRUE(Active(canvas()._hybridPanel));
    EXPECT_EQ(tutorial().TutorialHybridStep(), 1);
    EXPECT_FALSE(Active(tutorial()._tutorialBtnOpenHybrid));
    EXPECT_FALSE(Active(tutorial()._tutorialSelectLine0));
    // Just past the 0.1 s delay. The check before it shows that the hint had not appeared at once.
    StepSeconds(0.12);
    ASSERT_TRUE(Active(tutorial()._tutorialSelectLine0));
    EXPECT_TRUE(Active(tutorial()._tutorialHybridHand));
    // The tap cell copies the first cell of row 0 and lies over it.
    auto* copy = tutorial()._tutorialSelectLine0->GetComponentInChildren<ItemCharacterInHybridUI>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ID(), 0);
    // The positions are compared after a further frame, with half a unit of tolerance for rounding
    // in the layout.
    Step();
    const engine::Vector2 real = Centre(*HybridCell(0, 0));
    EXPECT_NEAR(Centre(*copy).x, real.x, 0.5f);
    EXPECT_NEAR(Centre(*copy).y, real.y, 0.5f);

    // Step 1 -> 2: a tap on any workshop cell picks the first cell of row 0.
    HybridCell(0, 2)->CharacterItem_Click();
    EXPECT_EQ(canvas().curItemCharInHybridSelect(0)->ID(), 0);
    EXPECT_EQ(tutorial().TutorialHybridStep(), 2);
    EXPECT_FALSE(Active(tutorial()._tutorialSelectLine0));
    EXPECT_TRUE(Active(tutorial()._tutorialSelectLine1));

    // Step 2 -> 3: the tap cell over row 1's first animal.
    Step();
    ASSERT_TRUE(Press("CharacterItem1"));
    EXPECT_EQ(canvas().curItemCharInHybridSelect(1)->ID(), 1);
    EXPECT_EQ(tutorial().TutorialHybridStep(), 3);
    EXPECT_TRUE(Active(tutorial()._tutorialBtnHybridClick));
    // At step 3 a cell tap does nothing.
    HybridCell(0, 2)->CharacterItem_Click();
    EXPECT_EQ(canvas().curItemCharInHybridSelect(0)->ID(), 0);

    // Step 3 -> done: the hybrid button.
    ASSERT_TRUE(Press("BtnHybrid"));
    EXPECT_TRUE(PlayerPrefManager::TutorialHybridCompleted());
    EXPECT_FALSE(Active(tutorial()._tutorialHybrid));
    // Animals 0 and 1, picked in the two rows, unlock hybrid 4. The shop tutorial below then
    // points at that same id.
    EXPECT_TRUE(PlayerPrefManager::GetUnlockChar(4));
    StepSeconds(5.1);
    ASSERT_TRUE(Press("BtnHybirdClaim"));

    // The claim starts the collection shop tutorial.
    ASSERT_TRUE(Active(tutorial()._tutorialZooShop));
    EXPECT_TRUE(Active(tutorial()._tutorialBtnOpenZoo));
    ASSERT_TRUE(Press("BtnOpenShop"));
    EXPECT_TRUE(Active(canvas()._zooShopPanel));
    EXPECT_EQ(tutorial().TutorialZooStep(), 1);
    EXPECT_TRUE(Active(tutorial()._tutorialBtnZooHybrid));
    // Selection stays at 0 because this step accepts only the hybrid tab.
    ShopCell(2)->CharacterItem_Click();
    EXPECT_EQ(PlayerPrefManager::CharSelectID(), 0) << "at step 1 a cell tap does nothing";

    ASSERT_TRUE(Press("TabHybrid"));
    EXPECT_EQ(tutorial().TutorialZooStep(), 2);
    ASSERT_TRUE(Active(tutorial()._tutorialSelectAnimal));
    Step();
    auto* fake = tutorial()._tutorialAnimalFakeSelectGO->GetComponent<ItemCharacterUI>();
    EXPECT_EQ(fake->gameObject().name(), "CharacterItem4");
    EXPECT_NEAR(Centre(*fake).x, Centre(*ShopCell(4)).x, 0.5f);
    ASSERT_TRUE(Press("CharacterItem4"));
    // The choice has to reach both the save and the live player, so the two are checked
    // separately.
    EXPECT_EQ(PlayerPrefManager::CharSelectID(), 4);
    EXPECT_EQ(GameManager::Instance()->PlayerCtrl()->CharacterInfo().ID, 4);
    EXPECT_EQ(tutorial().TutorialZooStep(), 3);
    EXPECT_TRUE(Active(tutorial()._tutorialCloseZoo));

    ASSERT_TRUE(Press("BtnZooShop_Close"));
    EXPECT_EQ(tutorial().TutorialZooStep(), 4);
    EXPECT_TRUE(PlayerPrefManager::TutorialZooCompleted());
    EXPECT_FALSE(Active(tutorial()._tutorialZooShop));
    EXPECT_FALSE(Active(canvas()._zooShopPanel));

    // Saved: the next scene shows neither, and the level starts.
    LoadLevel(2);
    EXPECT_FALSE(Active(tutorial()._tutorialHybrid));
    EXPECT_FALSE(Active(tutorial()._tutorialZooShop));
    ASSERT_TRUE(Press("StartPanel"));
    EXPECT_FALSE(Active(canvas()._startPanel));
}

TEST_F(Tutorials, AtTheShopsPickStepAnyCellChoosesTheFirstHybrid) {
    PlayerPastControlTutorial();
    // With the hybrid tutorial saved as done and hybrids already owned, no claim is needed:
    // loading the scene is enough to begin the shop tutorial.
    PlayerPrefManager::SetTutorialHybridCompleted(true);
    PlayerPrefManager::SetUnlockChar(4, true);
    PlayerPrefManager::SetUnlockChar(5, true);
    LoadLevel(2);
    ASSERT_TRUE(Active(tutorial()._tutorialBtnOpenZoo)) << "a scene start begins it too";
    ASSERT_TRUE(Press("BtnOpenShop"));
    ASSERT_TRUE(Press("TabHybrid"));
    ShopCell(5)->CharacterItem_Click();
    // The tapped cell 5 gets the highlight, but the saved choice is 4, the first hybrid.
    EXPECT_EQ(PlayerPrefManager::CharSelectID(), 4);
    EXPECT_TRUE(ShopCell(5)->_imgBGChoise->activeSelf()) << "the tapped cell looks chosen";
    EXPECT_EQ(tutorial().TutorialZooStep(), 3);
}

TEST_F(Tutorials, AnInterruptedTutorialStartsAgainWithTheNextScene) {
    AfterFirstWin();
    // This moves the tutorial to step 1. The reload below happens before completion is saved, so
    // the step falls back to 0 and the first hint returns.
    ASSERT_TRUE(Press("BtnOpenHybrid"));
    StepSeconds(0.2);
    LoadLevel(1);
    EXPECT_EQ(tutorial().TutorialHybridStep(), 0);
    EXPECT_TRUE(Active(tutorial()._tutorialBtnOpenHybrid));
}

TEST_F(Tutorials, TheZooHintPointsAtTheZooButtonUntilTheZooIsVisited) {
    PlayerPastTutorials();
    LoadLevel(3);
    ASSERT_TRUE(Active(tutorial()._tutorialLand));
    // Hiding the hint by hand affects only this scene. The saved flag set afterwards is what keeps
    // it away on the next load.
    tutorial().ShowTutorialLandIdle(false);
    EXPECT_FALSE(Active(tutorial()._tutorialLand));
    PlayerPrefManager::SetIsTutLandCompleted(true);
    LoadLevel(3);
    EXPECT_FALSE(Active(tutorial()._tutorialLand));
    // A scene without the hint ignores it.
    tutorial()._tutorialLand = nullptr;
    // Nothing is asserted after this call: the test passes if it returns normally with the hint
    // object null.
    tutorial().ShowTutorialLandIdle(true);
}

}  // namespace
