/*
 * Drives one player fighter through simulated frames and checks its damage, shield, health,
 * swipes, skills and revive, both on the controller and on the HUD it updates. Records enter
 * either straight through the controller, which keeps their health and damage as given, or through
 * the game manager, which puts in the saved health and the level bonus. Input goes in as pointer
 * presses and releases, and its outcome is read after a further frame. Saved preferences and the
 * HUD outlive a single fighter, so tests that loop over cases reset what the next case depends on
 * and destroy the old fighter first.
 */
#include "combat/player_controller.h"

#include "combat/duel_fixture.h"
#include "core/player_pref_manager.h"

namespace {

using duel_testing::DamageRecorder;
using duel_testing::Record;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Shared set-up for the fighter tests. The helpers build on each other: Fighter creates and fills
// a controller, while InPlay and Hybrid call it and then bring the fighter into play or through
// the manager's level flow.
class FighterTest : public engine::testing::GameWorld {
  protected:
    // The square 1000 by 1000 screen is what lets Swipe turn viewport units into pixels with one
    // factor for both axes. The HUD is built here so that it exists before a test makes its
    // fighter.
    void SetUp() override {
        engine::Screen::SetResolution(1000, 1000);
        PlayerPrefManager::SetTutorialControlCompleted(true);
        hud = duel_testing::MakeHud();
    }
    // The resolution is a static setting of the engine, so it is put back to 1080 by 1920 for
    // tests that run afterwards.
    void TearDown() override {
        GameWorld::TearDown();
        engine::Screen::SetResolution(1080, 1920);
    }
    // A fighter set up from the record (started on the next frame).
    PlayerController& Fighter(const ::CharacterInfo& info) {
        PlayerController& p = duel_testing::MakeFighter(info);
        Step();
        // This bypasses the game manager, so the level bonus is not added: a record with damage 40
        // stays at 40. Tests about the bonus or the saved health pass a record through
        // GameManager::SetPlayerData as well.
        p.SetPlayerData(info, false);
        return p;
    }
    // A hybrid at level 3 (damage 40 + 10) with the given skill, set up by the level flow the
    // way a level start does it.
    struct HybridInPlay {
        // The two references point at components living in the test world, so they are good only
        // until the test destroys those objects. The record is a separate copy that still holds
        // the plain damage of 40, without the level bonus, and can be applied again.
        GameManager& gm;
        PlayerController& p;
        ::CharacterInfo record;
    };
    HybridInPlay Hybrid(int32_t skill) {
        GameManager& gm = Make("GameManager").AddComponent<GameManager>();
        ::CharacterInfo info = Record(0, 500, 40, 1);
        info.IsHybrid = true;
        info.SpecialSkillID = skill;
        PlayerPrefManager::SetLevelChar(0, 3);
        // Health is saved whenever it drops, so this resets it for each case. Without it, a case
        // that ends at 450 would hand 450 to the next one, which counts on 500.
        PlayerPrefManager::SetCharMixHP(500);
        PlayerController& p = Fighter(info);
        // The manager has to know the fighter before its SetPlayerData runs, because the level and
        // damage it works out are expected on this controller.
        gm._playerCtrl = &p;
        ::CharacterInfo copy = info;
        gm.SetPlayerData(copy, false);
        return {gm, p, info};
    }
    // A fighter that has walked to its play position.
    PlayerController& InPlay(const ::CharacterInfo& info) {
        PlayerController& p = Fighter(info);
        p.StartGame();
        // EXPECT is used because the ASSERT macros need a function returning void. A fighter that
        // does not arrive within 3 seconds is therefore reported, but the test goes on with it.
        EXPECT_TRUE(StepUntil([&] { return p.IsPlay(); }, 3));
        return p;
    }
    // A collider tagged as an enemy at world x, under an object that takes damage.
    DamageRecorder& EnemyStandIn(float x) {
        GameObject& owner = Make("EnemyStandIn");
        owner.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
        DamageRecorder& rec = owner.AddComponent<DamageRecorder>();
        GameObject& body = Make("Body", &owner.transform());
        body.SetTag("Enemy");
        body.AddComponent<engine::BoxCollider>(Vector3(0.2f, 2, 1), Vector3(0, 1, 0))
            .SetIsTrigger(true);
        owner.transform().SetPosition({x, 0, 0});
        return rec;
    }
    // A press at `from` and its release `seconds` later at `to` (viewport units).
    void Swipe(Vector2 from, Vector2 to, double seconds) {
        PointerDown({from.x * 1000, from.y * 1000});
        Step();
        // One frame has already passed since the press, so it is taken off the wait. For 0.1
        // seconds that is one frame plus 0.1 minus a frame, which keeps the swipe's length exact
        // for the tests near the time limit.
        StepSeconds(seconds - delta());
        PointerUp({to.x * 1000, to.y * 1000});
        Step();
    }
    duel_testing::Hud hud;
};

// The record's health of 999 must lose to the saved value, 150 for an ordinary fighter and 250 for
// a hybrid. The base depends on the hybrid flag alone, 300 or 500, so both bars stand at one half.
// Damage grows by 5 for each level above 1: level 4 gives 40 + 5 x 3 = 55.
TEST_F(FighterTest, SetPlayerDataAppliesSavedHealthLevelAndTheDamageRule) {
    struct Case {
        bool hybrid;
        int32_t level;
        int32_t damage;
        int32_t hp;
        float bar;
    };
    GameManager& gm = Make("GameManager").AddComponent<GameManager>();
    PlayerPrefManager::SetCharHP(150);
    PlayerPrefManager::SetCharMixHP(250);
    PlayerController& p = Fighter(Record(0, 300, 40, 1));
    gm._playerCtrl = &p;
    for (const Case c : {Case{false, 1, 40, 150, 0.5f}, Case{false, 3, 50, 150, 0.5f},
                         Case{false, 4, 55, 150, 0.5f}, Case{true, 2, 45, 250, 0.5f}}) {
        PlayerPrefManager::SetLevelChar(0, c.level);
        ::CharacterInfo copy = Record(0, 999, 40, 1);
        copy.IsHybrid = c.hybrid;
        gm.SetPlayerData(copy, false);
        EXPECT_EQ(p.CharacterInfo().Damage, c.damage) << c.level;
        EXPECT_EQ(p.CharacterInfo().Level, c.level);
        EXPECT_EQ(p.CharacterInfo().HP, c.hp);
        EXPECT_EQ(p.baseHP(), c.hybrid ? 500 : 300);
        EXPECT_FLOAT_EQ(hud.playerHP->fillAmount(), c.bar);
    }
}

// Each hit is spent on the shield and only the rest reaches the health. With one booster, a hit of
// 150 uses up 100 shield and takes 50 from 120, leaving 70; with two, 50 shield remains and the
// health is untouched. An overkill of 500 on 80 ends at 0, not below.
TEST_F(FighterTest, DamageIsTakenByTheShieldFirstAndHealthStopsAtZero) {
    struct Case {
        const char* what;
        bool hybrid;
        int32_t hp;
        int32_t shieldBoosters;  // +100 each
        int32_t hit;
        int32_t hpAfter;
        int32_t shieldAfter;
        bool dies;
    };
    const Case cases[] = {
        {"plain hit", false, 300, 0, 40, 260, 0, false},
        {"shield absorbs part", true, 120, 1, 150, 70, 0, false},
        {"shield absorbs all", false, 120, 2, 150, 120, 50, false},
        {"overkill", false, 80, 0, 500, 0, 0, true},
        {"exact kill", false, 80, 0, 80, 0, 0, true},
    };
    for (const Case& c : cases) {
        // The value -1 means no saved health here, so the fighter keeps the record's own. It also
        // marks the save as unwritten, which the check after the hit relies on.
        PlayerPrefManager::SetCharHP(-1);
        PlayerPrefManager::SetCharMixHP(-1);
        ::CharacterInfo info = Record(0, c.hp, 10, 1);
        info.IsHybrid = c.hybrid;
        PlayerController& p = Fighter(info);
        for (int i = 0; i < c.shieldBoosters; ++i)
            p.PlayerUseBoosterHP();
        p.GiveDame(c.hit);
        EXPECT_EQ(p.CharacterInfo().HP, c.hpAfter) << c.what;
        EXPECT_EQ(p.fakeHP(), c.shieldAfter) << c.what;
        EXPECT_EQ(p.IsDie(), c.dies) << c.what;
        const int32_t saved =
            c.hybrid ? PlayerPrefManager::CharMixHP() : PlayerPrefManager::CharHP();
        if (c.shieldAfter == 0) {
            EXPECT_EQ(saved, c.hpAfter) << c.what << ": the health is saved at every loss";
        } else {
            EXPECT_EQ(saved, -1) << c.what << ": nothing reached the health";
        }
        // The base is read back from the fighter because boosters raise it, so a fixed 300 or 500
        // would give the wrong fraction in the shielded cases.
        const float base = static_cast<float>(p.baseHP());
        EXPECT_FLOAT_EQ(hud.playerHP->fillAmount(), static_cast<float>(c.hpAfter) / base);
        EXPECT_FLOAT_EQ(hud.fakeHP->fillAmount(),
                        static_cast<float>(c.hpAfter + c.shieldAfter) / base);
        // The old fighter is removed and a frame is run, so that the next case's fighter has the
        // shared HUD to itself.
        engine::Destroy(p.gameObject());
        Step();
    }
}

// Follows a whole death: the hit ends play and hands the body to physics, the level is lost once,
// and a later start state undoes the ragdoll. The manager is needed because losing the level goes
// through it.
TEST_F(FighterTest, DeathTurnsTheRagdollOnAndLosesTheLevelOnce) {
    GameManager& gm = Make("GameManager").AddComponent<GameManager>();
    PlayerController& p = Fighter(Record(0, 50, 10, 1));
    gm._playerCtrl = &p;
    // The pose the record was set up with: what a revive restores.
    std::vector<engine::Vector3> pose;
    // The pose is taken before the fighter moves. Passing true includes inactive parts, so this
    // list and the one read after the fall can be compared index by index.
    for (auto* t :
         p.playerAnimator()->gameObject().GetComponentsInChildren<engine::Transform>(true))
        pose.push_back(t->localPosition());
    p.StartGame();
    ASSERT_TRUE(StepUntil([&] { return p.IsPlay(); }, 3));
    // Clearing the log here leaves only lines caused by the death, so the count of fail events
    // below is exact.
    log().Clear();
    p.GiveDame(60);
    EXPECT_TRUE(p.IsDie());
    EXPECT_FALSE(p.IsPlay());
    EXPECT_FALSE(p.playerAnimator()->enabled());
    ASSERT_FALSE(p.allRigInCharacter().empty());
    for (const auto& rb : p.allRigInCharacter())
        EXPECT_FALSE(rb->isKinematic());
    p.GiveDame(10);  // the enemy's thrust can still reach the fallen fighter
    // Counted after the second hit on purpose: a dead fighter that processed damage again would
    // raise this to 2.
    size_t fails = 0;
    for (const auto& line : log().lines())
        fails += line.text.find("Kovex Send Event Fail") != std::string::npos ? 1 : 0;
    EXPECT_EQ(fails, 1u);
    // This wait serves two checks: the lose panel has time to appear, and the loose bones have
    // time to fall away from the stored pose.
    StepSeconds(2.05);
    EXPECT_TRUE(hud.losePanel->activeSelf());

    // The ragdoll has fallen apart; the revive's start state brings it back: alive, bones
    // restored, ragdoll off.
    auto parts = p.playerAnimator()->gameObject().GetComponentsInChildren<engine::Transform>(true);
    // A different number of parts would make the index-wise comparison meaningless or read out of
    // range, so the test stops here.
    ASSERT_EQ(parts.size(), pose.size());
    float moved = 0;
    for (size_t i = 0; i < parts.size(); ++i)
        moved = std::max(moved, glm::length(parts[i]->localPosition() - pose[i]));
    EXPECT_GT(moved, 0.05f) << "the parts fell";
    // The restored bones are held to 1e-4, far below the 0.05 that at least one of them had to
    // move, so a pose left as it fell cannot pass.
    p.SettingStart();
    EXPECT_FALSE(p.IsDie());
    EXPECT_TRUE(p.playerAnimator()->enabled());
    for (const auto& rb : p.allRigInCharacter())
        EXPECT_TRUE(rb->isKinematic());
    for (size_t i = 0; i < parts.size(); ++i)
        EXPECT_LT(glm::length(parts[i]->localPosition() - pose[i]), 1e-4f) << i;
}

// The blow of 100 lands while the dodge is active, and both the health and its bar must stay full.
// Afterwards attack and dodge must be free again, since a dodge that kept its lock would leave the
// fighter unable to act.
TEST_F(FighterTest, AHitDuringADodgeIsLostEntirely) {
    PlayerController& p = InPlay(Record(0, 300, 10, 0.05f));
    Swipe({0.5f, 0.5f}, {0.5f, 0.3f}, 0.1);
    ASSERT_TRUE(p.IsDodge());
    p.GiveDame(100);
    EXPECT_EQ(p.CharacterInfo().HP, 300);
    EXPECT_FLOAT_EQ(hud.playerHP->fillAmount(), 1);
    StepSeconds(0.45);
    EXPECT_FALSE(p.IsDodge()) << "a dodge lasts _timeDodge";
    EXPECT_TRUE(p.isCanAttack());
    EXPECT_TRUE(p.isCanDodge());
}

// The cases bracket the limits rather than hit them: a move of 0.03 of the screen is too short and
// 0.1 is enough, while 0.1 seconds is quick enough and 0.6 is not. Direction alone then picks
// attack or dodge.
TEST_F(FighterTest, SwipesAttackUpAndDodgeDownOnlyWhenQuickAndLongEnough) {
    struct Case {
        const char* what;
        float dy;
        double seconds;
        bool attack;
        bool dodge;
    };
    const Case cases[] = {
        {"swipe up", 0.1f, 0.1, true, false},
        {"swipe down", -0.1f, 0.1, false, true},
        {"too short", 0.03f, 0.1, false, false},
        {"too slow", 0.1f, 0.6, false, false},
    };
    for (const Case& c : cases) {
        PlayerController& p = InPlay(Record(0, 300, 10, 0.05f));
        // Automatic attack is off so that any attack seen comes from the swipe. The interval then
        // stays at the record's 0.05 instead of being drawn from the random range.
        p.SetAutoAttack(false);
        EXPECT_FLOAT_EQ(p.CharacterInfo().DeltaTimeAttack, 0.05f);
        StepSeconds(0.1);  // the countdown lets an attack start
        Swipe({0.5f, 0.5f}, {0.5f, 0.5f + c.dy}, c.seconds);
        EXPECT_EQ(p.IsAttack(), c.attack) << c.what;
        EXPECT_EQ(p.IsDodge(), c.dodge) << c.what;
        EXPECT_FALSE(p.isMousePress()) << c.what;
        engine::Destroy(p.gameObject());
        Step();
    }
}

// Attack and dodge are both locked for the length of the thrust and released together at its end.
// The countdown to the next attack is likewise stopped during the thrust and runs again
// afterwards.
TEST_F(FighterTest, AttackThrustsAndComesBackAfterTimeAttack) {
    PlayerController& p = InPlay(Record(0, 300, 10, 0.05f));
    p.SetAutoAttack(false);
    StepSeconds(0.1);
    Swipe({0.5f, 0.4f}, {0.5f, 0.6f}, 0.1);
    ASSERT_TRUE(p.IsAttack());
    EXPECT_FALSE(p.isCanAttack());
    EXPECT_FALSE(p.isCanDodge());
    EXPECT_FALSE(p.isAttackCountdown());
    float deepest = 0;
    while (p.IsAttack()) {
        Step();
        // The depth is sampled once per frame, so the deepest sample can fall just short of the
        // turning point at -2.5; the check's tolerance of 0.2 allows for that.
        deepest = std::min(deepest, p.BodyChar()->localPosition().x);
    }
    EXPECT_NEAR(deepest, -2.5f, 0.2f) << "the thrust reaches the attack point";
    EXPECT_NEAR(p.BodyChar()->localPosition().x, 0, 1e-4);
    EXPECT_TRUE(p.isCanAttack());
    EXPECT_TRUE(p.isCanDodge());
    EXPECT_TRUE(p.isAttackCountdown());
}

TEST_F(FighterTest, AutomaticAttackStrikesOnArrivalAndAgainRightAfterEachAttack) {
    ::CharacterInfo info = Record(0, 300, 10, 0.05f);
    // Equal ends make the random draw certain to be 2. The long interval also shows that the
    // second attack, which comes one frame after the first, did not wait for the countdown.
    info.RandomDeltaTimeAttack = {2, 2};
    PlayerController& p = Fighter(info);
    p.SetAutoAttack(true);
    EXPECT_FLOAT_EQ(p.CharacterInfo().DeltaTimeAttack, 2) << "drawn from the range";
    // Called after automatic attack is switched on, so that the start state sees the mode and
    // holds the attack back until arrival.
    p.SettingStart();
    EXPECT_FALSE(p.isCanAttack()) << "automatic attack waits for the arrival";
    p.StartGame();
    ASSERT_TRUE(StepUntil([&] { return p.IsPlay(); }, 3));
    Step();
    EXPECT_TRUE(p.IsAttack()) << "arrival lets the first attack go";
    StepUntil([&] { return !p.IsAttack(); }, 2);
    Step();
    EXPECT_TRUE(p.IsAttack()) << "the end of an attack lets the next one go at once";
}

// A thrust stopped by an enemy must deal the record's damage of 33 once, then return early instead
// of running on to -2.5.
TEST_F(FighterTest, AContactDuringTheAttackDealsDamageAndRecoils) {
    PlayerController& p = InPlay(Record(0, 300, 33, 0.05f));
    p.SetAutoAttack(false);
    DamageRecorder& enemy = EnemyStandIn(-1.5f);
    StepSeconds(0.1);
    Swipe({0.5f, 0.4f}, {0.5f, 0.6f}, 0.1);
    ASSERT_TRUE(StepUntil([&] { return !enemy.hits.empty(); }, 1));
    EXPECT_EQ(enemy.hits, std::vector<int32_t>{33});
    // The recoil lasts A x (x / -2.5) x 0.5 and ends at the rest point with the flags back.
    const float x = p.BodyChar()->localPosition().x;
    EXPECT_LT(x, -0.4f);
    // The return takes less time the earlier the contact came. A contact at -1.25, half of the
    // full reach, would give 0.4 x 0.5 x 0.5 = 0.1 seconds. Two extra frames cover the rounding to
    // whole frames.
    const double recoil = 0.4 * (x / -2.5) * 0.5;
    StepSeconds(recoil + 2 * delta());
    EXPECT_FALSE(p.IsAttack());
    EXPECT_NEAR(p.BodyChar()->localPosition().x, 0, 1e-4);
    EXPECT_TRUE(p.isCanAttack());
    EXPECT_EQ(enemy.hits.size(), 1u) << "one hit per attack";
}

// Both fighters land three hits, but only the hybrid's meter counts them, and three are enough to
// fill it and bring up the button.
TEST_F(FighterTest, HybridHitsChargeTheSkillMeterAndShowItsButtonWhenFull) {
    struct Case {
        bool hybrid;
        bool buttonShown;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        ::CharacterInfo info = Record(0, 300, 5, 0.05f);
        info.IsHybrid = c.hybrid;
        PlayerController& p = InPlay(info);
        p.SetAutoAttack(false);
        DamageRecorder& enemy = EnemyStandIn(-1.5f);
        for (int hit = 0; hit < 3; ++hit) {
            StepSeconds(0.1);
            Swipe({0.5f, 0.4f}, {0.5f, 0.6f}, 0.1);
            // Waits for the return to finish as well as for the attack flag, otherwise the next
            // swipe could be ignored and the hit count would come out below 3.
            StepUntil([&] { return p.isCanAttack() && !p.IsAttack(); }, 2);
        }
        EXPECT_EQ(enemy.hits.size(), 3u);
        EXPECT_EQ(p.curSpecialSkillValue(), c.hybrid ? 3 : 0);
        EXPECT_EQ(hud.btnSpecialSkill->activeSelf(), c.buttonShown);
        if (c.hybrid) {
            EXPECT_FLOAT_EQ(hud.skill->fillAmount(), 1);
        }
        engine::Destroy(p.gameObject());
        engine::Destroy(enemy.gameObject());
        // The button belongs to the shared HUD and stays shown after the fighter is gone. Hiding
        // it by hand keeps the hybrid case from deciding the result of the ordinary one.
        hud.btnSpecialSkill->SetActive(false);
        Step();
    }
}

// Damage goes 40, then 50 with the level bonus, 75 with the attack booster and 150 while a buff
// doubles it, and must come back to 75 rather than 50. For skill 0, a hit of 350 eats the 300
// shield and takes 50 from 500, leaving 450; under skill 3 the same shield stays whole.
TEST_F(FighterTest, SkillsOfAHybridBuffOrGuardWhileTheyRun) {
    struct Case {
        int32_t skill;
        bool buff;
        int32_t hit;  // taken while the skill runs
        int32_t hpDuring;
        int32_t shieldDuring;
    };
    // Skill 0's extra 300 shield is consumed first; every other skill takes no damage at all.
    const Case cases[] = {{0, true, 200, 500, 100},
                          {0, true, 350, 450, 0},
                          {3, true, 200, 500, 300},
                          {1, false, 200, 500, 0}};
    for (const Case& c : cases) {
        auto [gm, p, info] = Hybrid(c.skill);
        ASSERT_EQ(p.CharacterInfo().Damage, 50) << "level 3: +10";
        p.PlayerUseBoosterAtk();
        EXPECT_EQ(p.CharacterInfo().Damage, 75);
        p.PlayerUseSpecialSkill();
        EXPECT_EQ(p.CharacterInfo().Damage, c.buff ? 150 : 75) << c.skill;
        EXPECT_TRUE(p._specialSkill[c.skill].EffectGO->activeSelf());
        EXPECT_FLOAT_EQ(p.BodyChar()->localScale().x, c.buff ? 1.5f : 1.0f);
        p.GiveDame(c.hit);
        EXPECT_EQ(p.CharacterInfo().HP, c.hpDuring) << c.skill;
        EXPECT_EQ(p.fakeHP(), c.shieldDuring) << c.skill;
        // A skill runs for 101 steps of 0.05 seconds, which is 5.05 seconds; the extra 0.1 makes
        // sure its end has been handled.
        StepSeconds(5 * 1.01 + 0.1);
        EXPECT_FALSE(p.isUseSpecialSkill());
        EXPECT_FALSE(p._specialSkill[c.skill].EffectGO->activeSelf());
        EXPECT_EQ(p.CharacterInfo().Damage, 75) << c.skill;
        EXPECT_EQ(p.baseHP(), 500);
        EXPECT_FLOAT_EQ(p.BodyChar()->localScale().x, 1);
        if (c.buff) {
            EXPECT_FLOAT_EQ(hud.fakeHP->fillAmount(), 0);
            EXPECT_EQ(p.fakeHP(), 0) << "back to the shield it had before";
        }
        engine::Destroy(p.gameObject());
        engine::Destroy(gm.gameObject());
        Step();
    }
}

// The dangerous moment is a reset inside the skill's time. After a revive the damage is still 100
// and the end must halve it to 50; after a new record it is already 50, and halving again would
// leave 25.
TEST_F(FighterTest, ABuffEndingAfterAResetUndoesOnlyWhatIsStillDoubled) {
    enum class Reset { Revive, NewRecord };
    struct Case {
        const char* what;
        Reset reset;  // within the skill's time
    };
    // Either way the fighter fights on with its own damage of 50 after the end: a revive
    // resets the health base only, so the end still halves the doubled damage; a new record
    // brings a fresh damage that the end must leave alone.
    const Case cases[] = {{"ordinary revive", Reset::Revive},
                          {"new record and a new start", Reset::NewRecord}};
    for (const Case& c : cases) {
        auto [gm, p, info] = Hybrid(0);
        p.PlayerUseSpecialSkill();
        ASSERT_EQ(p.CharacterInfo().Damage, 100) << c.what;
        // Two seconds is well within the 5.05 the skill lasts, so the reset meets a buff that is
        // still running.
        StepSeconds(2);
        if (c.reset == Reset::Revive) {
            gm.RevivePlayer();
            EXPECT_EQ(p.baseHP(), 500) << c.what;
        } else {
            ::CharacterInfo copy = info;
            gm.SetPlayerData(copy, false);
            p.SettingStart();
            ASSERT_EQ(p.CharacterInfo().Damage, 50) << c.what;
        }
        // A full skill length is waited on top of the 2 seconds already gone, so the end has
        // passed even if it is counted from the reset.
        StepSeconds(5 * 1.01);
        EXPECT_FALSE(p.isUseSpecialSkill()) << c.what;
        EXPECT_EQ(p.CharacterInfo().Damage, 50) << c.what;
        EXPECT_EQ(p.baseHP(), 500) << c.what;
        EXPECT_FLOAT_EQ(p.BodyChar()->localScale().x, 1) << c.what;
        EXPECT_FALSE(p._specialSkill[0].EffectGO->activeSelf()) << c.what;
        EXPECT_EQ(p.fakeHP(), 0) << c.what << ": the buff's shield is gone";
        engine::Destroy(p.gameObject());
        engine::Destroy(gm.gameObject());
        Step();
    }
}

// The end keeps the smaller of the shield noted at the start and the shield left, so the buff can
// neither leave extra shield behind nor give back what was lost.
TEST_F(FighterTest, TheBuffsEndKeepsTheSmallerShieldAndHalvesDamageDownwards) {
    struct Case {
        int32_t shieldBefore;  // boosters before the skill
        int32_t taken;         // during the skill
        int32_t shieldAfter;
    };
    // Before: 100 shield; the buff adds 300 (400); a hit of 50 leaves 350 -> back to 100.
    // Before: 100; a hit of 360 leaves 40 -> 40 stays.
    for (const Case c : {Case{100, 50, 100}, Case{100, 360, 40}}) {
        ::CharacterInfo info = Record(0, 500, 75, 1);
        info.IsHybrid = true;
        info.SpecialSkillID = 0;
        PlayerController& p = Fighter(info);
        p.PlayerUseBoosterHP();
        ASSERT_EQ(p.fakeHP(), c.shieldBefore);
        p.PlayerUseSpecialSkill();
        // The shield from before the skill is noted when the skill starts, since the end compares
        // against it.
        EXPECT_EQ(p.prevFakeHp(), c.shieldBefore);
        EXPECT_EQ(p.CharacterInfo().Damage, 150);
        p.CharacterInfo().Damage = 75;  // odd, so the end's integer half shows
        p.GiveDame(c.taken);
        StepSeconds(5 * 1.01 + 0.1);
        EXPECT_EQ(p.fakeHP(), c.shieldAfter) << c.taken;
        EXPECT_EQ(p.CharacterInfo().Damage, 37);
        engine::Destroy(p.gameObject());
        Step();
    }
}

TEST_F(FighterTest, TheSkillMeterDrainsInAHundredAndOneSteps) {
    ::CharacterInfo info = Record(0, 300, 10, 1);
    info.IsHybrid = true;
    info.SpecialSkillID = 1;
    PlayerController& p = Fighter(info);
    p.PlayerUseSpecialSkill();
    EXPECT_FALSE(p.specialSkillAvalible());
    EXPECT_FALSE(hud.btnSpecialSkill->activeSelf());
    StepSeconds(0.05 + delta());
    EXPECT_FLOAT_EQ(hud.skill->fillAmount(), 1.0f) << "first step shows 1.00";
    StepSeconds(2.5);
    EXPECT_NEAR(hud.skill->fillAmount(), 0.5f, 0.03f);
    EXPECT_TRUE(p.isUseSpecialSkill());
    StepSeconds(2.5 + 0.05);
    EXPECT_FLOAT_EQ(hud.skill->fillAmount(), 0);
    EXPECT_FALSE(p.isUseSpecialSkill());
    // A revive makes it available again; the meter keeps its count.
    p.SettingStart();
    EXPECT_TRUE(p.specialSkillAvalible());
}

// The fighter is never started and does not swing, so the drop from 200 to 150 can only come from
// the skill. The enemy's attack interval of 100 seconds is longer than the whole run.
TEST_F(FighterTest, AttackSkillsBurnTheCurrentEnemyFiftyInTenSeconds) {
    for (const int32_t skill : {2, 6, 7}) {
        GameManager& gm = Make("GameManager").AddComponent<GameManager>();
        EnemyController& enemy = duel_testing::MakeEnemy(Record(5, 200, 10, 100));
        ::CharacterInfo info = Record(0, 300, 10, 1);
        info.IsHybrid = true;
        info.SpecialSkillID = skill;
        PlayerController& p = Fighter(info);
        gm._playerCtrl = &p;
        // The skill is aimed at the manager's current enemy, so the list must be filled before the
        // skill is used.
        gm._enemyCtrls = {&enemy};
        enemy.StartGame(1);
        StepSeconds(2.1);
        p.PlayerUseSpecialSkill();
        // The extra 0.2 seconds lets the last of the burn's ten seconds take effect before the
        // health is read.
        StepSeconds(10.2);
        EXPECT_EQ(enemy.CharacterInfo().HP, 150) << skill;
        engine::Destroy(p.gameObject());
        engine::Destroy(enemy.gameObject());
        engine::Destroy(gm.gameObject());
        Step();
    }
}

// One health booster adds 100 to the shield and to the base, 300 to 400, without healing. The
// shield bar shows health and shield together, (240 + 100) / 400 = 0.85, while the health bar
// falls to 240 / 400 = 0.6. The attack booster adds 25 to the damage.
TEST_F(FighterTest, BoostersRaiseShieldAndDamage) {
    PlayerController& p = Fighter(Record(0, 240, 40, 1));
    p.PlayerUseBoosterHP();
    EXPECT_EQ(p.fakeHP(), 100);
    EXPECT_EQ(p.baseHP(), 400);
    EXPECT_FLOAT_EQ(hud.fakeHP->fillAmount(), 340.0f / 400);
    EXPECT_FLOAT_EQ(hud.playerHP->fillAmount(), 240.0f / 400);
    p.PlayerUseBoosterAtk();
    EXPECT_EQ(p.CharacterInfo().Damage, 65);
}

}  // namespace
