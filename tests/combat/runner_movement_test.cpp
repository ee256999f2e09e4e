#include <cmath>

#include "runner/map_manager.h"
#include "runner/new_enemy_control.h"
#include "runner/obstacle_controller.h"
#include "runner/pool_enemy_manager.h"
#include "support/level_world.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// The first run level, started, with the fighter held still (no forward run) so that only the
// test's drags and contacts move it.
class RunnerTest : public engine::testing::LevelWorld {
  protected:
    void StartRun(bool hybrid = false) {
        PlayerPrefManager::SetUnlockChar(4, true);
        PlayerPrefManager::SetCharSelectID(hybrid ? 4 : 0);
        Load(2);
        ASSERT_TRUE(player().IsNewControll());
        PressStart();
        ASSERT_TRUE(player().IsPlay());
        player().SetMoveVerticalSpeed(0);
        player()._maxPosXWorld = 3;
        player()._maxPosXViewport = 0.5f;
        player()._smothlessMoveHorizontal = 10;
        player()._angleCharMove = 20;
        player()._timeRoateAngleMove = 0.2f;
        player().SettingStart();
        player().SetIsPlay(true);
    }
    static Vector2 At(float x) {
        return {x * static_cast<float>(engine::Screen::width()),
                0.5f * static_cast<float>(engine::Screen::height())};
    }
    float BodyX() { return player().BodyChar()->localPosition().x; }
    float Yaw() {
        float y = player().BodyChar()->eulerAngles().y;
        return y > 180 ? y - 360 : y;
    }
    // One object of the kind, put where the fighter's body stands.
    GameObject& Meet(const std::string& tag) {
        GameObject* go = PoolEnemyManager::Instance()->GetNextObjectInPoolWithTag(tag);
        EXPECT_NE(go, nullptr) << tag;
        Vector3 p = player().BodyChar()->position();
        go->transform().SetPosition({p.x, 0, p.z});
        go->SetActive(true);
        Step(2);
        return *go;
    }
    int32_t Health() { return player().CharacterInfo().HP; }
};

TEST_F(RunnerTest, TheBodyFollowsTheFingersTravelSmoothlyAndLeansIntoIt) {
    StartRun();
    PointerDown(At(0.5f));
    Step();
    EXPECT_TRUE(player().isMousePress());
    PointerMove(At(0.75f));  // a quarter of the screen: the target moves 6 x 0.25 = 1.5
    Step();
    EXPECT_NEAR(BodyX(), 1.5f / 6, 1e-4f) << "a sixth of the way at 60 fps and rate 10";
    PointerMove(At(1.0f));
    Step();
    EXPECT_NEAR(BodyX(), 0.25f + 1.5f / 6, 1e-4f) << "relative: from where the body is";
    // Leaning: keep dragging right a little every frame (from 0.9, so first a step left).
    for (int i = 0; i < 18; ++i) {
        PointerMove(At(0.9f + 0.005f * static_cast<float>(i)));
        Step();
    }
    EXPECT_NEAR(Yaw(), 20, 0.5f);
    // The finger stops: the body straightens over the turn time and stays where it is.
    const float x = BodyX();
    StepSeconds(0.3);
    EXPECT_NEAR(Yaw(), 0, 0.5f);
    EXPECT_FLOAT_EQ(BodyX(), x);

    // Dragging left leans the other way.
    for (int i = 1; i <= 15; ++i) {
        PointerMove(At(1.0f - 0.01f * static_cast<float>(i)));
        Step();
    }
    EXPECT_NEAR(Yaw(), -20, 0.5f);
    PointerUp(At(0.85f));
    Step();
    EXPECT_FALSE(player().isMousePress());
    const float released = BodyX();
    PointerMove(At(0.2f));
    Step();
    EXPECT_FLOAT_EQ(BodyX(), released) << "a lifted finger steers nothing";
}

TEST_F(RunnerTest, TheTargetIsClampedToTheTrackAndAFullFrameJumpsToIt) {
    StartRun();
    player()._smothlessMoveHorizontal = 100;  // frame time x rate >= 1: straight to the target
    PointerDown(At(0.3f));
    Step();
    PointerMove(At(0.8f));  // half the screen: the full 3
    Step();
    EXPECT_FLOAT_EQ(BodyX(), 3);
    PointerMove(At(0.95f));
    Step();
    EXPECT_FLOAT_EQ(BodyX(), 3) << "clamped";
    PointerMove(At(0.05f));  // 0.9 of the screen back
    Step();
    EXPECT_FLOAT_EQ(BodyX(), 3 - 5.4f);
    PointerUp(At(0.05f));  // a new drag goes on from where the body stands
    Step();
    PointerDown(At(0.9f));
    Step();
    PointerMove(At(0.5f));
    Step();
    EXPECT_FLOAT_EQ(BodyX(), -3) << "-2.4 - 2.4, clamped";
}

TEST_F(RunnerTest, APressThatStartsOverAButtonDoesNotSteer) {
    StartRun();
    auto skill = engine::EventSystem::FindControl("BtnSpecialSkill");
    ASSERT_TRUE(skill.has_value());
    const Vector2 c = skill->screenRect.center();
    PointerDown(c);
    Step();
    EXPECT_FALSE(player().isMousePress());
    PointerMove({c.x - 0.3f * static_cast<float>(engine::Screen::width()), c.y});
    Step(3);
    EXPECT_EQ(BodyX(), 0);
}

TEST_F(RunnerTest, ContactsCostByTagAndKindOfFighterAndKnockOverOrBurst) {
    struct Case {
        bool hybrid;
        const char* tag;
        int32_t cost;
        bool knockedOver;
        float burst;  // the obstacle's force, 0 for enemies
    };
    for (const Case c :
         {Case{false, "HumandBoom", 100, true, 0}, Case{true, "HumandBoom", 50, true, 0},
          Case{false, "HumandNormal", 0, true, 0}, Case{true, "HumandNormal", 0, true, 0},
          Case{false, "Obstacle", 50, false, 400}, Case{true, "Obstacle", 25, false, 650}}) {
        SCOPED_TRACE(std::string(c.tag) + (c.hybrid ? " hybrid" : " plain"));
        StartRun(c.hybrid);
        ASSERT_EQ(player().CharacterInfo().IsHybrid, c.hybrid);
        const int32_t before = Health();
        GameObject& met = Meet(c.tag);
        EXPECT_EQ(Health(), before - c.cost);
        if (auto* enemy = met.GetComponent<NewEnemyControl>()) {
            EXPECT_EQ(enemy->IsDie(), c.knockedOver);
        } else {
            auto* obstacle = met.GetComponent<ObstacleController>();
            ASSERT_NE(obstacle, nullptr);
            EXPECT_TRUE(obstacle->IsTrigger());
            EXPECT_EQ(obstacle->lastBurstForce(), c.burst);
        }
        // Steering out and back into what was knocked over or burst costs nothing more.
        player().BodyChar()->SetLocalPosition({3, 0, 0});
        Step(2);
        player().BodyChar()->SetLocalPosition({0, 0, 0});
        Step(2);
        EXPECT_EQ(Health(), before - c.cost) << "not knocked twice";
    }
}

TEST_F(RunnerTest, WhileTheRunSkillLastsNothingCostsHealthAndTheRunIsFaster) {
    for (const bool hybrid : {false, true}) {
        StartRun(hybrid);
        player().SetMoveVerticalSpeed(10);
        gm().PlayerUseSpecialSkill();
        EXPECT_FLOAT_EQ(player().MoveVerticalSpeed(), 25);
        player().SetMoveVerticalSpeed(0);
        const int32_t before = Health();
        Meet("HumandBoom");
        Meet("Obstacle");
        EXPECT_EQ(Health(), before) << hybrid;
        // The meter counts down in a hundred waits, each ending on a frame.
        StepSeconds(player()._timeUseSpecialSkill * 1.2 + 0.5);
        EXPECT_FALSE(player().isUseSpecialSkill());
        EXPECT_FLOAT_EQ(player().MoveVerticalSpeed(), 10) << "the skill's end sets the run speed";
    }
}

TEST_F(RunnerTest, AfterTheWinWhatTheFighterRunsIntoCostsNothingAndTheLevelIsNotLost) {
    StartRun();
    player().CharacterInfo().HP = 60;  // one enemy that costs health would kill it
    gm().WinGame();
    ASSERT_TRUE(gm().IsEndGame());
    Meet("HumandBoom");
    Meet("Obstacle");
    EXPECT_EQ(Health(), 60);
    EXPECT_FALSE(player().IsDie());
    StepSeconds(3);
    EXPECT_FALSE(canvas()._losePanel->activeSelf()) << "a won run does not open the lose panel";
}

}  // namespace

namespace {

TEST_F(RunnerTest, ARunIsWonAtItsLastEnemyAndTheFighterRunsOnIntoTheWinPanel) {
    Load(2);
    PressStart();
    player().CharacterInfo().HP = 100000;  // only the run's end matters here
    MapManager& map = *MapManager::Instance();
    ASSERT_TRUE(StepUntil([&] { return gm().IsEndGame(); }, 120));
    EXPECT_EQ(map.indexEnemyTrigger(), static_cast<int32_t>(map.listEnemyGO().size()));
    ASSERT_TRUE(StepUntil([&] { return map.isUnFollow(); }, 20));
    ASSERT_TRUE(StepUntil([&] { return canvas()._winPanel->activeSelf(); }, 3));
    EXPECT_TRUE(PlayerPrefManager::CompletedClearLevel3());
}

}  // namespace
