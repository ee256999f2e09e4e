/*
 * Drives the hybrid workshop through presses and taps and checks the rows, picks, animation and
 * claim that result. A test first writes ownership to the saved preferences, then loads a level
 * and opens the panel, since the rows are built from what is owned. Where chosen pairings matter,
 * the recipe table is replaced after opening and before the first tap, because the table hangs on
 * the loaded canvas. Row contents are read back as lists of ids, so one comparison covers
 * filtering, order and missing cells.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "content/game_content.h"
#include "support/level_world.h"
#include "ui/item_character_in_hybrid_ui.h"

namespace {

using engine::testing::LevelWorld;

class HybridWorkshop : public LevelWorld {
  protected:
    HybridWorkshop() : LevelWorld(StartSave::Fresh) {}
    // The ASSERT checks leave only this helper when they fail; the calling test goes on, so its
    // later checks may fail as a consequence.
    void OpenWorkshop(int32_t level = 1) {
        PlayerPastTutorials();
        LoadLevel(level);
        ASSERT_TRUE(Press("BtnOpenHybrid"));
        ASSERT_TRUE(Active(canvas()._hybridPanel));
        Step();  // the rows are laid out
    }
    static void Own(std::initializer_list<int32_t> ids) {
        for (int32_t id : ids)
            PlayerPrefManager::SetUnlockChar(id, true);
    }
    // Filtering deactivates cells and leaves them in the list, so the default counts only active
    // ones. Pass false to see hidden cells as well.
    std::vector<int32_t> RowIds(int line, bool shownOnly = true) {
        std::vector<int32_t> ids;
        for (const auto& cell : canvas().listItemCharInHybrid(line))
            if (!shownOnly || cell->gameObject().activeSelf()) ids.push_back(cell->ID());
        return ids;
    }
    // Finds hidden cells too and returns null when the id is not in that row. The row's list keeps
    // ownership, so fetch the cell again after a reopening, which rebuilds the rows.
    ItemCharacterInHybridUI* Cell(int line, int32_t id) {
        for (const auto& cell : canvas().listItemCharInHybrid(line))
            if (cell->ID() == id) return cell.get();
        return nullptr;
    }
    void Tap(int line, int32_t id) {
        ItemCharacterInHybridUI* cell = Cell(line, id);
        ASSERT_NE(cell, nullptr) << "row " << line << " animal " << id;
        // The tap is a click at the middle of the cell's current screen rectangle, so it depends
        // on the layout step done by OpenWorkshop.
        const engine::Vector2 at =
            static_cast<engine::RectTransform&>(cell->transform()).screenRect().center();
        Click(at);
    }
    // A cell that is not in the row counts as not grey.
    bool Greyed(int line, int32_t id) {
        ItemCharacterInHybridUI* cell = Cell(line, id);
        return cell && cell->_image->color() == cell->_grayColor;
    }
    // Replaces the scene's recipe table.
    void UseRecipes(std::vector<std::array<int32_t, 3>> recipes) {
        // A new table is built, so the one the scene came with is not altered. The order given is
        // kept, which the test for duplicate pairs relies on.
        auto table = std::make_shared<HybridRelationshipData>();
        for (auto [a, b, hybrid] : recipes) {
            const ItemCharacterData* entry = canvas().GetItemCharacterData(hybrid);
            ASSERT_NE(entry, nullptr);
            ItemCharacterDataRef ref;
            // The lookup gives a plain pointer but a recipe holds a reference, so the list is
            // searched for the reference to the same entry.
            for (const auto& e : canvas()._listItemCharData)
                if (e.get() == entry) ref = e;
            table->HybridRelationShips.push_back({a, b, ref});
        }
        canvas()._relationshipData = table;
    }
};

// Restores the collection's owned-from-start flag of one animal.
struct OwnedFromStart {
    // The id must exist in the content: entry is used right after the search without a null check.
    // The flag sits in shared content that outlives a test, which is why the destructor puts the
    // old value back.
    explicit OwnedFromStart(int32_t id) {
        for (const auto& a : content::Content().animals)
            if (a.entry->CharacterInfo.ID == id) entry = a.entry;
        was = entry->IsUnlock;
        entry->IsUnlock = true;
    }
    ~OwnedFromStart() { entry->IsUnlock = was; }
    ItemCharacterDataRef entry;
    bool was = false;
};

TEST_F(HybridWorkshop, RowsHoldTheOwnedPlainAnimalsAndRecordThoseOwnedFromTheStart) {
    OwnedFromStart pig(3);
    // Both counters are read before Own and the level load, and compared as differences, so
    // whatever the fixture has counted already does not matter.
    const int32_t newUnlocks = PlayerPrefManager::GetMissitionProccess(2);
    const int32_t unlockCount = PlayerPrefManager::AnimalUnlockCount();
    Own({2, 4, 15});  // 4 is a hybrid: never a parent
    PlayerPastTutorials();
    LoadLevel(1);
    EXPECT_TRUE(PlayerPrefManager::GetUnlockChar(0)) << "the bear is owned from the start";
    EXPECT_TRUE(PlayerPrefManager::GetUnlockChar(3));
    EXPECT_EQ(PlayerPrefManager::GetMissitionProccess(2), newUnlocks + 4);
    EXPECT_EQ(PlayerPrefManager::AnimalUnlockCount(), unlockCount + 4);
    ASSERT_TRUE(Press("BtnOpenHybrid"));
    EXPECT_EQ(RowIds(0), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(RowIds(1), (std::vector<int32_t>{3, 15}));

    // A second load meets the same animals already recorded, so recording them must not count them
    // again.
    LoadLevel(1);
    EXPECT_EQ(PlayerPrefManager::GetMissitionProccess(2), newUnlocks + 4) << "nothing new";
}

TEST_F(HybridWorkshop, PickingFiltersTheOtherRowByTheRecipes) {
    Own({1, 2, 3, 14, 15, 17});
    OpenWorkshop();
    // Each recipe joins an even id from row 0 with an odd one from row 1. Animal 3 is in none of
    // them, so it must vanish as soon as anything in row 0 is picked.
    UseRecipes({{0, 15, 5}, {2, 15, 6}, {14, 17, 7}, {0, 1, 4}});
    ASSERT_EQ(RowIds(0), (std::vector<int32_t>{0, 2, 14}));
    ASSERT_EQ(RowIds(1), (std::vector<int32_t>{1, 3, 15, 17}));

    Tap(1, 15);
    EXPECT_EQ(RowIds(0), (std::vector<int32_t>{0, 2})) << "only 15's partners stay";
    EXPECT_EQ(RowIds(1), (std::vector<int32_t>{1, 3, 15, 17})) << "its own row is not filtered";
    // Other animals in the picked row turn grey but stay visible, so the pick can still be moved
    // to one of them.
    EXPECT_TRUE(Greyed(1, 1));
    EXPECT_FALSE(Greyed(1, 15));
    // One pick is not enough; the button opens up only when both rows have one.
    EXPECT_FALSE(canvas()._btnHyber->interactable());

    Tap(0, 0);
    EXPECT_EQ(RowIds(1), (std::vector<int32_t>{1, 15}));
    EXPECT_TRUE(canvas()._btnHyber->interactable());
    EXPECT_TRUE(Cell(0, 0)->_imgCheck->activeSelf());
    ASSERT_NE(canvas().model3D(0), nullptr);
    EXPECT_TRUE(canvas().model3D(0)->transform().IsChildOf(*canvas()._posModel3D_0));

    // Another animal of the same row moves the pick; the same one again clears it.
    Tap(0, 2);
    EXPECT_FALSE(Cell(0, 0)->_imgCheck->activeSelf());
    EXPECT_EQ(canvas().curItemCharInHybridSelect(0)->ID(), 2);
    // Animal 2 has the single recipe with 15, so 1, which matched the earlier pick 0, is hidden
    // now.
    EXPECT_EQ(RowIds(1), (std::vector<int32_t>{15}));
    Tap(0, 2);
    EXPECT_EQ(canvas().curItemCharInHybridSelect(0), nullptr);
    EXPECT_FALSE(Greyed(0, 0));
    EXPECT_FALSE(Greyed(0, 14));
    EXPECT_EQ(RowIds(1), (std::vector<int32_t>{1, 3, 15, 17}));
    EXPECT_FALSE(canvas()._btnHyber->interactable());
    // The preview model is checked two frames after the pick is cleared, not in the same frame.
    Step(2);
    EXPECT_EQ(canvas().model3D(0), nullptr);

    // Row 1's pick cleared the same way shows all of row 0 again.
    Tap(1, 15);
    EXPECT_EQ(canvas().curItemCharInHybridSelect(1), nullptr);
    EXPECT_EQ(RowIds(0), (std::vector<int32_t>{0, 2, 14}));

    // A reopening clears the picks.
    Tap(1, 17);
    ASSERT_TRUE(Press("BtnHybrid_Close"));
    ASSERT_TRUE(Press("BtnOpenHybrid"));
    EXPECT_EQ(canvas().curItemCharInHybridSelect(1), nullptr);
    // With 17 still picked, row 0 would show only 14; three cells prove that the filter went with
    // the pick.
    EXPECT_EQ(RowIds(0).size(), 3u);
}

TEST_F(HybridWorkshop, TheFirstMatchingRecipeMakesTheHybrid) {
    Own({15});
    OpenWorkshop();
    // Both recipes take the same pair and differ only in the result, so owning 6 but not 7 shows
    // that the search stops at the first match.
    UseRecipes({{0, 15, 6}, {0, 15, 7}});
    Tap(0, 0);
    Tap(1, 15);
    ASSERT_TRUE(Press("BtnHybrid"));
    EXPECT_TRUE(PlayerPrefManager::GetUnlockChar(6));
    EXPECT_FALSE(PlayerPrefManager::GetUnlockChar(7));
}

TEST_F(HybridWorkshop, TheHybridAnimationAndTheClaimPanelKeepTheirTimes) {
    Own({1});
    OpenWorkshop();
    Tap(0, 0);
    Tap(1, 1);
    // This test uses the scene's own recipes, where 0 and 1 give 4. Animal 4 must be locked here,
    // or the check after the press would prove nothing.
    ASSERT_FALSE(PlayerPrefManager::GetUnlockChar(4));
    ASSERT_TRUE(Press("BtnHybrid"));
    const double pressed = engine::Time::time();
    EXPECT_TRUE(PlayerPrefManager::GetUnlockChar(4)) << "owned from the press";
    EXPECT_TRUE(canvas().isHybirding());
    EXPECT_FALSE(canvas()._btnCloseHybridPanel->interactable());
    EXPECT_FALSE(canvas()._btnHyber->interactable());
    EXPECT_TRUE(Active(canvas()._hybirdLight));
    EXPECT_TRUE(Active(canvas()._effectHybridL));
    EXPECT_TRUE(canvas()._hybridEffect->isPlaying());

    // Taps are ignored while the hybrid is made.
    Tap(0, 0);
    // Outside the animation a second tap on the picked animal clears it, so a pick that survives
    // shows the tap was ignored.
    EXPECT_NE(canvas().curItemCharInHybridSelect(0), nullptr);

    // Times are counted from the press and only the remainder is stepped, so rounding to whole
    // frames does not add up. After until(1.4), until(1.55) steps about 0.15 s.
    auto until = [&](double seconds) { StepSeconds(pressed + seconds - engine::Time::time()); };
    until(1.4);
    EXPECT_TRUE(canvas()._posModel3D_0->gameObject().activeSelf());
    EXPECT_GT(canvas()._posModel3D_0->localPosition().x, 0.0f);
    until(1.55);
    EXPECT_FALSE(canvas()._posModel3D_0->gameObject().activeSelf()) << "stage two began";
    ASSERT_NE(canvas().hybrid3DCurrent(), nullptr);
    EXPECT_TRUE(canvas().hybrid3DCurrent()->transform().IsChildOf(*canvas()._posCompleteHybrid));
    until(2.0);
    const float turned = canvas()._pointHybrid3D->localEulerAngles().y;
    // The remainder folds the angle into -180 to 180, so a turntable at 355 degrees counts as 5
    // degrees from rest, not as a large turn.
    EXPECT_GT(std::abs(std::remainder(turned, 360.0f)), 10.0f) << "the turntable spins again";
    until(3.1);
    EXPECT_NEAR(canvas()._posCompleteHybrid->localScale().x, 2.0f, 1e-3f);
    EXPECT_FALSE(canvas()._hybridEffect->isPlaying());
    until(4.9);
    EXPECT_FALSE(Active(canvas()._claimPanel));
    until(5.1);
    EXPECT_TRUE(Active(canvas()._claimPanel)) << "5 s after the press";
    ASSERT_TRUE(canvas()._txtHybridClaimName);
    EXPECT_FALSE(canvas()._txtHybridClaimName->text().empty()) << "the claim names the hybrid";

    ASSERT_TRUE(Press("BtnHybirdClaim"));
    EXPECT_FALSE(Active(canvas()._hybridPanel));
    EXPECT_FALSE(Active(canvas()._claimPanel));
    EXPECT_FALSE(canvas().isHybirding());
    EXPECT_TRUE(canvas()._btnCloseHybridPanel->interactable());
    EXPECT_TRUE(Active(canvas()._startPanel)) << "the workshop lay over the start panel";
}

TEST_F(HybridWorkshop, TheClaimAsksForAnInterstitialFromLevelTwo) {
    for (int32_t level : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        // Each pass starts from an emptied store, so the hybrid made at level 1 is not already
        // owned at level 2.
        store.DeleteAll();
        SetTestGame(false);
        Own({1});
        OpenWorkshop(level);
        StepSeconds(1);  // the interstitial loads
        // Nothing may be on screen beforehand, so an ad seen after the claim must come from the
        // claim.
        ASSERT_EQ(engine::Services::Get().localAds()->showing(), nullptr);
        Tap(0, 0);
        Tap(1, 1);
        ASSERT_TRUE(Press("BtnHybrid"));
        StepSeconds(5.2);
        ASSERT_TRUE(Press("BtnHybirdClaim"));
        Step(3);
        EXPECT_EQ(engine::Services::Get().localAds()->showing() != nullptr, level >= 2);
        // Closed before the next pass, which begins by requiring that no ad is showing.
        engine::Services::Get().localAds()->Close();
        StepSeconds(0.5);
    }
}

TEST_F(HybridWorkshop, OwnedHybridsAreNeverShownAndAnimal24IsTurned) {
    Own({4, 5, 24, 25});
    OpenWorkshop();
    // Hidden cells are included, so a hybrid that was given a cell and merely deactivated would
    // fail too.
    for (int line : {0, 1})
        for (int32_t id : RowIds(line, false))
            EXPECT_FALSE(content::Content().Animal(id)->entry->CharacterInfo.IsHybrid) << id;
    ItemCharacterInHybridUI* croc = Cell(0, 24);
    ASSERT_NE(croc, nullptr);
    EXPECT_NEAR(croc->object3D()->transform().localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(Cell(1, 25)->object3D()->transform().localEulerAngles().y, 0.0f, 1e-3f);
    // The previews stand below the level, 500 apart, each under the cell's own camera.
    EXPECT_EQ(croc->_object3DParrent->transform().position(), engine::Vector3(12000, -1000, 0));
    EXPECT_EQ(croc->_cameraFollow->targetTexture(), croc->RenText());
    EXPECT_GE(croc->RenText()->renderRequests(), 1);
}

TEST_F(HybridWorkshop, RowsAreRebuiltWithoutLeavingPreviewsBehind) {
    Own({1, 2, 3});
    OpenWorkshop();
    const int previews = canvas()._parrentAllAnimalInHybrid->childCount();
    // One preview for each of animals 0, 1, 2 and 3. If every reopening left its set behind, three
    // rounds would end with 16.
    EXPECT_EQ(previews, 4);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Press("BtnHybrid_Close"));
        ASSERT_TRUE(Press("BtnOpenHybrid"));
    }
    Step(2);
    EXPECT_EQ(canvas()._parrentAllAnimalInHybrid->childCount(), previews);
}

}  // namespace
