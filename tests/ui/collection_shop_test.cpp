/*
 * Opens the shop panel of a level from a prepared save and checks what its cells, buttons and info
 * block show and what a press costs, pays and saves. Tests write ownership, levels and counts
 * first, then call OpenShop, which adds the finished tutorials and the coins, loads level 1 and
 * presses the shop button. From there they press cells and buttons through real pointer input and
 * compare the canvas with PlayerPrefManager and the content records. Rewarded ads pay at once
 * because the fixture runs in test mode, except where a test calls NoAdsFill. Prices and countdown
 * texts are also checked directly through static functions.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/game_manager.h"
#include "combat/player_controller.h"
#include "content/game_content.h"
#include "support/level_world.h"
#include "ui/item_character_ui.h"

namespace {

using engine::testing::LevelWorld;

class CollectionShop : public LevelWorld {
  protected:
    // Starts from the fresh save because OpenShop writes the tutorial flags itself, together with
    // the coins the test asks for.
    CollectionShop() : LevelWorld(StartSave::Fresh) {}
    // Opens the shop of level 1 for a player past the tutorials.
    void OpenShop(int32_t coins) {
        PlayerPastTutorials(coins);
        LoadLevel(1);
        ASSERT_TRUE(Press("BtnOpenShop"));
    }
    // Skips inactive cells, since the pool keeps the ones a shorter tab does not need. The ids
    // come in pool order, so comparing them with ContentIds checks the order of the list too.
    std::vector<int32_t> ShownIds() {
        std::vector<int32_t> ids;
        for (const auto& cell : canvas().listItemChar())
            if (cell->gameObject().activeSelf()) ids.push_back(cell->ID());
        return ids;
    }
    static std::vector<int32_t> ContentIds(bool hybrid) {
        std::vector<int32_t> ids;
        for (const auto& a : content::Content().animals)
            if (a.entry->CharacterInfo.IsHybrid == hybrid) ids.push_back(a.entry->CharacterInfo.ID);
        return ids;
    }
    // Finds the cell that shows the animal now, or null when none does. Cells are reused across
    // tabs, so after a tab change the same pointer may stand for another animal.
    ItemCharacterUI* Cell(int32_t id) {
        for (const auto& cell : canvas().listItemChar())
            if (cell->ID() == id && cell->gameObject().activeSelf()) return cell.get();
        return nullptr;
    }
    // Clicks the centre of exactly this object, where Press would take the topmost control of a
    // name that several cells share. It does not ask whether the object is interactable, so it can
    // also show that a disabled button does nothing. The object must have a RectTransform.
    void PressObject(engine::GameObject& go) {
        auto& rt = static_cast<engine::RectTransform&>(go.transform());
        Click(rt.screenRect().center());
    }
};

TEST_F(CollectionShop, CellsArePooledAcrossTabsAndEachRendersItsOwnPreview) {
    OpenShop(0);
    const std::vector<int32_t> plain = ContentIds(false);
    const std::vector<int32_t> hybrids = ContentIds(true);
    // The plain tab opens first and needs more cells, so the hybrid tab can be served from the
    // same pool. With more hybrids than plain animals new cells would be needed and the comparison
    // below would not hold.
    ASSERT_GT(plain.size(), hybrids.size());
    EXPECT_TRUE(Active(canvas()._zooShopPanel));
    EXPECT_FALSE(Active(canvas()._startPanel));
    EXPECT_EQ(ShownIds(), plain);
    std::vector<ItemCharacterUI*> pool;
    for (const auto& cell : canvas().listItemChar())
        pool.push_back(cell.get());
    ASSERT_EQ(pool.size(), plain.size());

    ASSERT_TRUE(Press("TabHybrid"));
    EXPECT_EQ(ShownIds(), hybrids);
    EXPECT_FALSE(canvas()._btnRandomUnlockAnimal->interactable());
    ASSERT_TRUE(Press("TabAnimal"));
    EXPECT_EQ(ShownIds(), plain);
    std::vector<ItemCharacterUI*> after;
    for (const auto& cell : canvas().listItemChar())
        after.push_back(cell.get());
    EXPECT_EQ(after, pool) << "the same cells are reused, none made or lost";

    // Each cell's camera draws into the cell's own texture, which its raw image shows, and
    // looks at that cell's model only.
    for (ItemCharacterUI* cell : pool) {
        ASSERT_TRUE(cell->RenText());
        EXPECT_GE(cell->RenText()->renderRequests(), 1);
        EXPECT_EQ(cell->_cameraFollow->targetTexture(), cell->RenText());
        EXPECT_EQ(cell->_image->texture().id, cell->RenText()->id());
        ASSERT_NE(cell->object3D(), nullptr);
        EXPECT_TRUE(cell->object3D()->transform().IsChildOf(cell->_object3DParrent->transform()));
    }
    // Two cells sharing one texture would show the same animal.
    EXPECT_NE(pool[0]->RenText()->id(), pool[1]->RenText()->id());
}

// Animal 0 is the fighter by default and 2 is unlocked before the shop opens, which leaves 3 as
// the one not owned. A choice has to reach the save, the fighter of the running level, the name
// text and the backgrounds of both cells, the old one and the new one.
TEST_F(CollectionShop, ChoosingAnOwnedAnimalMakesItTheFighterAndIsSaved) {
    PlayerPrefManager::SetUnlockChar(2, true);
    OpenShop(0);
    ItemCharacterUI* bear = Cell(0);
    ItemCharacterUI* bunny = Cell(2);
    ItemCharacterUI* pig = Cell(3);  // not owned
    ASSERT_TRUE(bear && bunny && pig);
    EXPECT_EQ(canvas().itemZooSelect(), bear);
    EXPECT_TRUE(bear->_imgBGChoise->activeSelf());
    EXPECT_TRUE(pig->_imgLock->activeSelf());

    PressObject(pig->gameObject());
    EXPECT_EQ(PlayerPrefManager::CharSelectID(), 0) << "an animal not owned cannot be chosen";

    PressObject(bunny->gameObject());
    EXPECT_EQ(PlayerPrefManager::CharSelectID(), 2);
    EXPECT_EQ(GameManager::Instance()->PlayerCtrl()->CharacterInfo().ID, 2);
    EXPECT_EQ(canvas()._txtAnimalName->text(), "Bunny");
    EXPECT_TRUE(bunny->_imgBGChoise->activeSelf());
    EXPECT_FALSE(bunny->_imgBG->activeSelf());
    EXPECT_TRUE(bear->_imgBG->activeSelf());
    EXPECT_FALSE(bear->_imgBGChoise->activeSelf());
    EXPECT_EQ(canvas().itemZooSelect(), bunny);

    // Tapping the chosen animal again does nothing (the info block is not even rewritten).
    canvas()._txtAnimalName->SetText("unchanged");
    // The planted text would be overwritten if the second tap went through the selection again.
    PressObject(bunny->gameObject());
    EXPECT_EQ(canvas()._txtAnimalName->text(), "unchanged");

    // The next scene makes the saved choice its fighter.
    LoadLevel(2);
    EXPECT_EQ(GameManager::Instance()->PlayerCtrl()->CharacterInfo().ID, 2);
}

TEST_F(CollectionShop, AHeldCellShrinksAndComesBack) {
    OpenShop(0);
    ItemCharacterUI* bear = Cell(0);
    ASSERT_NE(bear, nullptr);
    const engine::Vector2 at =
        static_cast<engine::RectTransform&>(bear->transform()).screenRect().center();
    // Press and release are sent apart, since Click would let go after one frame. Each is followed
    // by 0.1 s, six frames, in which the scale must reach its end value.
    PointerDown(at);
    StepSeconds(0.1);
    EXPECT_NEAR(bear->_uiTranform->localScale().x, 0.9f, 1e-4f);
    PointerUp(at);
    StepSeconds(0.1);
    EXPECT_NEAR(bear->_uiTranform->localScale().x, 1.0f, 1e-4f);
}

// Level 1 is the base, so level 3 adds two steps: 2 x 5 = 10 attack and 2 x 0.1 = 0.2 idle coins.
// The health text is compared with the fighter in the scene instead of the content record.
TEST_F(CollectionShop, InfoBlockShowsLevelledAttackAndIdleCoins) {
    const ItemCharacterData* bear = nullptr;
    for (const auto& a : content::Content().animals)
        if (a.entry->CharacterInfo.ID == 0) bear = a.entry.get();
    ASSERT_NE(bear, nullptr);
    PlayerPrefManager::SetLevelChar(0, 3);
    OpenShop(0);
    EXPECT_EQ(canvas()._txtATK->text(), std::to_string(bear->CharacterInfo.Damage + 10));
    EXPECT_EQ(canvas()._txtIdleCoin->text(),
              fmt::format("{:.1f}", bear->CharacterInfo.IdleEarnCoin + 0.2f));
    EXPECT_EQ(canvas()._txtHP->text(),
              std::to_string(GameManager::Instance()->PlayerCtrl()->CharacterInfo().HP));
}

// The price is 240 x 1.2^(level - 1), rounded once at the end: level 3 is 345.6, so 346, and level
// 4 is 414.72, so 415. Level 10 tells this apart from rounding at each level, which would drift to
// 1241 instead of 1238.
TEST_F(CollectionShop, LevelUpPriceGrowsByAFifthPerLevel) {
    const std::pair<int32_t, int32_t> prices[] = {{1, 240}, {2, 288},   {3, 346},  {4, 415},
                                                  {5, 498}, {10, 1238}, {20, 7668}};
    for (auto [level, price] : prices)
        EXPECT_EQ(ItemCharacterUI::LevelUpPrice(level), price) << "level " << level;
}

// 239 coins are one short of the first price, so the cell offers the ad; at 240 it offers the coin
// button instead. Paying leaves 0 coins against a next price of 288, which brings the ad button
// back for the second half.
TEST_F(CollectionShop, LevelUpForCoinsOrForAnAd) {
    OpenShop(239);
    ItemCharacterUI* bear = Cell(0);
    ASSERT_NE(bear, nullptr);
    EXPECT_FALSE(bear->_btnLevelUp->gameObject().activeSelf());
    EXPECT_TRUE(bear->_btnAdsLevelUp->gameObject().activeSelf());

    // One more coin shows the coin button on the chosen cell at once.
    PlayerPrefManager::SetPlayerCoin(240);
    EXPECT_TRUE(bear->_btnLevelUp->gameObject().activeSelf());
    EXPECT_FALSE(bear->_btnAdsLevelUp->gameObject().activeSelf());
    PressObject(bear->_btnLevelUp->gameObject());
    EXPECT_EQ(PlayerPrefManager::PlayerCoin(), 0);
    EXPECT_EQ(PlayerPrefManager::GetLevelChar(0), 2);
    EXPECT_EQ(bear->_txtLevel->text(), "Level 2");
    EXPECT_EQ(bear->_txtCoinLevelUp->text(), "288");
    EXPECT_TRUE(bear->_btnAdsLevelUp->gameObject().activeSelf());

    // The ad pays a level; the info block follows the levelled animal's attack.
    PressObject(bear->_btnAdsLevelUp->gameObject());
    EXPECT_EQ(PlayerPrefManager::GetLevelChar(0), 3);
    EXPECT_EQ(bear->_txtCoinLevelUp->text(), "346");
    // Level 3 is two levels above the base, at 5 attack each.
    const int32_t damage = content::Content().Animal(0)->entry->CharacterInfo.Damage;
    EXPECT_EQ(canvas()._txtATK->text(), std::to_string(damage + 10));
}

TEST_F(CollectionShop, EveryShownCellsLevelUpButtonsFollowCoinsSpentOrEarnedInTheShop) {
    PlayerPrefManager::SetUnlockChar(2, true);
    OpenShop(300);
    ItemCharacterUI* bunny = Cell(2);
    ItemCharacterUI* pig = Cell(3);  // neither chosen nor levelled: only a refresh updates it
    ASSERT_TRUE(bunny && pig);
    // Asks for both flags, as a cell offers one way to pay at a time: the coin button shown with
    // the ad button still there would not count.
    auto coinButton = [](ItemCharacterUI* cell) {
        return cell->_btnLevelUp->gameObject().activeSelf() &&
               !cell->_btnAdsLevelUp->gameObject().activeSelf();
    };
    ASSERT_TRUE(coinButton(pig));

    PressObject(bunny->_btnLevelUp->gameObject());  // 300 - 240 leaves 60
    ASSERT_EQ(PlayerPrefManager::PlayerCoin(), 60);
    EXPECT_FALSE(coinButton(pig)) << "240 coins are no longer there";

    ASSERT_TRUE(Press("BtnZooPanelAddCoin"));  // 310: the bunny's 288 can be paid again
    ASSERT_EQ(PlayerPrefManager::PlayerCoin(), 310);
    EXPECT_TRUE(coinButton(bunny));
    EXPECT_TRUE(coinButton(pig));
}

// The price is 1000 x (count + 1): 1000 for the first, 2000 after one purchase, 4000 after three.
// In the last row 1500 coins pass the check for the first price, so the button is enabled, yet
// they do not cover 4000 and the press changes nothing.
TEST_F(CollectionShop, RandomUnlockPriceAndCount) {
    struct Case {
        int32_t count, coins;
        bool enabled, buys;
        int32_t coinsAfter, countAfter;
        std::string priceAfter;
    };
    const Case cases[] = {
        {0, 999, false, false, 999, 0, "1000"},
        {0, 1000, true, true, 0, 1, "2000"},
        // The tab enables the button at the first price; the current one is still checked.
        {3, 1500, true, false, 1500, 3, "4000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << ", coins " << c.coins);
        // Wipes what the previous row bought and counted. It has to come before the count is set
        // and before OpenShop writes the tutorials and coins again.
        store.DeleteAll();
        PlayerPrefManager::SetUnlockRandomCount(c.count);
        OpenShop(c.coins);
        // Going to the other tab and back makes the plain tab decide anew whether the button is
        // enabled.
        ASSERT_TRUE(Press("TabHybrid"));
        ASSERT_TRUE(Press("TabAnimal"));
        EXPECT_EQ(canvas()._btnRandomUnlockAnimal->interactable(), c.enabled);
        // Which animal comes out is random, so the test counts the owned ones before and after
        // instead of naming one.
        int32_t ownedBefore = 0;
        for (int32_t id : ContentIds(false))
            ownedBefore += PlayerPrefManager::GetUnlockChar(id);
        engine::GameObject& button = canvas()._btnRandomUnlockAnimal->gameObject();
        PressObject(button);
        int32_t ownedAfter = 0;
        for (int32_t id : ContentIds(false))
            ownedAfter += PlayerPrefManager::GetUnlockChar(id);
        EXPECT_EQ(PlayerPrefManager::PlayerCoin(), c.coinsAfter);
        EXPECT_EQ(PlayerPrefManager::UnlockRandomCount(), c.countAfter);
        EXPECT_EQ(canvas()._txtBtnUnlockRandomCost->text(), c.priceAfter);
        EXPECT_EQ(ownedAfter - ownedBefore, c.buys ? 1 : 0);
        EXPECT_EQ(Active(canvas()._ZooClaimPanel), c.buys);
        if (c.buys) {
            // The claim panel must hold one model, the one just won.
            EXPECT_EQ(canvas()._3dObjectWinClaimParrent->transform().childCount(), 1);
            EXPECT_EQ(ShownIds(), ContentIds(false)) << "the list ends on the plain tab";
            ASSERT_TRUE(Press("BtnZooPanelClaim"));
            EXPECT_FALSE(Active(canvas()._ZooClaimPanel));
        }
    }
}

// The last sale costs 1000 of the 3000 coins. The 2000 left are exactly the next price, so the
// refusal that follows comes from having no animal left to sell and not from a lack of money.
TEST_F(CollectionShop, WithEveryPlainAnimalOwnedTheRandomUnlockSellsNothing) {
    for (int32_t id : ContentIds(false))
        if (id != 33) PlayerPrefManager::SetUnlockChar(id, true);
    OpenShop(3000);
    ASSERT_TRUE(canvas()._btnRandomUnlockAnimal->interactable());
    PressObject(canvas()._btnRandomUnlockAnimal->gameObject());
    ASSERT_TRUE(PlayerPrefManager::GetUnlockChar(33)) << "the last one is sold";
    ASSERT_TRUE(Press("BtnZooPanelClaim"));
    EXPECT_EQ(PlayerPrefManager::PlayerCoin(), 2000);
    EXPECT_FALSE(canvas()._btnRandomUnlockAnimal->interactable());

    // Pressed anyway (or re-enabled by a tab or the free coins): the coins and count stay.
    for (const char* tab : {"TabHybrid", "TabAnimal"})
        ASSERT_TRUE(Press(tab));
    EXPECT_FALSE(canvas()._btnRandomUnlockAnimal->interactable());
    // Calls the handler directly, past the disabled button, because the handler has to refuse by
    // itself.
    canvas().BtnZooPanelRandomUnlockAnimal();
    EXPECT_EQ(PlayerPrefManager::PlayerCoin(), 2000);
    EXPECT_EQ(PlayerPrefManager::UnlockRandomCount(), 1);
    EXPECT_FALSE(Active(canvas()._ZooClaimPanel));
}

TEST_F(CollectionShop, FreeCoinsWaitAMinuteAcrossReopeningAndClockChanges) {
    engine::DateTime noon;
    ASSERT_TRUE(engine::DateTime::FromParts(2026, 12, 23, 12, 0, 0, &noon));
    // Manual time advances with the frames. Starting 0.4 s past noon keeps the readings inside a
    // second, away from its edges, so a few extra frames do not change the text.
    engine::Clock::UseManualTime(noon.AddSeconds(0.4));
    OpenShop(0);
    EXPECT_TRUE(canvas()._btnAddCoin->interactable()) << "a fresh save waits for nothing";
    ASSERT_TRUE(Press("BtnZooPanelAddCoin"));
    EXPECT_EQ(PlayerPrefManager::PlayerCoin(), 250);
    EXPECT_FALSE(canvas()._btnAddCoin->interactable());
    EXPECT_TRUE(Active(canvas()._btnAddCoinShadow));
    // The texts drop the fraction: a little under 60 s are left a frame or two after the reward,
    // which reads as 59.
    EXPECT_EQ(canvas()._btnAddCoinCoundown->text(), "00:00:59");
    StepSeconds(1.0);
    EXPECT_EQ(canvas()._btnAddCoinCoundown->text(), "00:00:58");

    // Closing stops the countdown; reopening at 12:00:30 picks the wait up from the clock.
    ASSERT_TRUE(Press("BtnZooShop_Close"));
    EXPECT_FALSE(canvas().isAddCoinCountdownRunning());
    engine::Clock::Advance(29);  // the frames moved it on a second already
    ASSERT_TRUE(Press("BtnOpenShop"));
    EXPECT_EQ(canvas()._btnAddCoinCoundown->text(), "00:00:29");
    // Between 29 and 30 s are left on reopening, so 29 s must not be enough and one second more
    // must be.
    StepSeconds(29.0);
    EXPECT_FALSE(canvas()._btnAddCoin->interactable());
    StepSeconds(1.0);
    EXPECT_TRUE(canvas()._btnAddCoin->interactable());
    EXPECT_FALSE(Active(canvas()._btnAddCoinShadow));

    // The device clock set back (an hour, 27.8 hours, ten years) after the reward was taken:
    // a time "in the future" counts as now, so the wait is never more than its minute.
    ASSERT_TRUE(Press("BtnZooShop_Close"));
    for (const double back : {3600.0, 100000.0, 315576000.0}) {
        // The clock goes back to the same moment in each pass, as the frames of the last one moved
        // it on. The saved time then lies 3600 s or more ahead; taken as it stands, even the hour
        // would show more than 01:00:00 instead of 59 seconds.
        engine::Clock::UseManualTime(noon.AddSeconds(0.5));
        PlayerPrefManager::SetTimeUnlockBtnAddCoin(noon.AddSeconds(back));
        ASSERT_TRUE(Press("BtnOpenShop")) << back;
        EXPECT_FALSE(canvas()._btnAddCoin->interactable()) << back;
        EXPECT_EQ(canvas()._btnAddCoinCoundown->text(), "00:00:59") << back;
        ASSERT_TRUE(Press("BtnZooShop_Close"));
    }
    // The clock is global. If an ASSERT above returns early this line is skipped, but the next
    // World's constructor sets system time as well.
    engine::Clock::UseSystemTime();
}

TEST_F(CollectionShop, TheLevelUpPriceStopsAtTheLargestCoinCount) {
    EXPECT_EQ(ItemCharacterUI::LevelUpPrice(1), 240);
    int32_t last = 0;
    // An overflow would show up as a price lower than the one before. The cap begins at level 89:
    // 240 x 1.2^87 is about 1.86 billion and still fits, 240 x 1.2^88 is about 2.23 billion and
    // does not.
    for (int32_t level = 1; level <= 400; ++level) {
        const int32_t price = ItemCharacterUI::LevelUpPrice(level);
        EXPECT_GE(price, last) << level;
        last = price;
    }
    EXPECT_LT(ItemCharacterUI::LevelUpPrice(87), INT32_MAX);
    EXPECT_EQ(ItemCharacterUI::LevelUpPrice(89), INT32_MAX);
    // Here the power is beyond even a double's range, so the limit must apply before the value is
    // turned into an integer.
    EXPECT_EQ(ItemCharacterUI::LevelUpPrice(INT32_MAX), INT32_MAX);
    // The shop shows such an animal's damage, five a level, kept in range.
    PlayerPrefManager::SetLevelChar(0, INT32_MAX);
    OpenShop(0);
    // The attack is capped at 536870911, since five a level at this level would not fit an int32.
    EXPECT_EQ(canvas()._txtATK->text(), std::to_string(INT32_MAX / 4));
}

TEST_F(CollectionShop, CountdownText) {
    // Fractions are dropped, so 59.4 reads 59, and 3725 splits into 3600 + 2 x 60 + 5. Negative
    // values read as zero and large ones stop at 99:59:59. NaN fails every ordered comparison, so
    // a plain range check alone would let it through.
    const std::pair<double, const char*> cases[] = {
        {59.4, "00:00:59"},
        {60, "00:01:00"},
        {3725, "01:02:05"},
        {0, "00:00:00"},
        // Out of any countdown's range: the text still fits its button.
        {-30, "00:00:00"},
        {3.0e9, "99:59:59"},
        {std::nan(""), "00:00:00"}};
    for (auto [seconds, text] : cases)
        EXPECT_EQ(CanvasManager::CountdownText(seconds), text);
}

TEST_F(CollectionShop, FailedAdsShowTheNoticeAndPayNothing) {
    // Set before the shop opens; it also leaves test mode, in which both ads would pay at once.
    NoAdsFill();
    OpenShop(0);
    ASSERT_TRUE(Press("BtnZooPanelAddCoin"));
    EXPECT_EQ(PlayerPrefManager::PlayerCoin(), 0);
    EXPECT_TRUE(canvas()._btnAddCoin->interactable()) << "the wait does not start";
    EXPECT_NE(canvas().transform().Find("NoAdsNotice"), nullptr);
    ItemCharacterUI* bear = Cell(0);
    ASSERT_NE(bear, nullptr);
    // With 0 coins the cell offers the ad, which fails too and leaves the level at 1.
    PressObject(bear->_btnAdsLevelUp->gameObject());
    EXPECT_EQ(PlayerPrefManager::GetLevelChar(0), 1);
    StepSeconds(3.1);
    // Find looks by name, so null means that the notices of both failures are gone, 3.1 s after
    // the second.
    EXPECT_EQ(canvas().transform().Find("NoAdsNotice"), nullptr) << "each notice lives 3 s";
}

}  // namespace
