// The zoo scene as a player meets it: the plots' unlock rule and buttons, level-ups and their
// countdowns across visits and clock changes, the panel, taps, the animals' distribution, the
// first-land tutorial, the camera's flights, the interstitial and the way back.
#include "content/zoo_content.h"
#include "platform/render/render.h"
#include "support/level_world.h"
#include "zoo/chest_idle_panel_controller.h"
#include "zoo/land_manager.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class ZooSceneTest : public engine::testing::LevelWorld {
  protected:
    void SetUp() override {
        LevelWorld::SetUp();
        // The zoo's countdowns read the local clock, and stored times keep whole seconds: a
        // clock that starts on a whole second and moves with the frames keeps them in step with
        // the test's game time, whatever the wall clock's fraction or the machine's speed.
        engine::Clock::UseManualTime(engine::Clock::Now().WholeSeconds());
        // The saved level is where the zoo's close button leads back to.
        PlayerPrefManager::SetLevelID(7);
    }
    // The zoo is scene 1. The three frames let its objects start and lay out their controls before
    // a test looks at them.
    void LoadZoo() {
        runtime().LoadSceneNow(1);
        Step(3);
    }
    // A visit after the first-land tutorial.
    void LoadZooPastTutorial() {
        // Has to be stored before the load. Otherwise the visit opens with the tutorial, which
        // locks the camera and hides the chest button.
        PlayerPrefManager::SetIsTutLandCompleted(true);
        LoadZoo();
    }
    // Looked up at each call because a scene load replaces the manager with its plots and camera.
    // A reference taken before a load must not be used after it.
    LandManager& lm() { return *LandManager::Instance(); }
    LandController& land(int i) { return *lm()._listLandCtrl[i]; }
    LandCameraController& cam() { return *lm()._cameraCtrl; }
    // Writes plots 0, 1, 2 and so on in order. Plots beyond the list keep the level they had in
    // the store.
    static void Levels(std::initializer_list<int32_t> levels) {
        int32_t id = 0;
        for (int32_t level : levels)
            PlayerPrefManager::SetLandLevel(id++, level);
    }
    // Uses the camera's present view, so a test has to wait for a flight to end before it aims a
    // tap.
    Vector2 ScreenOf(const LandController& l) {
        const Vector3 p = engine::Camera::main()->WorldToScreenPoint(l.transform().position());
        return {p.x, p.y};
    }
    // One finger down at p for `seconds`, then up.
    void Press(Vector2 p, double seconds) {
        // The press is fed as a touch and as a pointer, so it reaches code that reads either. The
        // finger stays down one frame longer than `seconds`, and the frames after the release let
        // the tap be handled.
        auto& in = runtime().input();
        in.TouchDown(0, p);
        in.PointerDown(p);
        Step();
        StepSeconds(seconds);
        in.TouchUp(0, p);
        in.PointerUp(p);
        Step(2);
    }
    bool PanelShown() { return Active(lm()._landPanel); }
    size_t NoCoinNotices() {
        size_t n = 0;
        for (engine::Transform* child : lm()._canvasTranform->children())
            n += child->gameObject().name() == "NoCoinNotice" ? 1 : 0;
        return n;
    }
    // Counts lines, not occurrences: a line that holds the text twice counts once.
    size_t LogCount(const std::string& text) {
        size_t n = 0;
        for (const auto& line : log().lines())
            n += line.text.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
};

// ---- Plots ----

TEST_F(ZooSceneTest, APlotOffersItsUnlockOnceThePreviousIsAtLevelThreeAndAnimalsOrCoinsSuffice) {
    // LevelUpCost is indexed by the present level, so entry 0 is the price of the unlock. The coin
    // rows sit on both sides of the edge: the exact price is enough, one coin less is not.
    const LandData& plot2 = *content::Zoo().lands[2];
    const struct {
        const char* what;
        int32_t previous;
        int32_t animals;
        int32_t coins;
        bool button;
        // The lock marks a plot that comes next but cannot be had yet. Behind a plot that is
        // itself locked, neither the lock nor the button is shown.
        bool lock;
    } cases[] = {
        {"previous at level 2", 2, 100, 1000000, false, true},
        {"previous locked", 0, 100, 1000000, false, false},
        {"previous at 3, enough animals", 3, plot2.CountAnimalToUnlock, 0, true, false},
        {"previous at 3, enough coins", 3, 0, plot2.LevelUpCost[0], true, false},
        {"previous at 3, neither", 3, 0, plot2.LevelUpCost[0] - 1, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Levels({3, c.previous, 0});
        PlayerPrefManager::SetAnimalUnlockCount(c.animals);
        PlayerPrefManager::SetPlayerCoin(c.coins);
        // The store is filled first because the plots take their state from it at load. Each case
        // loads the scene afresh.
        LoadZooPastTutorial();
        EXPECT_EQ(Active(land(2)._btnUnlock), c.button);
        EXPECT_EQ(Active(land(2)._imgLock), c.lock);
        EXPECT_FALSE(Active(land(2)._btnLevelUp) || Active(land(2)._btnSpeedUp) ||
                     Active(land(2)._timeBarObj))
            << "a locked plot shows no level-up controls";
    }
}

TEST_F(ZooSceneTest, AnUnlockIsFreeWithEnoughAnimalsAndPaidOtherwise) {
    const LandData& plot1 = *content::Zoo().lands[1];
    Levels({3, 0});
    PlayerPrefManager::SetAnimalUnlockCount(plot1.CountAnimalToUnlock);
    PlayerPrefManager::SetPlayerCoin(plot1.LevelUpCost[0] + 7);
    LoadZooPastTutorial();
    land(1).BtnUnlock_Click();
    EXPECT_EQ(PlayerPrefManager::GetLandLevel(1), 1);
    EXPECT_EQ(PlayerPrefManager::PlayerCoin(), plot1.LevelUpCost[0] + 7) << "free by animals";
    EXPECT_EQ(lm()._txtCoin->text(), std::to_string(plot1.LevelUpCost[0] + 7));

    // The store changes under the running scene and no load follows: the click itself reads the
    // levels, animals and coins.
    Levels({3, 3, 0});
    PlayerPrefManager::SetAnimalUnlockCount(0);
    const LandData& plot2 = *content::Zoo().lands[2];
    PlayerPrefManager::SetPlayerCoin(plot2.LevelUpCost[0] + 7);
    land(2).BtnUnlock_Click();
    EXPECT_EQ(PlayerPrefManager::GetLandLevel(2), 1);
    EXPECT_EQ(PlayerPrefManager::PlayerCoin(), 7);
    land(2).BtnUnlock_Click();
    EXPECT_EQ(PlayerPrefManager::PlayerCoin(), 7) << "an unlocked plot is not sold again";

    // Plot 3 follows a plot at level 3, so only the means are lacking: no animals, and 7 coins.
    Levels({3, 3, 3, 0});
    land(3).BtnUnlock_Click();
    EXPECT_EQ(PlayerPrefManager::GetLandLevel(3), 0);
    EXPECT_EQ(PlayerPrefManager::PlayerCoin(), 7);
    Step();
    // A count of exactly 1 also shows that the second click on plot 2 raised no notice of its own.
    EXPECT_EQ(NoCoinNotices(), 1u);
    StepSeconds(3.1);
    EXPECT_EQ(NoCoinNotices(), 0u) << "the notice goes after 3 s";
}

TEST_F(ZooSceneTest, ALevelUpCountsDownOnThePlotOneAtATime) {
    const LandData& plot0 = *content::Zoo().lands[0];
    // Indexed by the level the plot leaves, like the cost: entry 1 is the wait from level 1 to
    // level 2.
    const int32_t wait = plot0.TimeDelayLevelup[1];
    Levels({1, 1});
    PlayerPrefManager::SetPlayerCoin(100000);
    LoadZooPastTutorial();
    EXPECT_TRUE(Active(land(0)._btnLevelUp));
    EXPECT_EQ(land(0)._txtLevelUpCoin->text(), std::to_string(plot0.LevelUpCost[1]));
    land(0).BtnLevelup_Click();
    EXPECT_EQ(PlayerPrefManager::PlayerCoin(), 100000 - plot0.LevelUpCost[1]);
    // The price is taken at the click, but the countdown text and bar are read after a frame has
    // run.
    Step();
    EXPECT_EQ(land(0)._txtTimeLevelUp->text(), zoo::LandTimeText(wait));
    EXPECT_FLOAT_EQ(land(0)._imgLoadBar->fillAmount(), 0);
    EXPECT_TRUE(Active(land(0)._btnSpeedUp) && Active(land(0)._timeBarObj));
    EXPECT_FALSE(Active(land(0)._btnLevelUp));
    EXPECT_TRUE(lm().IsExistLandLevlup());

    // The hundredth of a second puts the reading just past the 60th countdown step rather than on
    // its edge.
    StepSeconds(60.01);
    EXPECT_EQ(land(0)._txtTimeLevelUp->text(), zoo::LandTimeText(wait - 60));
    EXPECT_NEAR(land(0)._imgLoadBar->fillAmount(), 60.0f / wait, 1e-4);
    // The count in the store follows the one on the plot, so a visit that ends at this point loses
    // no progress.
    EXPECT_EQ(PlayerPrefManager::LandTimeLevelupCount(), wait - 60);

    const int32_t coins = PlayerPrefManager::PlayerCoin();
    // Plot 1 is at level 1 and the coins would do. The refusal comes only from the running
    // level-up of plot 0, and it must leave the coins and the stored flag alone.
    land(1).BtnLevelup_Click();
    EXPECT_EQ(PlayerPrefManager::PlayerCoin(), coins) << "another plot levels up already";
    EXPECT_FALSE(PlayerPrefManager::GetLandIsLevelUping(1));

    // The rest of the wait and half a second more, so the last countdown step has surely run.
    StepSeconds(wait - 60 + 0.5);
    EXPECT_EQ(PlayerPrefManager::GetLandLevel(0), 2);
    EXPECT_FALSE(PlayerPrefManager::GetLandIsLevelUping(0));
    EXPECT_FALSE(lm().IsExistLandLevlup());
    EXPECT_TRUE(Active(land(0)._btnLevelUp) && !Active(land(0)._timeBarObj));
    // Object3D is indexed by level: the model of the new level is shown and the old one hidden.
    EXPECT_TRUE(Active(land(0).Object3D[2]) && !Active(land(0).Object3D[1]));
}

TEST_F(ZooSceneTest, ASpeedUpTakesFifteenMinutesOff) {
    const LandData& plot1 = *content::Zoo().lands[1];
    // The test runs the wait down to 1000 s, which needs a table entry of at least that.
    ASSERT_GE(plot1.TimeDelayLevelup[1], 1000);
    Levels({3, 1});
    PlayerPrefManager::SetPlayerCoin(100000);
    LoadZooPastTutorial();
    land(1).BtnLevelup_Click();
    Step();
    // Leaves 1000 s, from which 900 taken off give 100, or 01m40s. The round figure makes a wrong
    // amount easy to see.
    const int32_t toThousand = plot1.TimeDelayLevelup[1] - 1000;
    StepSeconds(toThousand + 0.01);
    ASSERT_EQ(land(1).TimeLevelUp(), 1000);
    land(1).BtnSpeedup_Click();  // the test ads pay at once
    EXPECT_EQ(land(1).TimeLevelUp(), 100);
    EXPECT_EQ(PlayerPrefManager::LandTimeLevelupCount(), 100);
    EXPECT_EQ(land(1)._txtTimeLevelUp->text(), "01m40s");

    // 100 - 900 would be -800; the count is held at 0.
    land(1).BtnSpeedup_Click();
    EXPECT_EQ(land(1).TimeLevelUp(), 0) << "never below zero";
    // Reaching 0 does not raise the level by itself. The countdown does that at its next
    // one-second step, hence a little over a second here.
    StepSeconds(1.05);
    EXPECT_EQ(PlayerPrefManager::GetLandLevel(1), 2) << "done at the next countdown step";
    EXPECT_EQ(PlayerPrefManager::LandTimeLevelupCount(), 0);
}

TEST_F(ZooSceneTest, ASpeedUpWithoutAVideoShowsTheNoticeAndLeavesTheWait) {
    Levels({1});
    PlayerPrefManager::SetPlayerCoin(100000);
    LoadZooPastTutorial();
    NoAdsFill();
    land(0).BtnLevelup_Click();
    // Stops just past a countdown step. The two frames after the click then stay inside the same
    // second, so an equal count means that nothing was taken off.
    StepSeconds(2.01);
    const int32_t left = land(0).TimeLevelUp();
    land(0).BtnSpeedup_Click();
    Step(2);
    EXPECT_EQ(land(0).TimeLevelUp(), left);
    bool notice = false;
    // This notice is hung under the chest's object, not under the canvas where the coin notice
    // appears.
    for (engine::Transform* child : ChestIdlePanelController::Instance()->transform().children())
        notice = notice || child->gameObject().name() == "NoAdsNotice";
    EXPECT_TRUE(notice);
}

TEST_F(ZooSceneTest, TheZoosTwoVideosReportTheirPlacements) {
    Levels({1});
    PlayerPrefManager::SetPlayerCoin(100000);
    PlayerPrefManager::SetCoinIdle(10);
    LoadZooPastTutorial();
    // Leaves the test mode in which videos pay at once, so loading, showing and reporting all take
    // game time and the test has to wait for each.
    SetTestGame(false);
    ASSERT_TRUE(StepUntil([] { return AdsManager::Instance()->rewardedRetryAttempt() == 0; }, 3));
    land(0).BtnLevelup_Click();
    StepSeconds(3);
    const int32_t left = land(0).TimeLevelUp();
    land(0).BtnSpeedup_Click();
    StepSeconds(1.5);
    // Both pieces of text have to be in the same event, so a reward reported under another
    // placement does not count.
    EXPECT_EQ(CountAnalytics({"\"placement\":\"speed_up_levelup_land\"", "reward_received"}), 1u);
    EXPECT_EQ(land(0).TimeLevelUp(), 0) << left << " s less 900, held at 0";

    ChestIdlePanelController& chest = *ChestIdlePanelController::Instance();
    // The panel has to be open first, because ClickControl works on the button as the player would
    // see it.
    chest.BtnChest_Click();
    StepSeconds(3);  // the next video loads
    ClickControl("BtnRewardX2");
    StepSeconds(1.5);
    EXPECT_EQ(CountAnalytics({"\"placement\":\"chest_reward_x2\"", "reward_received"}), 1u);
    EXPECT_EQ(PlayerPrefManager::CoinIdle(), 0);
}

TEST_F(ZooSceneTest, ReachingLevelThreeFliesTheCameraToTheNextPlotOnce) {
    Levels({2});
    PlayerPrefManager::SetCheckFocusNewLand(true);
    PlayerPrefManager::SetLandIsLevelUping(0, true);
    // The count and the time it was written belong together: a resumed level-up is the count less
    // the time since. Written now, it leaves the full 2 s for the visit.
    PlayerPrefManager::SetLandTimeLevelupCount(2);
    PlayerPrefManager::SetLandLevelUpTime(0, engine::Clock::Now());
    LoadZooPastTutorial();
    // A flight takes 2 s. The level-up ends at about 2 s, so after 3 s the flight to plot 1 is
    // still under way and the camera is locked.
    StepSeconds(3);  // the visit's own flight to plot 0 and the last two seconds
    ASSERT_EQ(PlayerPrefManager::GetLandLevel(0), 3);
    EXPECT_TRUE(PlayerPrefManager::CheckFocusNewLand());
    EXPECT_TRUE(cam().IsLockControlCamera()) << "flying to plot 1";
    // Together with the 3 s above, enough for the second flight to land.
    StepSeconds(2.1);
    EXPECT_FALSE(cam().IsLockControlCamera());
    EXPECT_EQ(lm().landCtrlSelect(), &land(1));
    EXPECT_NEAR(glm::length(cam()._cameraTranform->position() - land(1).GetPosCameraMoveLand()), 0,
                1e-3);

    // Plot 0 is still at level 3 and plot 1 still locked, the same state that started the flight,
    // so only the stored flag keeps it from starting again.
    lm().CheckCountLandUnlock();  // a refresh, as after an unlock
    EXPECT_FALSE(cam().IsLockControlCamera()) << "the next plot was shown once";
}

// A level-up keeps counting while the zoo is closed, counts the seconds spent in the zoo once,
// and neither a clock moved back nor one moved far ahead locks it.
TEST_F(ZooSceneTest, AStoredLevelUpResumesOrCompletesAcrossVisitsAndClockSteps) {
    const int32_t wait = content::Zoo().lands[0]->TimeDelayLevelup[1];
    Levels({1});
    PlayerPrefManager::SetPlayerCoin(100000);
    LoadZooPastTutorial();
    land(0).BtnLevelup_Click();
    Step();
    StepSeconds(50.01);
    ASSERT_EQ(land(0).TimeLevelUp(), wait - 50);

    // Leaving for a level closes the zoo, and the offset then plays the part of the time away. The
    // remaining wait is (wait - 50) - 30; the tolerance of 1 covers the frames that the loads run.
    Load(7);
    engine::Clock::AddOffset(30);
    LoadZoo();
    EXPECT_NEAR(land(0).TimeLevelUp(), wait - 80, 1) << "30 s away, the 50 in the zoo not again";
    EXPECT_TRUE(lm().IsExistLandLevlup());

    Load(7);
    // Now lies before the time of writing. The negative difference counts as 0, so the stored
    // count comes back as it was.
    engine::Clock::AddOffset(-86400);
    LoadZoo();
    EXPECT_NEAR(land(0).TimeLevelUp(), wait - 80, 1) << "a clock moved back counts as no time";

    Load(7);
    // Makes up for the day taken off above and adds the whole wait, more than is left of it, so
    // the level-up is over before the zoo opens.
    engine::Clock::AddOffset(86400 + wait);
    LoadZoo();
    // Finished while loading, without a further countdown step. The flag and the count are cleared
    // with it, or the next visit would resume a wait that is over.
    EXPECT_EQ(PlayerPrefManager::GetLandLevel(0), 2) << "the wait passed: done at once";
    EXPECT_FALSE(PlayerPrefManager::GetLandIsLevelUping(0));
    EXPECT_FALSE(lm().IsExistLandLevlup());
    EXPECT_EQ(PlayerPrefManager::LandTimeLevelupCount(), 0);
}

// ---- Panel and taps ----

TEST_F(ZooSceneTest, APlotPanelShowsItsEarningsWithOneDecimal) {
    // Only plot 0 is open, so the one owned animal is placed there and its earnings go into this
    // plot's panel.
    Levels({1});
    PlayerPrefManager::SetUnlockChar(0, true);  // the starting animal, 1.0 a minute at level 1
    PlayerPrefManager::SetLevelChar(0, 3);
    LoadZooPastTutorial();
    StepSeconds(2.1);  // the flight to plot 0 opens its panel
    ASSERT_EQ(lm().landCtrlSelect(), &land(0));
    // The figures this reads: 0.5 a minute for the plot, 1.0 + 2 x 0.1 for the animal.
    ASSERT_FLOAT_EQ(content::Zoo().lands[0]->IdleEarnCoin[1], 0.5f);
    // Together with the line above this ties the texts to the content: if the figures change, the
    // test stops here rather than at a text that looks wrong.
    ASSERT_FLOAT_EQ(content::Zoo().Animal(0)->IdleCost, 1.0f);
    // The total is the plot and its animals, 0.5 + 1.2, while the bonus line below gives the
    // animals' part alone.
    EXPECT_EQ(lm()._txtCoinPerMinute->text(), "1.7 coin/m");
    EXPECT_EQ(lm()._txtAnimalBonus[0]->text(), "Animal bonus 1.2 coin/m");
    EXPECT_EQ(lm()._txtLandNameAndLevel->text(), content::Zoo().lands[0]->Name + " LEVEL 1");
    EXPECT_TRUE(Active(lm()._levelPanel) && !Active(lm()._lockPanel));
}

TEST_F(ZooSceneTest, ALockedPlotsPanelOffersTheUnlockOnlyAfterThePreviousReachesThree) {
    for (int32_t previous : {2, 3}) {
        SCOPED_TRACE(previous);
        // Plot 3 is the one shown, and only the level of plot 2 before it changes between the two
        // rounds.
        Levels({3, 3, previous, 0});
        PlayerPrefManager::SetPlayerCoin(0);
        LoadZooPastTutorial();
        lm().ShowPanelLand(&land(3));
        EXPECT_TRUE(Active(lm()._lockPanel) && !Active(lm()._levelPanel));
        EXPECT_EQ(lm()._txtCoinPerMinute->text(), "0 coin/m");
        // The button depends on the previous plot alone. It stays usable without animals or coins,
        // and the click is then answered with a notice.
        EXPECT_EQ(lm()._btnUnlock->interactable(), previous == 3);
        if (previous == 3) {
            ClickControl("BtnUnlock");
            Step();
            EXPECT_EQ(NoCoinNotices(), 1u) << "neither animals nor coins suffice";
            EXPECT_EQ(PlayerPrefManager::GetLandLevel(3), 0);
        }
    }
}

TEST_F(ZooSceneTest, AShortTapSelectsAPlotAndALongPressOrATapOverTheInterfaceDoesNot) {
    Levels({3, 1});
    LoadZooPastTutorial();
    StepSeconds(2.2);  // flies to plot 1 and opens its panel
    ASSERT_EQ(lm().landCtrlSelect(), &land(1));
    // Closing the panel also drops the selection, so the presses below start with no plot chosen.
    lm().ShowLadnPanel(false);
    EXPECT_FALSE(land(1).IsSelectLand());

    // The limit between a tap and a drag lies between the two presses: 0.2 s still selects, 0.3 s
    // no longer does.
    Press(ScreenOf(land(1)), 0.3);
    EXPECT_FALSE(PanelShown()) << "a 0.3 s press is a drag";
    Press(ScreenOf(land(1)), 0.2);
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(land(1).IsSelectLand());

    Press(ScreenOf(land(0)), 0.1);
    EXPECT_EQ(lm().landCtrlSelect(), &land(0));
    EXPECT_FALSE(land(1).IsSelectLand()) << "one plot selected at a time";

    // The panel covers the bottom of the screen: a tap there is the interface's.
    const auto panel = engine::EventSystem::FindControlRect("LandPanel");
    // The middle of the panel if its rectangle can be found, else a fixed point low on the screen,
    // where the panel lies.
    const Vector2 overPanel = panel ? panel->center() : Vector2(540, 300);
    Press(overPanel, 0.1);
    // The tap must neither close the panel nor pick a plot that lies behind it.
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(lm().landCtrlSelect(), &land(0));

    // A tap on open ground counts too: it closes the panel and clears the selection.
    Press({540, 1900}, 0.1);  // sky and grass, no plot
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(lm().landCtrlSelect(), nullptr);
}

// ---- Animals ----

TEST_F(ZooSceneTest, OwnedAnimalsAreSpreadOverTheUnlockedPlots) {
    // The ids have gaps, so the spread has to go by the animals owned and not by their place in
    // the list. Seven over three plots make 3, 2 and 2, the odd one going to plot 0.
    for (int32_t id : {0, 1, 2, 3, 14, 15, 16})
        PlayerPrefManager::SetUnlockChar(id, true);
    Levels({3, 3, 1});
    LoadZooPastTutorial();
    EXPECT_EQ(land(0).ListAnimal().size(), 3u);
    EXPECT_EQ(land(1).ListAnimal().size(), 2u);
    EXPECT_EQ(land(2).ListAnimal().size(), 2u);
    size_t shown = 0;
    // The list holds the scene's animals whether owned or not; the ones not owned stay inactive.
    for (const auto& a : lm()._listEnemy)
        shown += Active(engine::Ref<engine::GameObject>(&a->gameObject())) ? 1 : 0;
    EXPECT_EQ(shown, 7u) << "only the owned animals";
    for (int i = 0; i < 3; ++i) {
        for (const auto& a : land(i).ListAnimal()) {
            const Vector3 d = a->transform().position() - land(i).CenterLandPos()->position();
            // The height is left out, since only the distance along the ground tells whether an
            // animal is on its plot.
            EXPECT_LT(glm::length(Vector3(d.x, 0, d.z)), 5.0f) << "on its plot";
        }
    }
}

TEST_F(ZooSceneTest, WithoutAnUnlockedPlotNoAnimalIsPlaced) {
    // One animal is owned, but all plots are at level 0, so there is nowhere to put it and it
    // stays hidden.
    PlayerPrefManager::SetUnlockChar(1, true);
    LoadZooPastTutorial();
    for (const auto& a : lm()._listEnemy)
        EXPECT_FALSE(a->gameObject().activeSelf());
}

// ---- The first-land tutorial ----

TEST_F(ZooSceneTest, TheFirstLandTutorialLeadsToPlotZeroAndPaysItsGiftOnce) {
    const LandData& plot0 = *content::Zoo().lands[0];
    // Exactly the unlock and the first level-up, so any coins beyond that must come from the gift.
    PlayerPrefManager::SetPlayerCoin(plot0.LevelUpCost[0] + plot0.LevelUpCost[1]);
    LoadZoo();
    EXPECT_TRUE(Active(lm()._gameTutGotoLand1));
    EXPECT_TRUE(cam().IsLockControlCamera());
    EXPECT_FALSE(Active(lm()._btnChestIdle));
    // While the tutorial waits for its first tap, no interstitial is due that could cover it.
    EXPECT_FALSE(lm().isInterstitialPending());

    ClickControl("TutorialGotoland1");
    StepSeconds(2.1);
    EXPECT_FALSE(Active(lm()._gameTutGotoLand1));
    EXPECT_EQ(lm().landCtrlSelect(), &land(0));
    EXPECT_TRUE(Active(lm()._tutorialLand1Unlock));

    ClickControl("BtnUnlock");
    EXPECT_EQ(PlayerPrefManager::GetLandLevel(0), 1);
    // The unlock takes LevelUpCost[0], which leaves LevelUpCost[1], and the gift comes on top.
    const int32_t afterGift = plot0.LevelUpCost[1] + LandManager::kTutorialUnlockCoins;
    EXPECT_EQ(PlayerPrefManager::PlayerCoin(), afterGift);
    EXPECT_TRUE(Active(lm()._tutorialLand1Levelup) && !Active(lm()._tutorialLand1Unlock));
    EXPECT_FALSE(cam().IsLockControlCamera());
    EXPECT_TRUE(Active(lm()._btnChestIdle));
    EXPECT_FALSE(PlayerPrefManager::IsTutLandCompleted());

    // Refreshes and revisits with plot 0 at level 1 pay nothing more.
    lm().CheckCountLandUnlock();
    // Both calls run again the checks that follow an unlock, and the reload runs them from a fresh
    // scene. The coins compared below would show a second gift.
    land(0).UpdateData();
    Load(7);
    LoadZoo();
    EXPECT_EQ(PlayerPrefManager::PlayerCoin(), afterGift);
    // Until the tutorial is completed a visit begins with the same prompt and flight. With plot 0
    // already unlocked, the flight ends at the level-up step.
    ClickControl("TutorialGotoland1");
    StepSeconds(2.1);
    EXPECT_TRUE(Active(lm()._tutorialLand1Levelup)) << "the tutorial goes on at the level-up";
    EXPECT_FALSE(cam().IsLockControlCamera());

    ClickControl("BtnLevelUp");
    // Completed as soon as the level-up is started, not when its wait is over. The price is
    // LevelUpCost[1], so just the gift is left.
    EXPECT_TRUE(PlayerPrefManager::IsTutLandCompleted());
    EXPECT_FALSE(Active(lm()._tutorialLand1Levelup));
    EXPECT_EQ(PlayerPrefManager::PlayerCoin(), LandManager::kTutorialUnlockCoins);
}

// ---- Visit: screen view, interstitial, way back ----

TEST_F(ZooSceneTest, AVisitShowsOneInterstitialAfterTheDelayAndLeavingEarlyShowsNone) {
    SetTestGame(false);
    // With all five plots at level 3 there is no next plot to fly to, and nothing moves the camera
    // during the wait.
    Levels({3, 3, 3, 3, 3});  // no flight
    LoadZooPastTutorial();
    EXPECT_EQ(CountAnalytics({"screen_view", "LandScreen"}), 1u);
    const double period = data->TimeInterstitialScreenView();
    // The interstitial is already scheduled when the visit begins and comes after one period.
    ASSERT_TRUE(lm().isInterstitialPending());
    StepSeconds(period + 2);
    EXPECT_EQ(LogCount("interstitial displayed"), 1u);
    // Long enough for a timer that repeats to show up to three more.
    StepSeconds(3 * period);
    EXPECT_EQ(LogCount("interstitial displayed"), 1u) << "one per visit";

    // Saved level 2: its start panel runs no interstitial timer of its own.
    PlayerPrefManager::SetLevelID(2);
    LoadZoo();
    // Leaves with half of the wait still to go, while this visit's interstitial is pending.
    StepSeconds(period / 2);
    ClickControl("CloseScene");
    // Level scenes follow two other scenes, so level n is scene n + 2.
    ASSERT_TRUE(StepUntil([&] { return scene() == 2 + 2; }, 2)) << "back to the saved level";
    // The pending interstitial would have come due in this time. The log still holds the first
    // visit's line, so a count of 1 means that leaving cancelled the second.
    StepSeconds(2 * period);
    EXPECT_EQ(LogCount("interstitial displayed"), 1u);
}

}  // namespace
