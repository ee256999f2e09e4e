/*
 * Runs one small fighter state graph through an Animator and checks which state it is in and how
 * far that state has played. The fixture builds the controller and attaches it to an object called
 * "Player". Tests then set parameters, which are only stored, and step frames, in which conditions
 * are tested and transitions taken; Play instead changes the state at once. Wrong names and the
 * effects of disabling are covered too.
 */
#include "render_fixture.h"

namespace engine {
namespace {

using testing::RenderTest;

// Holds the controller as well as the animator, so that a test can go on declaring transitions
// after the animator is running.
class AnimatorTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        auto c = std::make_shared<AnimatorController>("Fighter");
        c->AddState("Idle")
            .AddState("Run", 0.8f)
            .AddState("Attack", 0.5f, false)
            .AddState("Die", 1, false);
        // Hp starts at 3, so the any-state transition to Die, which needs less than 1, stays quiet
        // until a test lowers it.
        c->AddTrigger("IsAttack").AddBool("IsRun").AddFloat("Speed").AddInteger("Hp", 3);
        c->AddTransition("Idle", "Run", {AnimatorCondition::If("IsRun")});
        c->AddTransition("Run", "Idle", {AnimatorCondition::IfNot("IsRun")});
        c->AddAnyStateTransition("Attack", {AnimatorCondition::If("IsAttack")});
        // No conditions and an exit time of 1: Attack goes back to Idle by itself when it has
        // played through once.
        c->AddTransition("Attack", "Idle", {}, 1.0f);
        c->AddAnyStateTransition("Die", {AnimatorCondition::Less("Hp", 1)});
        controller = c;
        animator = &Make("Player").AddComponent<Animator>(controller);
    }

    const std::string& state() const { return animator->currentStateName(); }

    std::shared_ptr<AnimatorController> controller;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndPlayEntersStates) {
    EXPECT_EQ(state(), "Idle");
    Step(30);
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4f);  // Idle lasts 1 s and loops on
    Step(60);
    // The time of a looping state is not wrapped: 90 frames of a 1 s state read 1.5, so the whole
    // part counts finished loops.
    EXPECT_NEAR(animator->normalizedTime(), 1.5f, 1e-4f);

    animator->Play("Attack");
    EXPECT_EQ(state(), "Attack");
    EXPECT_EQ(animator->previousStateName(), "Idle");
    // Play takes effect without a step, and entering a state starts it at 0.
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0);
    Step(12);
    const float t = animator->normalizedTime();
    EXPECT_NEAR(t, 0.4f, 1e-4f);  // 0.2 s of 0.5
    animator->Play("Attack");     // already there: goes on
    EXPECT_FLOAT_EQ(animator->normalizedTime(), t);
    animator->Play("Attack", 0.5f);  // an explicit time sets it
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Attack"));
    EXPECT_FALSE(info.loop);
    EXPECT_FLOAT_EQ(info.length, 0.5f);
}

TEST_F(AnimatorTest, TriggersFireOnceAndExitTimeReturns) {
    animator->SetTrigger("IsAttack");
    EXPECT_TRUE(animator->IsTriggerSet("IsAttack"));
    // Setting a trigger changes no state by itself; the transition is taken, and the trigger used
    // up, in the next frame.
    Step();
    EXPECT_EQ(state(), "Attack");
    EXPECT_FALSE(animator->IsTriggerSet("IsAttack")) << "consumed by the transition";
    Step(29);  // 30 frames = the 0.5 s of Attack
    EXPECT_EQ(state(), "Attack");
    // One frame to enter and 29 more still leave the animator in Attack; the 31st takes the exit.
    // A change in the order of advancing time and testing transitions would move this boundary.
    Step();
    EXPECT_EQ(state(), "Idle");

    // A reset trigger fires nothing.
    animator->SetTrigger("IsAttack");
    animator->ResetTrigger("IsAttack");
    Step();
    EXPECT_EQ(state(), "Idle");
}

TEST_F(AnimatorTest, BoolAndNumberConditionsDriveTransitions) {
    animator->SetBool("IsRun", true);
    EXPECT_TRUE(animator->GetBool("IsRun"));
    Step();
    EXPECT_EQ(state(), "Run");
    Step(5);
    EXPECT_EQ(state(), "Run") << "a bool stays set";
    animator->SetBool("IsRun", false);
    Step();
    EXPECT_EQ(state(), "Idle");

    animator->SetFloat("Speed", 2.5f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.5f);
    animator->SetInteger("Hp", 0);
    EXPECT_EQ(animator->GetInteger("Hp"), 0);
    // The condition is Hp < 1, so 0 satisfies it from Idle, although no direct transition leads
    // from Idle to Die.
    Step();
    EXPECT_EQ(state(), "Die");
    Step(10);
    EXPECT_EQ(state(), "Die") << "an any-state transition does not re-enter its own state";
    // Hp is still 0 here, so the condition holds in each frame. Entering Die again and again would
    // keep its time at 0.
    EXPECT_GT(animator->normalizedTime(), 0);
}

TEST_F(AnimatorTest, UndeclaredOrMistypedNamesAreLoggedAndChangeNothing) {
    // One faulty call together with the quoted name that its message must contain. The last two
    // cases use declared names with the wrong type.
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* name;
    };
    const Case cases[] = {
        {"play", [&] { animator->Play("Fly"); }, "'Fly'"},
        {"play at", [&] { animator->Play("Fly", 0.5f); }, "'Fly'"},
        {"trigger", [&] { animator->SetTrigger("IsJump"); }, "'IsJump'"},
        {"reset trigger", [&] { animator->ResetTrigger("IsJump"); }, "'IsJump'"},
        {"bool", [&] { animator->SetBool("IsFly", true); }, "'IsFly'"},
        {"get bool", [&] { EXPECT_FALSE(animator->GetBool("IsFly")); }, "'IsFly'"},
        {"float", [&] { animator->SetFloat("Height", 1); }, "'Height'"},
        {"integer", [&] { animator->SetInteger("Lives", 1); }, "'Lives'"},
        {"bool as trigger", [&] { animator->SetTrigger("IsRun"); }, "'IsRun' is not a trigger"},
        {"trigger as bool", [&] { animator->SetBool("IsAttack", true); },
         "'IsAttack' is not a bool"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a message left by an earlier call cannot satisfy this one.
        log().Clear();
        c.call();
        // The message has to name the object as well as the bad name, so that it can be traced to
        // one animator.
        EXPECT_TRUE(log().Contains(LogLevel::Error, "'Player'")) << c.what;
        EXPECT_TRUE(log().Contains(LogLevel::Error, c.name)) << c.what;
    }
    // Runs a frame before looking, because a wrongly stored parameter would show up as a
    // transition only then.
    Step();
    EXPECT_EQ(state(), "Idle");
    EXPECT_FALSE(animator->GetBool("IsRun"));
    EXPECT_FALSE(animator->IsTriggerSet("IsAttack"));

    // Declarations that name nothing are refused with a message too.
    log().Clear();
    controller->AddTransition("Idle", "Swim", {});
    controller->AddTransition("Idle", "Run", {AnimatorCondition::If("Nope")});
    controller->AddTransition("Idle", "Run", {AnimatorCondition::Greater("IsRun", 1)});
    // The three refusals are an unknown target state, an undeclared parameter and a number
    // comparison on a bool. Each must log exactly one line.
    EXPECT_EQ(log().lines().size(), 3u);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "'Swim'"));
    EXPECT_TRUE(log().Contains(LogLevel::Error, "'Nope'"));

    // Without a controller nothing crashes either.
    auto& bare = Make("Bare").AddComponent<Animator>();
    bare.Play("Idle");
    bare.SetTrigger("IsAttack");
    Step();
    EXPECT_EQ(bare.currentStateName(), "");
    EXPECT_TRUE(log().Contains(LogLevel::Error, "'Bare'"));
}

TEST_F(AnimatorTest, DisabledFreezesAndEnablingStartsOver) {
    animator->SetBool("IsRun", true);
    Step(6);
    EXPECT_EQ(state(), "Run");
    animator->SetEnabled(false);
    const float t = animator->normalizedTime();
    animator->SetBool("IsRun", false);  // set while disabled: no transition until enabled
    Step(10);
    EXPECT_EQ(state(), "Run");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), t);
    // A disabled animator leaves the world's list at once, without waiting for a frame.
    EXPECT_TRUE(RenderWorld::Current().animators().empty());

    animator->SetEnabled(true);
    // Enabling resets to the default state immediately, so Run is gone before the first step.
    EXPECT_EQ(state(), "Idle");
    EXPECT_EQ(animator->GetInteger("Hp"), 3);

    // With this set the state outlives being disabled. It is tried by switching the whole object
    // off and on, where the first part switched only the component.
    animator->SetKeepStateOnDisable(true);
    animator->Play("Die");
    animator->gameObject().SetActive(false);
    animator->gameObject().SetActive(true);
    EXPECT_EQ(state(), "Die");
}

}  // namespace
}  // namespace engine
