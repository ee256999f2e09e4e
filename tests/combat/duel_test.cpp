// The duel as the level scene lays it out: the fighter's thrust reaches the enemy, the enemy's
// thrust reaches the fighter, and a dodge taken as the enemy lunges lets it pass.
#include "support/level_world.h"

namespace {

using engine::testing::LevelWorld;

class DuelTest : public LevelWorld {
  protected:
    void SetUp() override {
        LevelWorld::SetUp();
        Load(1);
        for (auto& e : gm()._enemyCtrls) {
            e->CharacterInfo().IsRandomDeltaTimeAttack = false;
            e->CharacterInfo().DeltaTimeAttack = 100;  // no attack unless a test wants one
            e->CharacterInfo().HP = 1000;
            e->CharacterInfo().Damage = 23;
        }
        PressStart();
        UntilEnemyInPlay();
        ASSERT_TRUE(StepUntil([&] { return player().IsPlay(); }, 3));
        enemy = gm().CurrentEnemy();
    }
    // A quick vertical swipe through the middle of the screen; dy in viewport units.
    void Swipe(float dy) {
        const float w = static_cast<float>(engine::Screen::width());
        const float h = static_cast<float>(engine::Screen::height());
        const engine::Vector2 from{w * 0.5f, h * 0.45f};
        PointerDown(from);
        Step(2);
        PointerUp({from.x, from.y + dy * h});
        Step();
    }
    EnemyController* enemy = nullptr;
};

TEST_F(DuelTest, TheFightersSwipeUpHitsTheEnemyOnce) {
    const int32_t damage = player().CharacterInfo().Damage;
    ASSERT_GT(damage, 0);
    Swipe(0.2f);
    ASSERT_TRUE(player().IsAttack());
    ASSERT_TRUE(StepUntil([&] { return !player().IsAttack(); }, 2));
    EXPECT_EQ(enemy->CharacterInfo().HP, 1000 - damage);
    StepSeconds(1);
    EXPECT_EQ(enemy->CharacterInfo().HP, 1000 - damage) << "one hit per thrust";
    EXPECT_EQ(player().CharacterInfo().HP, PlayerPrefManager::CharHP()) << "the fighter unhurt";
}

TEST_F(DuelTest, TheEnemysThrustHurtsTheFighterUnlessItDodgesTheLunge) {
    struct Case {
        bool dodge;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        const int32_t hp = player().CharacterInfo().HP;
        enemy->CharacterInfo().DeltaTimeAttack = 1.5f;
        ASSERT_TRUE(StepUntil([&] { return enemy->_canhbao->activeSelf(); }, 3));
        ASSERT_TRUE(StepUntil([&] { return enemy->IsAttack(); }, 2));
        if (c.dodge) {
            // Swiped as the enemy starts its lunge: the thrust comes a quarter attack later.
            Swipe(-0.2f);
            ASSERT_TRUE(player().IsDodge());
        }
        ASSERT_TRUE(StepUntil([&] { return !enemy->IsAttack(); }, 2));
        EXPECT_EQ(player().CharacterInfo().HP, c.dodge ? hp : hp - 23) << c.dodge;
        enemy->CharacterInfo().DeltaTimeAttack = 100;
        StepUntil([&] { return enemy->isAttackCountdown() && !player().IsDodge(); }, 3);
        StepSeconds(0.5);
    }
}

TEST_F(DuelTest, AHybridsHitsChargeTheSkillWhoseButtonBurnsTheEnemy) {
    player().CharacterInfo().IsHybrid = true;
    player().CharacterInfo().SpecialSkillID = 2;
    const int32_t damage = player().CharacterInfo().Damage;
    const int32_t hits = player()._maxSpecialSkillValue;
    ASSERT_GT(hits, 0);
    for (int32_t i = 0; i < hits; ++i) {
        EXPECT_FALSE(IsActive("BtnSpecialSkill")) << "after " << i << " hits";
        ASSERT_TRUE(StepUntil([&] { return player().isCanAttack() && !player().IsAttack(); }, 3));
        Swipe(0.2f);
        ASSERT_TRUE(StepUntil([&] { return !player().IsAttack(); }, 3));
    }
    ASSERT_EQ(enemy->CharacterInfo().HP, 1000 - hits * damage);
    ASSERT_TRUE(IsActive("BtnSpecialSkill"));
    ClickControl("BtnSpecialSkill");
    EXPECT_FALSE(IsActive("BtnSpecialSkill"));
    EXPECT_TRUE(player().isUseSpecialSkill());
    StepSeconds(10.5);
    EXPECT_EQ(enemy->CharacterInfo().HP, 1000 - hits * damage - 50) << "ten burns of 5";
}

}  // namespace
