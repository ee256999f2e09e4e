/*
 * Plays the control tutorial with simulated swipes and taps, and checks that the fight freezes at
 * each hint until the right gesture comes. Step 0 waits for an upward swipe to attack, step 1 for
 * a dodge, and step 2 means the tutorial is done and saved. Time scale 0 marks the frozen state
 * and 1 the running fight. Further tests cover automatic attack, which passes step 0 unaided, and
 * a save in which the tutorial is already complete.
 */
#include "panels/tutorial_manager.h"

#include "support/level_world.h"

namespace {

using engine::testing::LevelWorld;

// The control tutorial on the first level of a fresh install, played through input.
class TutorialControlTest : public LevelWorld {
  protected:
    // The order matters: the base set-up comes first, the flag is cleared before the scene loads,
    // and the enemies are tuned last because they belong to the loaded scene. With the random
    // delay off, the wait between attacks is a fixed 2.
    void SetUp() override {
        LevelWorld::SetUp();
        PlayerPrefManager::SetTutorialControlCompleted(false);
        Load(0);
        // Enemies that do not kill the learner and wait long enough between attacks.
        for (auto& e : gm()._enemyCtrls) {
            e->CharacterInfo().IsRandomDeltaTimeAttack = false;
            e->CharacterInfo().DeltaTimeAttack = 2;
            e->CharacterInfo().Damage = 1;
        }
    }
    TutorialManager& tutorial() { return *TutorialManager::Instance(); }
    // A hint counts as shown only when the tutorial panel and the arrow for that direction are
    // both active.
    bool Hint(bool up) {
        return tutorial()._tutorialControl->activeSelf() &&
               (up ? tutorial()._tutorialSwipeUp : tutorial()._tutorialSwipeDown)->activeSelf();
    }
    // A quick vertical swipe through the middle of the screen; dy in viewport units.
    void Swipe(float dy) {
        const float w = static_cast<float>(engine::Screen::width());
        const float h = static_cast<float>(engine::Screen::height());
        // The swipe starts a little below the middle. With dy = 0.2 it ends at 0.65 of the height,
        // with dy = -0.2 at 0.25, so positive values go up.
        const engine::Vector2 from{w * 0.5f, h * 0.45f};
        PointerDown(from);
        Step();
        Step();
        PointerUp({from.x, from.y + dy * h});
        Step();
    }
};

TEST_F(TutorialControlTest, SwipeUpThenSwipeDownWhileTheFightStandsStill) {
    PressStart();
    ASSERT_TRUE(StepUntil([&] { return Hint(true); }, 8)) << "the swipe-up hint";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(tutorial().TutorialControlStep(), 0);
    StepSeconds(2);
    EXPECT_TRUE(Hint(true)) << "nothing moves on while the game stands still";

    Swipe(0.2f);
    EXPECT_FALSE(tutorial()._tutorialControl->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(tutorial().TutorialControlStep(), 1);
    EXPECT_TRUE(player().IsAttack()) << "the attack is carried out";

    ASSERT_TRUE(StepUntil([&] { return Hint(false); }, 8)) << "the swipe-down hint";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    // The wrong gesture on purpose: an upward swipe at step 1 must neither attack nor dismiss the
    // hint.
    Swipe(0.2f);
    EXPECT_FALSE(player().IsAttack()) << "at step 1 an attack is refused";
    EXPECT_TRUE(Hint(false));

    // The dodge does everything at once: it hides the hint, restarts time, moves to step 2 and
    // saves completion.
    Swipe(-0.2f);
    EXPECT_TRUE(player().IsDodge());
    EXPECT_FALSE(tutorial()._tutorialControl->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(tutorial().TutorialControlStep(), 2);
    EXPECT_TRUE(PlayerPrefManager::TutorialControlCompleted());
}

TEST_F(TutorialControlTest, WithAutomaticAttackATapAnswersTheDodgeHint) {
    ASSERT_TRUE(IsActive("CbAutoAttack"));
    ClickControl("CbAutoAttack");
    ASSERT_TRUE(player().isAutoAttack());
    PressStart();
    // The attack moment passes the first step by itself, as soon as the fighter is in place.
    ASSERT_TRUE(StepUntil([&] { return tutorial().TutorialControlStep() == 1; }, 8));
    // Step 0 was passed without a player gesture, so time must be running here and not left
    // frozen.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    ASSERT_TRUE(StepUntil([&] { return Hint(false); }, 8));
    StepSeconds(1);
    EXPECT_TRUE(Hint(false)) << "waiting for the dodge, not attacking";
    const engine::Vector2 middle{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.45f};
    // Press and release at one point, with no movement: in automatic attack this is enough to
    // dodge.
    Click(middle);
    EXPECT_TRUE(player().IsDodge());
    EXPECT_TRUE(PlayerPrefManager::TutorialControlCompleted());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(TutorialControlTest, ACompletedTutorialNeverStopsTheFight) {
    PlayerPrefManager::SetTutorialControlCompleted(true);
    PressStart();
    UntilEnemyInPlay();
    // 240 frames are four seconds at 60 frames a second. Checking after every frame also catches a
    // stop that lasts for just one.
    for (int i = 0; i < 60 * 4; ++i) {
        Step();
        ASSERT_FLOAT_EQ(engine::Time::timeScale(), 1);
        ASSERT_FALSE(tutorial()._tutorialControl->activeSelf());
    }
}

}  // namespace
