#include "combat/enemy_controller.h"

#include <algorithm>
#include <cmath>

#include "combat/duel_fixture.h"
#include "core/player_pref_manager.h"
#include "platform/runtime/prefab_source.h"

namespace {

using duel_testing::DamageRecorder;
using duel_testing::Record;
using engine::GameObject;
using engine::Vector3;

class EnemyTest : public engine::testing::GameWorld {
  protected:
    void SetUp() override { PlayerPrefManager::SetTutorialControlCompleted(true); }

    // The enemy is built, started and hidden (start-up runs on the next frame).
    EnemyController& Enemy(const ::CharacterInfo& info) {
        EnemyController& e = duel_testing::MakeEnemy(info);
        Step();
        return e;
    }
    // An attack skill's effect, as the fighter's skill table holds it: inactive, copied onto
    // the enemy it burns.
    GameObject& FireEffect() {
        engine::Prefab fire;
        fire.name = "Fire";
        fire.build = [](GameObject&) {};
        GameObject& effect = engine::InstantiateCopyable(fire, nullptr);
        effect.SetActive(false);
        return effect;
    }
    // Steps until the enemy is in play; the time it took.
    double UntilInPlay(EnemyController& e) {
        const double t0 = engine::Time::time();
        EXPECT_TRUE(StepUntil([&] { return e.IsPlay(); }, 10));
        return engine::Time::time() - t0;
    }
    // A collider tagged as the fighter, under an object that takes damage.
    DamageRecorder& FighterStandIn(Vector3 at) {
        GameObject& owner = Make("FighterStandIn");
        owner.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
        DamageRecorder& rec = owner.AddComponent<DamageRecorder>();
        GameObject& body = Make("Body", &owner.transform());
        body.SetTag("Player");
        body.AddComponent<engine::BoxCollider>(Vector3(0.2f, 2, 1), Vector3(0, 1, 0))
            .SetIsTrigger(true);
        owner.transform().SetPosition(at);
        return rec;
    }
    static float BodyYaw(EnemyController& e) {
        float y = e._bodyEnemy->localEulerAngles().y;
        return y > 180 ? y - 360 : y;
    }
};

TEST_F(EnemyTest, StartUpHidesTheEnemyAtItsStartPositionWithTheRagdollOff) {
    EnemyController& e = Enemy(Record(3, 90, 10, 3));
    EXPECT_FALSE(e.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(e.transform().localPosition().x, -12);
    EXPECT_EQ(e.baseHP(), 90);
    EXPECT_FALSE(e.IsPlay());
    ASSERT_FALSE(e.allRigInCharacter().empty());
    for (const auto& rb : e.allRigInCharacter())
        EXPECT_TRUE(rb->isKinematic());
}

TEST_F(EnemyTest, WalkInStartsOneSecondAfterTheCallAndTheTurnWaitsForTheDelay) {
    for (const float delay : {1.0f, 2.0f}) {
        duel_testing::Hud hud = duel_testing::MakeHud();
        EnemyController& e = Enemy(Record(3, 80, 10, 30));
        e.CharacterInfo().HP = 60;  // a comeback after a revive shows the health it has
        e.StartGame(delay);
        const double t0 = engine::Time::time();
        auto stepTo = [&](double at) {
            while (engine::Time::time() - t0 < at - 1e-6)
                Step();
        };
        stepTo(0.95);
        EXPECT_FALSE(e.gameObject().activeSelf()) << delay;
        EXPECT_NEAR(BodyYaw(e), 0, 0.01) << delay;
        stepTo(1.05);
        EXPECT_TRUE(e.gameObject().activeSelf()) << delay;
        EXPECT_GT(e.transform().localPosition().x, -12) << "walking";
        EXPECT_NEAR(hud.enemyHP->fillAmount(), 0.75f, 1e-5) << delay;
        if (delay > 1) {
            stepTo(delay - 0.05);
            EXPECT_NEAR(BodyYaw(e), 0, 0.01) << "the turn waits for the delay";
        }
        stepTo(delay + 0.3);
        EXPECT_GT(BodyYaw(e), 1) << delay;
        engine::Destroy(e.gameObject());
        engine::Destroy(hud.canvas->gameObject());
        Step();
    }
}

TEST_F(EnemyTest, InPlayWhenTheWalkInEndsWhateverTheTurnDelay) {
    EnemyController& e = Enemy(Record(3, 80, 10, 30));
    e.StartGame(2);
    EXPECT_NEAR(UntilInPlay(e), 2.0, 0.05);
    EXPECT_NEAR(e.transform().localPosition().x, -1.6f, 1e-4);
}

TEST_F(EnemyTest, WarningComesOneSecondBeforeTheAttackOrAtOnceBelowOneSecond) {
    struct Case {
        float deltaTimeAttack;
        double warningAt;
        double attackAt;
    };
    for (const Case c : {Case{3, 2, 3}, Case{0.6f, 0, 0.6f}, Case{1.5f, 0.5f, 1.5f}}) {
        log().Clear();
        EnemyController& e = Enemy(Record(3, 80, 10, c.deltaTimeAttack));
        e.StartGame(1);
        UntilInPlay(e);
        const double t0 = engine::Time::time();
        double warning = -1;
        double attack = -1;
        for (int i = 0; i < 60 * 5 && attack < 0; ++i) {
            Step();
            const double t = engine::Time::time() - t0;
            if (warning < 0 && e._canhbao->activeSelf()) warning = t;
            if (attack < 0 && e.IsAttack()) attack = t;
        }
        EXPECT_NEAR(warning, c.warningAt, 1.5 * delta()) << c.deltaTimeAttack;
        EXPECT_NEAR(attack, c.attackAt, 1.5 * delta()) << c.deltaTimeAttack;
        EXPECT_FALSE(e._canhbao->activeSelf()) << "the sign goes when the attack starts";
        EXPECT_TRUE(log().Contains("Audio"));
        engine::Destroy(e.gameObject());
        Step();
    }
}

TEST_F(EnemyTest, TheThrustHitsTheFighterOnceAndOnlyUntilItReachesTheAttackPoint) {
    // The stand-in stands where the thrust reaches it (the body ends 2.4 to the right).
    EnemyController& e = Enemy(Record(3, 80, 17, 1.2f));
    e.StartGame(1);
    UntilInPlay(e);
    DamageRecorder& fighter = FighterStandIn({0.2f, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return !fighter.hits.empty(); }, 3));
    EXPECT_EQ(fighter.hits, std::vector<int32_t>{17});
    EXPECT_FALSE(e.IsAttack()) << "a contact ends the attack";
    // The recoil brings the body back over A/3 and the countdown resumes.
    StepSeconds(0.8f / 3 + 0.05);
    EXPECT_NEAR(e._bodyEnemy->localPosition().x, 0, 1e-3);
    EXPECT_TRUE(e.isAttackCountdown());

    // Past the attack point the thrust can no longer hurt: a contact on the way back deals
    // nothing.
    engine::Destroy(fighter.gameObject());
    StepUntil([&] { return e.IsAttack(); }, 3);
    StepSeconds(0.8 * (0.25 + 0.375) + 0.02);
    EXPECT_FALSE(e.IsAttack());
    DamageRecorder& late = FighterStandIn({-1.6f + 1.8f, 0, 0});
    StepSeconds(0.1);
    EXPECT_TRUE(late.hits.empty());
}

TEST_F(EnemyTest, AContactWhileNotAttackingRecoilsWithoutDamage) {
    EnemyController& e = Enemy(Record(3, 80, 17, 30));
    e.StartGame(1);
    UntilInPlay(e);
    DamageRecorder& fighter = FighterStandIn({-1.6f, 0, 0});
    float deepest = 0;
    for (int i = 0; i < 40; ++i) {
        Step();
        deepest = std::min(deepest, BodyYaw(e));
    }
    EXPECT_TRUE(fighter.hits.empty());
    EXPECT_NEAR(deepest, -15, 0.5) << "the recoil turns to -15 and back";
    EXPECT_NEAR(BodyYaw(e), 0, 0.01);
}

TEST_F(EnemyTest, HealthNeverGoesBelowZeroAndDeathReportsToTheLevelFlowOnce) {
    duel_testing::Hud hud = duel_testing::MakeHud();
    GameManager& gm = Make("GameManager").AddComponent<GameManager>();
    EnemyController& e = Enemy(Record(3, 100, 10, 30));
    EnemyController& next = Enemy(Record(4, 100, 10, 30));
    gm._enemyCtrls = {&e, &next};
    e.StartGame(1);
    UntilInPlay(e);
    const int32_t kills = PlayerPrefManager::GetMissitionProccess(1);

    e.GiveDame(30);
    EXPECT_EQ(e.CharacterInfo().HP, 70);
    EXPECT_NEAR(hud.enemyHP->fillAmount(), 0.7f, 1e-5);
    EXPECT_FALSE(e.IsDie());

    e.GiveDame(130);
    EXPECT_EQ(e.CharacterInfo().HP, 0);
    EXPECT_FLOAT_EQ(hud.enemyHP->fillAmount(), 0);
    EXPECT_TRUE(e.IsDie());
    EXPECT_FALSE(e.IsPlay());
    EXPECT_FALSE(e._enemyAni->enabled());
    for (const auto& rb : e.allRigInCharacter())
        EXPECT_FALSE(rb->isKinematic()) << "ragdoll on";
    EXPECT_EQ(gm.indexEnemy(), 1);
    EXPECT_TRUE(hud.enemyStatus[0]->activeSelf());
    EXPECT_EQ(PlayerPrefManager::GetMissitionProccess(1), kills + 1);

    // A blow on the fallen body (its collider is still there) reports nothing more.
    e.GiveDame(10);
    EXPECT_EQ(gm.indexEnemy(), 1);
    EXPECT_EQ(PlayerPrefManager::GetMissitionProccess(1), kills + 1);
}

// Every hit flashes the enemy red and back. A hit that lands while an earlier flash is still
// on (the fighter's blow and a burn tick close together) must not leave the enemy tinted.
TEST_F(EnemyTest, HitsFlashTheEnemyRedAndLeaveItItsOwnColour) {
    for (const double gap : {0.05, 0.15, 0.5}) {
        EnemyController& e = Enemy(Record(3, 100, 10, 60));
        e.StartGame(1);
        UntilInPlay(e);
        auto meshes =
            e._enemyAni->gameObject().GetComponentsInChildren<engine::SkinnedMeshRenderer>(true);
        ASSERT_FALSE(meshes.empty());
        std::vector<engine::Color> own;
        for (auto* m : meshes)
            own.push_back(m->material()->color());
        e.GiveDame(1);
        StepSeconds(gap);
        e.GiveDame(1);
        StepSeconds(0.1);
        EXPECT_NEAR(meshes[0]->material()->color().g, 0, 0.05f) << gap << ": red at its peak";
        StepSeconds(0.5);
        for (size_t i = 0; i < meshes.size(); ++i) {
            const engine::Color c = meshes[i]->material()->color();
            EXPECT_NEAR(c.r, own[i].r, 1e-4) << gap << " mesh " << i;
            EXPECT_NEAR(c.g, own[i].g, 1e-4) << gap << " mesh " << i;
            EXPECT_NEAR(c.b, own[i].b, 1e-4) << gap << " mesh " << i;
        }
        engine::Destroy(e.gameObject());
        Step();
    }
}

TEST_F(EnemyTest, DamageOverTimeHitsOncePerSecondAndStopsAtDeath) {
    struct Case {
        int32_t hp;
        double seconds;
        int32_t hpAfter;
        bool dead;
        bool effectStays;
    };
    for (const Case c : {Case{30, 6.05, 0, true, true}, Case{30, 5.05, 5, false, true},
                         Case{100, 10.1, 50, false, false}}) {
        EnemyController& e = Enemy(Record(3, c.hp, 10, 60));
        e.StartGame(1);
        UntilInPlay(e);
        GameObject& effect = FireEffect();
        e.ActiveSkillToEnemy(&effect, 5, 10);
        ASSERT_EQ(e._bodyEnemy->childCount(), 2) << "the model and the effect's copy";
        StepSeconds(c.seconds);
        EXPECT_EQ(e.CharacterInfo().HP, c.hpAfter) << c.hp << " " << c.seconds;
        EXPECT_EQ(e.IsDie(), c.dead);
        if (c.dead) {
            EXPECT_FALSE(e.isDamageOverTimeRunning());
        }
        Step();
        EXPECT_EQ(e._bodyEnemy->childCount() == 2, c.effectStays) << c.hp << " " << c.seconds;
        engine::Destroy(e.gameObject());
        engine::Destroy(effect);
        Step();
    }
}

// The fighter's attack skill can be bought while the next enemy has not walked in yet (the
// gap after a death, a wall passage): its burn waits for the enemy instead of being lost.
TEST_F(EnemyTest, DamageOverTimeOnAHiddenEnemyStartsWhenItWalksIn) {
    EnemyController& e = Enemy(Record(3, 100, 10, 60));
    GameObject& effect = FireEffect();
    e.ActiveSkillToEnemy(&effect, 5, 10);
    StepSeconds(3);
    EXPECT_EQ(e.CharacterInfo().HP, 100) << "nothing burns while the enemy is hidden";
    e.StartGame(2);
    StepSeconds(1.05);
    ASSERT_TRUE(e.gameObject().activeSelf());
    ASSERT_EQ(e._bodyEnemy->childCount(), 2) << "the model and the effect's copy";
    StepSeconds(10.1);
    EXPECT_EQ(e.CharacterInfo().HP, 50) << "ten hits of 5 from the walk-in on";
    Step();
    EXPECT_EQ(e._bodyEnemy->childCount(), 1) << "the effect's copy is gone at the end";
}

// The fighter's death ends the fight for this enemy, its burn included: a burn that killed it
// during the walk-off would win the level that was just lost.
TEST_F(EnemyTest, TheFightersDeathEndsTheDamageOverTime) {
    duel_testing::Hud hud = duel_testing::MakeHud();
    GameManager& gm = Make("GameManager").AddComponent<GameManager>();
    EnemyController& e = Enemy(Record(3, 10, 10, 60));
    gm._enemyCtrls = {&e};
    e.StartGame(1);
    UntilInPlay(e);
    GameObject& effect = FireEffect();
    e.ActiveSkillToEnemy(&effect, 5, 10);
    StepSeconds(0.5);
    e.EndGame();
    StepSeconds(3.2);
    EXPECT_EQ(e.CharacterInfo().HP, 10);
    EXPECT_FALSE(e.IsDie());
    EXPECT_FALSE(gm.IsEndGame()) << "the lost level is not won";
    EXPECT_EQ(gm.indexEnemy(), 0);
    EXPECT_EQ(e._bodyEnemy->childCount(), 1) << "no burn comes back with the enemy";
}

TEST_F(EnemyTest, WalkOffAfterTheFighterDiesLeavesTheEnemyHiddenYetInPlay) {
    EnemyController& e = Enemy(Record(3, 80, 10, 30));
    e.StartGame(1);
    UntilInPlay(e);
    e.GiveDame(20);
    const Vector3 from = e.transform().position();
    e.EndGame();
    StepSeconds(0.95);
    EXPECT_NEAR(e.transform().position().x, from.x, 1e-4) << "the walk-off waits 1 s";
    StepSeconds(1.0);
    EXPECT_LT(e.transform().position().x, from.x - 3);
    EXPECT_TRUE(e.gameObject().activeSelf());
    StepSeconds(1.1);
    EXPECT_FALSE(e.gameObject().activeSelf());
    EXPECT_TRUE(e.IsPlay());
    EXPECT_NEAR(e.transform().localPosition().x, from.x - 10, 1e-3);
    EXPECT_NEAR(e.transform().localPosition().z, from.z + 20, 1e-3);

    // Brought back (a revive): the health is as it was, and it counts down while walking in.
    e.StartGame(1);
    StepSeconds(1.1);
    EXPECT_TRUE(e.gameObject().activeSelf());
    EXPECT_EQ(e.CharacterInfo().HP, 60);
    EXPECT_GT(e.timeAttackCount(), 0) << "in play from the moment it is activated";
}

}  // namespace
