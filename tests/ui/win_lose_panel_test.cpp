/*
 * Checks what the win and lose panels pay, reveal and save, and which level and scene follow. Most
 * tests load a level, overwrite its reward and progress bar, declare the win and then step through
 * the panel's timed stages before clicking its controls. Payment happens at the click, while the
 * level number and scene change later, so the tests look at the saved values both right away and
 * after a wait. Ad requests are not observed directly but counted from log lines, which is why the
 * log is cleared just before the action under test.
 */
#include <set>

#include "combat/player_controller.h"
#include "platform/services/local_ad_network.h"
#include "support/level_world.h"
#include "ui/canvas_manager.h"

namespace {

using engine::testing::LevelWorld;

class WinLoseTest : public LevelWorld {
  protected:
    // An unset reference counts as inactive.
    static bool Active(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
    // Wins level n with a reward and a bar of the test's choosing, and opens the panel.
    void OpenWinPanel(int32_t n, int32_t coins, float barFrom, float barTo, int32_t animal = 5) {
        Load(n);
        gm()._earnCoin = coins;
        gm()._earnCharID = animal;
        gm()._loopSceneReward = {barFrom, barTo};
        canvas()._startValueReward = barFrom;
        canvas()._endValueReward = barTo;
        gm().WinGame();
        canvas().ShowWinGamePanel(true);
        Step();
    }
    float Pointer() { return canvas()._spinPoint->localEulerAngles().z; }
    void NoAds() { NoAdsFill(); }
    // Interstitials asked for: shown, refused for want of one, or failed to show.
    size_t InterstitialAsks() {
        size_t n = 0;
        for (const auto& line : log().lines())
            n += line.text == "No Ads" ||
                         line.text.find("interstitial displayed") != std::string::npos ||
                         line.text.starts_with("Interstitial failed to display")
                     ? 1
                     : 0;
        return n;
    }
};

TEST_F(WinLoseTest, TheMultiplierFollowsThePointersAngle) {
    struct Case {
        float z;
        int32_t multiplier;
    };
    // The values sit on the band edges: 340 up to just under 360 pays 5, 0 up to just under 40
    // pays 4, 40 up to just under 100 pays 3, and 100 to 140 pays 2. An edge belongs to the band
    // above it, so 39.9 gives 4 and 40 gives 3.
    const Case cases[] = {{350, 5}, {345, 5},   {340, 5}, {359.9f, 5}, {0, 4},
                          {20, 4},  {39.9f, 4}, {40, 3},  {60, 3},     {99.9f, 3},
                          {100, 2}, {120, 2},   {140, 2}};
    for (const Case c : cases)
        EXPECT_EQ(CanvasManager::SpinMultiplier(c.z), c.multiplier) << c.z;
    // A level reward of 120: 600, 480, 360, 240.
    EXPECT_EQ(120 * CanvasManager::SpinMultiplier(350), 600);
    EXPECT_EQ(120 * CanvasManager::SpinMultiplier(120), 240);
}

TEST_F(WinLoseTest, TheRandomRewardAnimalIsALockedPlainAnimalOrAnyPlainOneWhenAllAreOwned) {
    Load(18);
    std::vector<int32_t> plain;
    for (const auto& entry : canvas()._listItemCharData) {
        if (!entry->CharacterInfo.IsHybrid) plain.push_back(entry->CharacterInfo.ID);
        PlayerPrefManager::SetUnlockChar(entry->CharacterInfo.ID, true);
    }
    // Two plain animals are the least that works: plain[1] is locked below, and the last check
    // needs more than one possible result.
    ASSERT_GE(plain.size(), 2u);
    PlayerPrefManager::SetUnlockChar(plain[1], false);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(canvas().GetRandomLockAnimalID(), plain[1]) << "the one locked animal";
    PlayerPrefManager::SetUnlockChar(plain[1], true);
    std::set<int32_t> drawn;
    // With everything owned the draw falls back to all plain animals. Two hundred draws make it
    // practically impossible for a random choice to give the same one each time.
    for (int i = 0; i < 200; ++i) {
        const int32_t id = canvas().GetRandomLockAnimalID();
        EXPECT_NE(std::find(plain.begin(), plain.end(), id), plain.end()) << id << " is plain";
        drawn.insert(id);
    }
    EXPECT_GT(drawn.size(), 1u) << "drawn at random";
}

TEST_F(WinLoseTest, TheSwingingPointerShowsEveryMultipliedRewardInTurn) {
    OpenWinPanel(3, 100, 0, 0.3f);
    const float swing = canvas()._spinTimeAni;
    std::vector<int32_t> shown;
    float lowest = 360;
    // Two swing times cover the way from 140 to -20 degrees and back, which is one full round.
    for (int i = 0; i < static_cast<int>(2 * swing / delta()); ++i) {
        Step();
        const int32_t v = canvas().earnCoinAdsReward();
        // Only changes are recorded, so the many frames spent inside one band leave a single
        // entry.
        if (shown.empty() || shown.back() != v) shown.push_back(v);
        const float z = Pointer();
        // Angles are read from 0 to 360, so -20 appears as 340. Values up to 180 belong to the
        // positive side and are left out; if the pointer never went below zero, lowest would stay
        // 360 and the check would fail.
        if (z > 180) lowest = std::min(lowest, z);
        EXPECT_EQ(canvas()._txtCoinAdsReward->text(), std::to_string(v));
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{200, 300, 400, 500, 400, 300, 200}));
    EXPECT_NEAR(lowest, 340, 1) << "the pointer swings from 140 to -20";
}

TEST_F(WinLoseTest, TheAdRewardPaysTheMultiplierWhereThePointerStopped) {
    PlayerPrefManager::SetPlayerCoin(1000);
    OpenWinPanel(7, 120, 0, 0.3f);
    StepSeconds(0.5);
    // The window is 2 degrees narrower at each end than the band from 340 to 360, so a little
    // movement around the click still pays 5 times.
    ASSERT_TRUE(StepUntil([&] { return Pointer() >= 342 && Pointer() < 358; }, 5));
    ClickControl("BtnWinPanel_AdsReward");
    const float stopped = Pointer();
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(Pointer(), stopped) << "the pointer stops";
    // 5 x 120 = 600 is added to the 1000 coins, at the click and before any level change.
    EXPECT_EQ(PlayerPrefManager::PlayerCoin(), 1000 + 5 * 120);
    engine::Image* layer = canvas()._panelCoinTraform->gameObject().GetComponent<engine::Image>();
    EXPECT_TRUE(canvas()._panelCoinTraform->gameObject().activeSelf());
    EXPECT_TRUE(layer->raycastTarget()) << "the flying coins block a second payment";
    EXPECT_EQ(PlayerPrefManager::LevelID(), 7) << "the level rises after 1 s";
    // Scene numbers run two ahead of the level here, so level 8 is scene 10.
    ASSERT_TRUE(StepUntil([&] { return scene() == 10; }, 3));
    EXPECT_EQ(PlayerPrefManager::LevelID(), 8);
}

TEST_F(WinLoseTest, CollectPaysThePlainRewardAfterItsDelayWhileThePointerSwings) {
    PlayerPrefManager::SetPlayerCoin(50);
    OpenWinPanel(7, 120, 0, 0.3f);
    EXPECT_FALSE(Active(canvas()._txtCollect));
    EXPECT_FALSE(canvas()._btnNext->interactable()) << "not while the bar fills";
    StepSeconds(0.55);
    EXPECT_TRUE(canvas()._btnNext->interactable());
    // With the 0.55 s already stepped this stops about 0.05 s before the delay ends, and the next
    // 0.1 s passes it, so the appearance is pinned from both sides.
    StepSeconds(canvas()._timeShowBtnCollect - 0.6);
    EXPECT_FALSE(Active(canvas()._txtCollect));
    StepSeconds(0.1);
    ASSERT_TRUE(Active(canvas()._txtCollect));
    ClickControl("BtnWinPanel_Collect");
    EXPECT_EQ(PlayerPrefManager::PlayerCoin(), 170);
    // Unlike the ad reward, collecting does not stop the pointer.
    const float z = Pointer();
    Step(3);
    EXPECT_NE(Pointer(), z) << "the pointer keeps swinging";
    ASSERT_TRUE(StepUntil([&] { return scene() == 10; }, 3));
}

// A long play (or an edited save) can hold any 32-bit count: a win at the limits leaves every
// counter at the limit instead of wrapping to a negative number (the sanitizer build stops on
// any signed overflow on the way).
TEST_F(WinLoseTest, AWinAtThe32BitLimitsKeepsEveryCounterThere) {
    constexpr int32_t kMax = INT32_MAX;
    struct Case {
        int32_t level, levelAfter;
    };
    // The first case takes the last possible step up; the second starts at the limit and has to
    // stay there.
    for (const Case c : {Case{kMax - 1, kMax}, Case{kMax, kMax}}) {
        // Only 50 below the limit, so the reward of 120 would overflow a plain addition.
        PlayerPrefManager::SetPlayerCoin(kMax - 50);
        PlayerPrefManager::SetLevelChar(PlayerPrefManager::CharSelectID(), kMax);
        PlayerPrefManager::SetCountPlayLevel(c.level, kMax);
        for (int32_t mission : {0, 1, 3})
            PlayerPrefManager::SetMisitionProcess(mission, kMax);
        OpenWinPanel(c.level, 120, 0, 0.3f);
        // Starting the game touches the play count and the damage, both of which depend on numbers
        // already at their limit.
        gm().GameStart();
        EXPECT_EQ(PlayerPrefManager::GetCountPlayLevel(c.level), kMax) << c.level;
        EXPECT_EQ(player().CharacterInfo().Damage, kMax / 4) << "five a level, kept in range";
        StepSeconds(canvas()._timeShowBtnCollect + 0.05);
        ClickControl("BtnWinPanel_Collect");
        EXPECT_EQ(PlayerPrefManager::PlayerCoin(), kMax) << c.level;
        // At the limit the level never changes, so the wait runs out its 3 s and returns false;
        // the second condition accepts that case.
        ASSERT_TRUE(StepUntil([&] { return PlayerPrefManager::LevelID() != c.level; }, 3) ||
                    c.level == c.levelAfter);
        // More time passes after the change, so a late second step of the level would show up.
        StepSeconds(1.5);
        EXPECT_EQ(PlayerPrefManager::LevelID(), c.levelAfter) << c.level;
        for (int32_t mission : {0, 1, 3})
            EXPECT_GE(PlayerPrefManager::GetMissitionProccess(mission), 0) << mission;
    }
    EXPECT_EQ(CanvasManager::RandomUnlockPrice(kMax), kMax);
    EXPECT_EQ(CanvasManager::RandomUnlockPrice(2), 3000);
}

TEST_F(WinLoseTest, TheFlyingCoinsKeepASecondPaymentFromBeingPressed) {
    struct Case {
        const char* first;
        int32_t paid;
    };
    // The pointer starts at 140 degrees: the ad reward pays 2 x 100 if pressed at once.
    for (const Case c : {Case{"BtnWinPanel_Collect", 100}, Case{"BtnWinPanel_AdsReward", 200}}) {
        PlayerPrefManager::SetPlayerCoin(0);
        OpenWinPanel(7, 100, 0, 0.3f);
        StepSeconds(canvas()._timeShowBtnCollect + 0.05);
        // By now the pointer has moved on from its start, so the test waits until it is back in
        // the band that pays 2 times, giving 200 for a reward of 100.
        ASSERT_TRUE(StepUntil([&] { return Pointer() > 100 && Pointer() < 140; }, 5));
        ClickControl(c.first);
        const int32_t after = PlayerPrefManager::PlayerCoin();
        EXPECT_EQ(after, c.paid) << c.first;
        for (const char* again : {"BtnWinPanel_Collect", "BtnWinPanel_AdsReward"}) {
            // A control may already be gone, in which case there is nothing to press. Otherwise
            // the click goes to its position on screen, where the layer of flying coins can catch
            // it.
            const auto control = engine::EventSystem::FindControl(again);
            if (control) Click(control->screenRect.center());
        }
        EXPECT_EQ(PlayerPrefManager::PlayerCoin(), after) << c.first << ": paid once";
        ASSERT_TRUE(StepUntil([&] { return scene() == 10; }, 3));
        StepSeconds(1.5);
        EXPECT_EQ(PlayerPrefManager::LevelID(), 8) << "one level up";
    }
}

TEST_F(WinLoseTest, TheBarRevealsTheAnimalWhenFullAndOffersItAboveLevelTwo) {
    struct Case {
        int32_t level;
        float from, to;
        bool revealed;
        bool offer;
        bool ownedAtOnce;
    };
    // A full bar reveals the animal in both of the first two cases, but level 3 offers it while
    // level 1 grants it outright. The third bar stops at 0.6 and does neither.
    const Case cases[] = {{3, 0.6f, 1.0f, true, true, false},
                          {1, 0.6f, 1.0f, true, false, true},
                          {3, 0.2f, 0.6f, false, false, false}};
    for (const Case& c : cases) {
        // Locked again for each case, because the level 1 case leaves the animal owned.
        PlayerPrefManager::SetUnlockChar(5, false);
        OpenWinPanel(c.level, 100, c.from, c.to, 5);
        EXPECT_EQ(PlayerPrefManager::GetUnlockChar(5), c.ownedAtOnce) << c.level;
        // The tolerance allows for the frame that OpenWinPanel has already stepped, in which the
        // bar may have moved.
        EXPECT_NEAR(canvas()._imgRewardAnimalbar->fillAmount(), c.from, 0.05f);
        StepSeconds(0.55);
        EXPECT_FLOAT_EQ(canvas()._imgRewardAnimalbar->fillAmount(), c.to) << c.level;
        EXPECT_EQ(Active(canvas()._imgRaw_RewardAnimal), c.revealed) << c.level;
        EXPECT_EQ(Active(canvas()._imgEgg), !c.revealed);
        EXPECT_EQ(Active(canvas()._effectClaimAnimal), c.revealed);
        EXPECT_EQ(canvas()._imgRewardAnimalbar->transform().parent()->gameObject().activeSelf(),
                  !c.revealed);
        EXPECT_EQ(Active(canvas()._getAnimalPanel), c.offer) << c.level;
        EXPECT_FALSE(Active(canvas()._txtNothankGetAnimal));
        StepSeconds(canvas()._timeShowBtnCollect);
        // This follows the reveal and not the offer, so it is expected at level 1 too, where the
        // offer panel stays closed.
        EXPECT_EQ(Active(canvas()._txtNothankGetAnimal), c.revealed)
            << "the decline control follows after its delay";
        EXPECT_GT(canvas()._3dObjectWinClaimParrent->transform().childCount(), 0)
            << "the reward animal's model on the claim stage";
    }
}

TEST_F(WinLoseTest, TheOfferedAnimalIsOwnedForAnAdAndLostWhenDeclined) {
    struct Case {
        const char* control;
        bool owned;
    };
    for (const Case c :
         {Case{"BtnWinPanel_AdGetAnimal", true}, Case{"BtnWinPanel_NoThankGetAnimal", false}}) {
        PlayerPrefManager::SetUnlockChar(6, false);
        OpenWinPanel(9, 100, 0.5f, 1.0f, 6);
        // The delay of the decline control runs after the bar has filled, so both times are added
        // up.
        StepSeconds(0.55 + canvas()._timeShowBtnCollect);
        ASSERT_TRUE(Active(canvas()._getAnimalPanel));
        ClickControl(c.control);
        // Declining leaves the animal locked; the panel closes either way.
        EXPECT_EQ(PlayerPrefManager::GetUnlockChar(6), c.owned) << c.control;
        EXPECT_FALSE(Active(canvas()._getAnimalPanel));
    }
}

TEST_F(WinLoseTest, AFailedSpinAdShowsTheNoticeAndTheCoinsCanStillBeCollected) {
    PlayerPrefManager::SetPlayerCoin(0);
    OpenWinPanel(7, 100, 0, 0.3f);
    StepSeconds(0.6);
    // Ads are cut off only just before the press, so the panel itself opens under normal
    // conditions.
    NoAds();
    ClickControl("BtnWinPanel_AdsReward");
    const float stopped = Pointer();
    // Long enough for the Collect control to appear, and for a wrongly started level change to be
    // noticed.
    StepSeconds(canvas()._timeShowBtnCollect);
    EXPECT_FLOAT_EQ(Pointer(), stopped);
    EXPECT_EQ(PlayerPrefManager::PlayerCoin(), 0);
    EXPECT_EQ(PlayerPrefManager::LevelID(), 7);
    ClickControl("BtnWinPanel_Collect");
    EXPECT_EQ(PlayerPrefManager::PlayerCoin(), 100);
}

TEST_F(WinLoseTest, LeavingAWonLevelAsksForAnInterstitialExceptAfterTheFirstAndBossLevels) {
    struct Case {
        int32_t level;
        bool interstitial;
        int next;
    };
    // The scene is that of the following level: 5 leads to level 6 in scene 8. After 35 the scenes
    // start over, so level 36 is scene 2 again.
    for (const Case c : {Case{0, false, 3}, Case{4, false, 7}, Case{10, false, 13},
                         Case{5, true, 8}, Case{1, true, 4}, Case{35, true, 2}}) {
        OpenWinPanel(c.level, 100, 0, 0.3f);
        NoAds();
        // Cleared once the panel is open, so only requests made on leaving the level are counted.
        log().Clear();
        StepSeconds(canvas()._timeShowBtnCollect + 0.05);
        ClickControl("BtnWinPanel_Collect");
        ASSERT_TRUE(StepUntil([&] { return scene() == c.next; }, 3)) << c.level;
        EXPECT_EQ(PlayerPrefManager::LevelID(), c.level + 1);
        EXPECT_EQ(InterstitialAsks(), c.interstitial ? 1u : 0u) << c.level;
        // Switched on before the next case loads its level; NoAds is called again only after that
        // load.
        data->SetIsTestGame(true);
    }
}

TEST_F(WinLoseTest, ReplaySendsThePlayerBackToTheFirstLevelOfTheWorldWithFullHealth) {
    struct Case {
        int32_t level;
        int32_t first;
        int scene;
    };
    // Levels 10 and 6 both go back to 6, and 39 goes back to 36. Levels 6 and 0 are already the
    // first of their world and stay where they are.
    for (const Case c : {Case{10, 6, 8}, Case{6, 6, 8}, Case{39, 36, 2}, Case{0, 0, 2}}) {
        // One earlier play is stored, so the attempt lost below is the second, as both event
        // records must report.
        PlayerPrefManager::SetCountPlayLevel(c.level, 1);
        Load(c.level);
        PressStart();
        // A booster offer may come up before the enemy is in play. The wait ends on whichever
        // comes first, and the offer is closed so that the fight can begin.
        StepUntil([&] { return IsActive("BtnBoosterClose") || gm().CurrentEnemy()->IsPlay(); }, 12);
        if (IsActive("BtnBoosterClose")) ClickControl("BtnBoosterClose");
        UntilEnemyInPlay();
        Lose();
        EXPECT_FALSE(Active(canvas()._btnRestart)) << "the replay button waits";
        // Checked 0.1 s before the delay ends and again 0.05 s after it.
        StepSeconds(canvas()._timeShowRestart - 0.1);
        EXPECT_FALSE(Active(canvas()._btnRestart));
        StepSeconds(0.15);
        ASSERT_TRUE(Active(canvas()._btnRestart));
        NoAds();
        log().Clear();
        // A low value makes the refill visible: 12 must become 300.
        PlayerPrefManager::SetCharHP(12);
        ClickControl("BtnLosePanel_Replay");
        EXPECT_EQ(scene(), c.scene) << c.level;
        EXPECT_EQ(PlayerPrefManager::LevelID(), c.first) << c.level;
        EXPECT_EQ(PlayerPrefManager::CharHP(), 300);
        EXPECT_EQ(PlayerPrefManager::CharMixHP(), 500);
        // The event names the level that was lost, not the one the player is sent back to: after
        // losing level 10 it says 10 although the saved level is already 6.
        const std::string line =
            "Kovex Send Event ReStart: {level : " + std::to_string(c.level) + ", attempNum: 2 }";
        EXPECT_TRUE(log().Contains(line)) << line;
        // The comma after the number ends the match, so level 1 would not also match 10. The
        // attempt field is spelled differently here than in the log line, and each is matched as
        // it is written.
        EXPECT_EQ(
            CountAnalytics({"\"service\":\"logger\"", "\"event\":\"level_restart\"",
                            "\"level\":" + std::to_string(c.level) + ",", "\"attemptNun\":2"}),
            1u);
        Step(2);
        // Replaying level 10 asks for an ad although leaving it after a win does not; only level 0
        // is spared here.
        EXPECT_EQ(InterstitialAsks(), c.level >= 1 ? 1u : 0u)
            << c.level << ": an interstitial on replay";
        data->SetIsTestGame(true);
    }
}

}  // namespace
