/*
 * Plays whole levels through the shared level world and checks what the level flow does between
 * the start press and the win or lose panel: health refills, openings, wall passages, rewards,
 * attempt counts, cameras and slow motion. Most tests load a level, set saved values or record
 * fields, press start and then step the loop to a moment just before and just after the expected
 * change. Enemies are beaten with a single huge blow, because the duel itself is not under test.
 * Saved health is read when a level loads, so a test sets it before the load to check loading and
 * after it to check the start press.
 */
#include "combat/game_manager.h"

#include <functional>

#include "combat/giftbox_animal_controller.h"
#include "runner/map_manager.h"
#include "support/level_world.h"

namespace {

using engine::testing::LevelWorld;

// Each test names its moments in loop seconds from a start time it took itself, usually right
// after the start press.
class LevelFlowTest : public LevelWorld {
  protected:
    // Reads the active flag of the box's body, so the controller's own object being on does not
    // count as shown.
    bool GiftboxShown() { return gm()._giftboxAnimalCtrl->_bodyTranfom->gameObject().activeSelf(); }
    bool BossImageShown() { return canvas()._imgBossFight->activeSelf(); }
    // Seconds since `t0` (loop time).
    static double Since(double t0) { return engine::Time::time() - t0; }
    // Steps to an absolute moment after t0, so the overshoot of one call does not add up in the
    // next. The small tolerance keeps rounding in the summed frame times from costing an extra
    // frame, and a moment already past steps nothing.
    void StepTo(double t0, double at) {
        while (Since(t0) < at - 1e-6)
            Step();
    }
    size_t LogCount(const std::string& fragment) {
        size_t n = 0;
        for (const auto& line : log().lines())
            n += line.text.find(fragment) != std::string::npos ? 1 : 0;
        return n;
    }
};

// The camera operations switch the scene's camera objects in their own order.
TEST(LevelCameras, EachOperationSwitchesItsCamerasAndKeepsTheCurrentOne) {
    engine::testing::World world;
    GameManager& gm = world.Make("GameManager").AddComponent<GameManager>();
    engine::GameObject* cams[5];
    const char* names[5] = {"Start", "Follow", "Shop", "Finish", "EnemyDie"};
    for (int i = 0; i < 5; ++i) {
        cams[i] = &world.Make(names[i]);
        // All cameras begin switched off, so a 1 in the state string can only come from an
        // operation under test.
        cams[i]->SetActive(false);
    }
    gm._cameraStart = cams[0];
    gm._cameraFollow = cams[1];
    gm._cameraShop = cams[2];
    gm._cameraFinish = cams[3];
    gm._cameraFollowEnemyDie = cams[4];
    // Writes one digit per camera in the order of the array, so 01000 means that the follow camera
    // alone is on.
    auto state = [&] {
        std::string s;
        for (auto* c : cams)
            s += c->activeSelf() ? '1' : '0';
        return s;
    };
    struct Step {
        std::function<void()> op;
        const char* active;  // Start Follow Shop Finish EnemyDie
        int current;         // index into cams, -1 for none
    };
    // The rows run on one manager and each starts from the state the row before left, so their
    // order matters. The creative view shows the start camera but leaves the follow camera as the
    // current one, which is how switching it off finds its way back to 01000. Closing the shop
    // ends on the start camera.
    const Step steps[] = {
        {[&] { gm.UseCameraStart(); }, "10000", 0},
        {[&] { gm.UseCameraFollow(); }, "01000", 1},
        {[&] { gm.UseCameraCreative(true); }, "10000", 1},
        {[&] { gm.UseCameraCreative(false); }, "01000", 1},
        {[&] { gm.UseCameraStart(); }, "10000", 0},
        {[&] { gm.CameraOpenShop(true); }, "00100", 2},
        {[&] { gm.CameraOpenShop(false); }, "10000", 0},
        {[&] { gm.CameraFinishShow(); }, "00010", 3},
    };
    int i = 0;
    for (const Step& s : steps) {
        s.op();
        EXPECT_EQ(state(), s.active) << "step " << i;
        EXPECT_EQ(gm.currentCamera(), s.current < 0 ? nullptr : cams[s.current]) << "step " << i;
        ++i;
    }
}

TEST_F(LevelFlowTest, SavedHealthIsRefilledWhenTheFirstSceneOfEveryWorldLoads) {
    struct Case {
        int32_t level;
        bool refilled;
    };
    // The refilled levels 0, 6 and 36 are multiples of six, the first of their worlds. Levels 5
    // and 11 close a world and keep 77 and 88 while loading; their refill belongs to the start
    // press. The odd values 77 and 88 cannot be mistaken for the full 300 and 500.
    for (const Case c : {Case{0, true}, Case{6, true}, Case{36, true}, Case{1, false},
                         Case{4, false}, Case{5, false}, Case{11, false}}) {
        PlayerPrefManager::SetCharHP(77);
        PlayerPrefManager::SetCharMixHP(88);
        Load(c.level);
        EXPECT_EQ(PlayerPrefManager::CharHP(), c.refilled ? 300 : 77) << c.level;
        EXPECT_EQ(PlayerPrefManager::CharMixHP(), c.refilled ? 500 : 88) << c.level;
        // The fighter's record must follow the plain health here, not the hybrid's 88 or 500.
        EXPECT_EQ(player().CharacterInfo().HP, c.refilled ? 300 : 77) << "the fighter's record";
        EXPECT_TRUE(canvas()._startPanel->activeSelf());
        EXPECT_EQ(gm().currentCamera(), gm()._cameraStart.get());
    }
}

TEST_F(LevelFlowTest, AFighterLeftWithNoHealthStartsTheNextLaunchWithFullHealth) {
    struct Case {
        int32_t hp, mixHp;
        bool hybrid;
        int32_t hpAfter, mixHpAfter, fighterHp;
    };
    // Level 3 does not open a world, so a refill here can only come from the empty health. The two
    // pools are judged apart: with 0 and 88 the plain one becomes 300 and the other stays 88. With
    // 77 and 0 only the hybrid pool is filled, and the selected hybrid fights with 500. A negative
    // value counts as empty, and the last case shows that health above zero is left alone.
    for (const Case c : {Case{0, 88, false, 300, 88, 300}, Case{77, 0, true, 77, 500, 500},
                         Case{-5, 88, false, 300, 88, 300}, Case{77, 88, false, 77, 88, 77}}) {
        PlayerPrefManager::SetCharHP(c.hp);
        PlayerPrefManager::SetCharMixHP(c.mixHp);
        PlayerPrefManager::SetUnlockChar(4, true);
        PlayerPrefManager::SetCharSelectID(c.hybrid ? 4 : 0);
        Load(3);
        EXPECT_EQ(PlayerPrefManager::CharHP(), c.hpAfter) << c.hp;
        EXPECT_EQ(PlayerPrefManager::CharMixHP(), c.mixHpAfter) << c.mixHp;
        EXPECT_EQ(player().CharacterInfo().HP, c.fighterHp);
    }
}

TEST_F(LevelFlowTest, TheLastLevelOfAWorldRefillsHealthAtEveryStartAlsoAfterARevive) {
    for (const int32_t level : {5, 11, 17}) {
        Load(level);
        // Set after the load, so the jump from 77 to 300 has to come from the start press.
        PlayerPrefManager::SetCharHP(77);
        PressStart();
        EXPECT_EQ(PlayerPrefManager::CharHP(), 300) << level;
        EXPECT_EQ(PlayerPrefManager::CharMixHP(), 500);
        EXPECT_EQ(player().CharacterInfo().HP, 300);
        // Read after the first start, so the level's bonus is already in it. The second start must
        // arrive at the same number, not add the bonus again.
        const int32_t damage = player().CharacterInfo().Damage;
        if (!player().IsNewControll()) UntilEnemyInPlay();
        Lose();
        Revive();
        EXPECT_EQ(PlayerPrefManager::CharHP(), 150) << "the revive's own refill";
        PressStart();
        EXPECT_EQ(PlayerPrefManager::CharHP(), 300) << level;
        EXPECT_EQ(player().CharacterInfo().HP, 300);
        EXPECT_EQ(player().CharacterInfo().Damage, damage) << "the level bonus does not stack";
    }
}

TEST_F(LevelFlowTest, GiftBoxOpensOnlyAboveLevelThreeOnTheRightPositionsAndOnlyOnce) {
    struct Case {
        int32_t level;
        bool gift;
    };
    // The levels with a box are 7, 9, 13 and 15, which leave 1 or 3 when divided by six. Levels 1
    // and 3 stand on the same positions but are too low, while 12, 18 and 24 are high enough but
    // open a world.
    for (const Case c :
         {Case{0, false}, Case{1, false}, Case{3, false}, Case{7, true}, Case{9, true},
          Case{13, true}, Case{15, true}, Case{18, false}, Case{24, false}, Case{12, false}}) {
        Load(c.level);
        PressStart();
        const double t0 = engine::Time::time();
        EnemyController* first = gm().CurrentEnemy();
        ASSERT_NE(first, nullptr);
        // The checks at 0.95 and 1.1 s enclose the one-second mark. After it either the box or the
        // first enemy is showing, never both.
        StepTo(t0, 0.95);
        EXPECT_FALSE(first->gameObject().activeSelf()) << c.level;
        StepTo(t0, 1.1);
        EXPECT_EQ(GiftboxShown(), c.gift) << c.level;
        EXPECT_EQ(first->gameObject().activeSelf(), !c.gift)
            << c.level << ": the first enemy walks in 1 s after the start press";
        EXPECT_TRUE(canvas()._combatUI->activeSelf());
        if (!c.gift) continue;
        // The enemy waits for the booster panel to close.
        ASSERT_TRUE(StepUntil([&] { return IsActive("BtnBoosterClose"); }, 6)) << c.level;
        // Three seconds is well past the usual one-second walk-in, so an enemy still hidden is
        // waiting for the panel and not merely late.
        StepSeconds(3);
        EXPECT_FALSE(first->gameObject().activeSelf());
        ClickControl("BtnBoosterClose");
        UntilEnemyInPlay();
        // After a revive the enemy walks in again and no gift box comes.
        Lose();
        Revive();
        // The first box has to be gone before the new start; otherwise the check below could not
        // tell it from a second one.
        ASSERT_TRUE(StepUntil([&] { return !GiftboxShown(); }, 5));
        PressStart();
        StepSeconds(1.1);
        EXPECT_FALSE(GiftboxShown()) << c.level;
        EXPECT_TRUE(gm().CurrentEnemy()->gameObject().activeSelf()) << c.level;
    }
}

TEST_F(LevelFlowTest, BoostersTakenAtTheGiftBoxRaiseTheRewardAndTheFighter) {
    Load(7);
    // Both baselines are taken before the start press, so the differences at the end are those of
    // the boosters alone.
    const int32_t coins = gm()._earnCoin;
    const int32_t damage = player().CharacterInfo().Damage;
    PressStart();
    ASSERT_TRUE(StepUntil([&] { return IsActive("BtnBoosterClose"); }, 6));
    Step();
    for (const char* buy : {"BtnBuyCoin", "BtnBuyHP", "BtnBuyATK"})
        ClickControl(buy);
    // Looked up again once all three are bought. The lookup must still succeed: a used button
    // stays on the panel and only stops taking clicks.
    for (const char* buy : {"BtnBuyCoin", "BtnBuyHP", "BtnBuyATK"}) {
        auto control = engine::EventSystem::FindControl(buy);
        ASSERT_TRUE(control.has_value());
        EXPECT_FALSE(control->interactable) << buy << " is used";
    }
    ClickControl("BtnBoosterClose");
    EXPECT_EQ(player().fakeHP(), 100);
    EXPECT_EQ(player().CharacterInfo().Damage, damage + 25);
    UntilEnemyInPlay();
    // The loop does not assume a number of enemies; it ends when the last death wins the level.
    // The reward is read only then: the level's own coins plus 250 from the coin booster.
    while (!gm().IsEndGame()) {
        UntilEnemyInPlay(20);
        gm().CurrentEnemy()->GiveDame(1000000);
    }
    EXPECT_EQ(canvas().earnCoinReward(), coins + 250);
}

// At the first start the image shows from 2 to 3 s, and its end brings up the gift box and the
// HUD. The checks sit 0.05 s on either side of both edges.
TEST_F(LevelFlowTest, BossLevelsShowTheBossImageThenTheGiftBoxAtFirstStart) {
    for (const int32_t level : {4, 10}) {
        Load(level);
        PressStart();
        const double t0 = engine::Time::time();
        EXPECT_FALSE(canvas()._combatUI->activeSelf()) << "the image routine shows the HUD";
        StepTo(t0, 1.95);
        EXPECT_FALSE(BossImageShown()) << level;
        StepTo(t0, 2.05);
        EXPECT_TRUE(BossImageShown()) << level;
        StepTo(t0, 2.95);
        EXPECT_TRUE(BossImageShown());
        StepTo(t0, 3.05);
        EXPECT_FALSE(BossImageShown());
        EXPECT_TRUE(GiftboxShown()) << level;
        EXPECT_TRUE(canvas()._combatUI->activeSelf());
        ASSERT_TRUE(StepUntil([&] { return IsActive("BtnBoosterClose"); }, 6));
        ClickControl("BtnBoosterClose");
        UntilEnemyInPlay();
        Lose();
        Revive();
        StepUntil([&] { return !GiftboxShown(); }, 5);
        PressStart();
        const double t1 = engine::Time::time();
        StepTo(t1, 2.05);
        EXPECT_TRUE(BossImageShown()) << "the image shows again after a revive";
        // After a revive the image ends at 3 s and no box follows, so the boss's own one-second
        // walk-in delay starts there and it is active just after 4 s.
        StepTo(t1, 3.05 + 1.05);
        EXPECT_FALSE(GiftboxShown());
        EXPECT_TRUE(gm().CurrentEnemy()->gameObject().activeSelf()) << "the boss walks in";
    }
}

TEST_F(LevelFlowTest, TheBossIsNeverTheChosenAnimalAndIsKeptThroughRevives) {
    Load(4);
    ASSERT_GE(gm()._enemyBossCtrls.size(), 2u);
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        for (size_t b = 0; b < gm()._enemyBossCtrls.size(); ++b) {
            // Seeding before the load makes the draw repeatable for each seed. Each boss in turn
            // is made the player's animal, so every one of them has to be left out at some point.
            engine::Random::InitState(seed);
            const int32_t chosen = gm()._enemyBossCtrls[b]->CharacterInfo().ID;
            PlayerPrefManager::SetCharSelectID(chosen);
            Load(4);
            PressStart();
            ASSERT_EQ(gm()._enemyCtrls.size(), 1u);
            // Kept to compare identity after the revive. No level is loaded in between, so the
            // same object must still be in the list.
            EnemyController* boss = gm()._enemyCtrls[0].get();
            EXPECT_NE(boss->CharacterInfo().ID, chosen) << seed;
            EXPECT_NE(std::find(gm()._enemyBossCtrls.begin(), gm()._enemyBossCtrls.end(),
                                gm()._enemyCtrls[0]),
                      gm()._enemyBossCtrls.end());
            // The long path through a death and a revive is run once, for the first seed and the
            // first boss; the other rounds check only the choice.
            if (seed > 1 || b > 0) continue;
            StepUntil([&] { return IsActive("BtnBoosterClose"); }, 8);
            ClickControl("BtnBoosterClose");
            UntilEnemyInPlay();
            Lose();
            Revive();
            PressStart();
            ASSERT_EQ(gm()._enemyCtrls.size(), 1u);
            EXPECT_EQ(gm()._enemyCtrls[0].get(), boss) << "the choice survives the revive";
        }
    }
    // The selection is a saved preference and not part of the level, so it is set back to animal
    // 0.
    PlayerPrefManager::SetCharSelectID(0);
}

TEST_F(LevelFlowTest, AtMostOneWallPassageAndOnlyFromLevelThree) {
    struct Case {
        int32_t level;
        bool wallsPossible;
    };
    // A level from 3 on with three enemies or more and no opening of its own (no gift box, no
    // boss), so both gaps between enemies are tried.
    int32_t wallLevel = -1;
    // None of the candidates leaves 1 or 4 when divided by six, and level 3 is too low for a gift
    // box. The first one with three enemies is taken; if none has them, the -1 fails the assertion
    // below.
    for (const int32_t n : {3, 5, 8, 11, 14, 17, 20, 23}) {
        Load(n);
        if (gm()._enemyCtrls.size() >= 3) {
            wallLevel = n;
            break;
        }
    }
    ASSERT_GE(wallLevel, 3) << "no level with three enemies";
    for (const Case c : {Case{1, false}, Case{wallLevel, true}}) {
        int32_t walls = 0;
        for (uint64_t seed = 1; seed <= 8; ++seed) {
            Load(c.level);
            // Seeded after the load here, so random numbers used while loading cannot shift the
            // ones the level flow draws from the start press on.
            engine::Random::InitState(seed);
            PressStart();
            MapManager& map = *MapManager::Instance();
            const size_t count = gm()._enemyCtrls.size();
            // Three enemies leave two gaps, which the limit of one passage needs to mean anything.
            // Two enemies still leave one gap, enough to show that level 1 raises no wall.
            ASSERT_GE(count, c.wallsPossible ? 3u : 2u);
            int32_t passages = 0;
            for (size_t i = 0; i < count; ++i) {
                UntilEnemyInPlay(20);
                gm().CurrentEnemy()->GiveDame(1000000);
                if (i + 1 == count) break;
                // Read without a step after the blow: the death itself decides on the wall, and
                // the current enemy is already the next one.
                if (map.isWallAvailable()) {
                    ++passages;
                    EXPECT_FALSE(gm().CurrentEnemy()->gameObject().activeSelf())
                        << "the next enemy waits until the fighter is past the wall";
                    ASSERT_TRUE(StepUntil([&] { return map.isAttack(); }, 10));
                    EXPECT_TRUE(gm()._cameraStart->activeSelf()) << "the wall's camera";
                    ASSERT_TRUE(StepUntil([&] { return !map.isWallAvailable(); }, 10));
                    EXPECT_FALSE(gm()._cameraStart->activeSelf());
                }
            }
            EXPECT_LE(passages, 1) << c.level << " seed " << seed;
            EXPECT_TRUE(gm().IsEndGame()) << "the last death wins at once";
            walls += passages;
        }
        // A single seed may well give no wall, so only the sum over all eight is required to be
        // above zero.
        if (c.wallsPossible) {
            EXPECT_GT(walls, 0) << "a coin flip over eight scenes";
        } else {
            EXPECT_EQ(walls, 0);
        }
    }
}

TEST_F(LevelFlowTest, TheRewardComesFromTheSceneBelowLevelEighteenAndFromTheLoopAbove) {
    struct Case {
        int32_t level;
        int32_t earnCharID;
        bool loop;
    };
    // Levels 17 and 18 lie on either side of the limit. A negative animal id in the scene, such as
    // -5, reaches the canvas as -1, meaning no animal.
    for (const Case c :
         {Case{17, 3, false}, Case{17, -5, false}, Case{18, 3, true}, Case{40, 3, true}}) {
        Load(c.level);
        // The canvas and the loop get different ranges, so the result shows which one was used:
        // 0.1 to 0.2 must survive below level 18, and 0.4 to 0.7 must replace it from there on.
        canvas()._startValueReward = 0.1f;
        canvas()._endValueReward = 0.2f;
        gm()._earnCoin = 135;
        gm()._earnCharID = c.earnCharID;
        gm()._loopSceneReward = {0.4f, 0.7f};
        gm().UseBoosterCoin();
        gm().WinGame();
        EXPECT_TRUE(gm().IsEndGame());
        EXPECT_EQ(canvas().earnCoinReward(), 385) << "the coin booster adds 250";
        if (!c.loop) {
            EXPECT_EQ(canvas().idAnimalRW(), c.earnCharID < 0 ? -1 : c.earnCharID) << c.level;
            EXPECT_FLOAT_EQ(canvas()._startValueReward, 0.1f);
            EXPECT_FLOAT_EQ(canvas()._endValueReward, 0.2f);
        } else {
            // No particular id is expected in the loop; an entry the canvas knows passes if it is
            // not a hybrid and is still locked.
            const int32_t id = canvas().idAnimalRW();
            const ItemCharacterData* entry = canvas().GetItemCharacterData(id);
            ASSERT_NE(entry, nullptr) << c.level;
            EXPECT_FALSE(entry->CharacterInfo.IsHybrid);
            EXPECT_FALSE(PlayerPrefManager::GetUnlockChar(id)) << "a locked animal";
            EXPECT_FLOAT_EQ(canvas()._startValueReward, 0.4f);
            EXPECT_FLOAT_EQ(canvas()._endValueReward, 0.7f);
        }
    }
}

TEST_F(LevelFlowTest, AttemptsAreCountedAtTheFirstStartOnlyAndReportedThroughout) {
    // Three earlier attempts are on record, so this start has to be number 4, which is also the
    // number the fail and completed events carry later.
    PlayerPrefManager::SetCountPlayLevel(4, 3);
    Load(4);
    PressStart();
    EXPECT_EQ(PlayerPrefManager::GetCountPlayLevel(4), 4);
    EXPECT_TRUE(log().Contains("Kovex Send Event Start: {level : 4, attempNum: 4 }"));
    // The log line writes attempNum and the analytics payload attemptNun. Both are matched as
    // plain text, so renaming either key breaks these checks.
    EXPECT_EQ(
        CountAnalytics({"\"service\":\"logger\"", "\"event\":\"level_start\"", "\"attemptNun\":4"}),
        1u);
    EXPECT_EQ(
        CountAnalytics({"\"service\":\"progression\"", "\"status\":\"start\"", "\"name\":\"4\""}),
        1u);
    StepUntil([&] { return IsActive("BtnBoosterClose"); }, 8);
    ClickControl("BtnBoosterClose");
    UntilEnemyInPlay();
    Lose();
    EXPECT_TRUE(log().Contains("Kovex Send Event Fail: {level : 4, attempNum: 4 }"));
    EXPECT_EQ(
        CountAnalytics({"\"service\":\"logger\"", "\"event\":\"level_fail\"", "\"attemptNun\":4"}),
        1u);
    Revive();
    PressStart();
    EXPECT_EQ(PlayerPrefManager::GetCountPlayLevel(4), 4) << "a revive counts no attempt";
    // No attempt number in this filter, so a second start event would be counted whatever number
    // it carried.
    EXPECT_EQ(CountAnalytics({"\"service\":\"logger\"", "\"event\":\"level_start\""}), 1u)
        << "nor sends a start";
    EXPECT_EQ(gm().reviveCount(), 1);
    UntilEnemyInPlay();
    gm().CurrentEnemy()->GiveDame(1000000);
    EXPECT_TRUE(log().Contains("Kovex Send Event Completed: {level : 4, attempNum: 4 }"));
    EXPECT_EQ(CountAnalytics(
                  {"\"service\":\"logger\"", "\"event\":\"level_completed\"", "\"attemptNun\":4"}),
              1u);
    EXPECT_EQ(PlayerPrefManager::GetMissitionProccess(3), 1) << "a boss win counts";
}

TEST_F(LevelFlowTest, ReviveRestoresHalfHealthAndWaitsForTheStartPanelAgain) {
    struct Case {
        bool hybrid;
        int32_t hp;
    };
    // Half of the full 300 and of the hybrid's 500. The flag is set on the loaded record, so the
    // same level serves both cases.
    for (const Case c : {Case{false, 150}, Case{true, 250}}) {
        Load(1);
        player().CharacterInfo().IsHybrid = c.hybrid;
        PressStart();
        // Two rounds show that a second revive restores the same amount as the first. The start
        // press closing each round is what lets the next one wait for the enemy.
        for (int32_t revive = 1; revive <= 2; ++revive) {
            UntilEnemyInPlay();
            Lose();
            EXPECT_FALSE(gm().IsEndGame()) << "a loss leaves the level running";
            EXPECT_FALSE(canvas()._combatUI->activeSelf());
            Revive();
            EXPECT_EQ(gm().reviveCount(), revive);
            EXPECT_EQ(player().CharacterInfo().HP, c.hp);
            EXPECT_EQ(c.hybrid ? PlayerPrefManager::CharMixHP() : PlayerPrefManager::CharHP(),
                      c.hp);
            EXPECT_FALSE(player().IsDie());
            EXPECT_FALSE(canvas()._losePanel->activeSelf());
            EXPECT_TRUE(canvas()._startPanel->activeSelf());
            EXPECT_TRUE(gm()._cameraStart->activeSelf());
            EXPECT_FALSE(gm()._cameraFollow->activeSelf());
            PressStart();
        }
        EXPECT_EQ(gm().indexEnemy(), 0) << "the same enemy comes back";
    }
}

TEST_F(LevelFlowTest, AWonDuelRunsToTheFinishAndOpensTheWinPanelTwoSecondsAfterTheHandOver) {
    Load(3);
    PressStart();
    while (!gm().IsEndGame()) {
        UntilEnemyInPlay();
        gm().CurrentEnemy()->GiveDame(1000000);
    }
    MapManager& map = *MapManager::Instance();
    // Checked before any further step: the last death itself has to raise the finish and switch to
    // the start camera.
    EXPECT_TRUE(map._finishPlane->gameObject().activeSelf());
    EXPECT_TRUE(gm()._cameraStart->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return map.isUnFollow(); }, 20));
    EXPECT_FALSE(canvas()._combatUI->activeSelf());
    EXPECT_TRUE(gm()._cameraFinish->activeSelf());
    EXPECT_EQ(gm().currentCamera(), gm()._cameraFinish.get());
    // The hand-over is the moment the map stops following. Samples at 1.9 and 2.1 s after it
    // enclose the two-second delay of the panel.
    StepSeconds(1.9);
    EXPECT_FALSE(canvas()._winPanel->activeSelf());
    StepSeconds(0.2);
    EXPECT_TRUE(canvas()._winPanel->activeSelf());
    for (size_t i = 0; i < gm()._enemyCtrls.size(); ++i)
        EXPECT_TRUE(canvas()._enemyStatus[i]->activeSelf()) << "every enemy marked beaten";
}

TEST_F(LevelFlowTest, SpecialSkillRunsTheSlowMotionInRealTime) {
    Load(1);
    PressStart();
    UntilEnemyInPlay();
    gm().PlayerUseSpecialSkill();
    struct Sample {
        double at;
        float scale;
    };
    // Measured on the real clock, because the loop's own time slows down with the scale under test
    // and would stretch the stages.
    const double t0 = engine::Time::realtimeSinceStartup();
    std::vector<Sample> seen;
    for (int i = 0; i < 70; ++i) {
        Step();
        seen.push_back({engine::Time::realtimeSinceStartup() - t0, engine::Time::timeScale()});
    }
    for (const Sample& s : seen) {
        // The scale goes 1, 0.75, 0.5, 0.75 and back to 1, changing every quarter second. A sample
        // at 0.6 s must read 0.5, while one within 0.01 s of a change is skipped, as the frame may
        // fall on either side of it.
        float expected = 1;
        if (s.at > 0.26 && s.at < 0.49) expected = 0.75f;
        if (s.at > 0.51 && s.at < 0.74) expected = 0.5f;
        if (s.at > 0.76 && s.at < 0.99) expected = 0.75f;
        if (s.at > 0.24 && s.at < 0.26) continue;
        if (s.at > 0.49 && s.at < 0.51) continue;
        if (s.at > 0.74 && s.at < 0.76) continue;
        if (s.at > 0.99 && s.at < 1.01) continue;
        EXPECT_FLOAT_EQ(s.scale, expected) << s.at;
    }
}

}  // namespace
