/*
 * Runs one level from a fresh save: the scene is loaded, the start panel is clicked at its centre,
 * and after four seconds the player must be in play.
 */
#include <gtest/gtest.h>

#include "combat/enemy_controller.h"
#include "combat/game_manager.h"
#include "combat/player_controller.h"
#include "core/player_pref_manager.h"
#include "platform/ui/ui.h"
#include "services/ads_manager.h"
#include "services/global_data_manager.h"
#include "support/level_world.h"
#include "ui/canvas_manager.h"

namespace {

// A first-time player's save: the level scenes as a new player meets them.
class LevelSmoke : public engine::testing::LevelWorld {
  protected:
    LevelSmoke() : LevelWorld(StartSave::Fresh) {}
};

TEST_F(LevelSmoke, Level0PlaysThrough) {
    runtime().LoadSceneNow(2);
    Step(10);
    ASSERT_NE(GameManager::Instance(), nullptr);
    auto start = engine::EventSystem::FindControl("StartPanel");
    ASSERT_TRUE(start);
    Click(start->screenRect.center());
    StepSeconds(4);
    PlayerController* p = GameManager::Instance()->PlayerCtrl();
    EXPECT_TRUE(p->IsPlay());
    // Read after the last step, so that warnings from the load, the click and the play all count.
    for (auto& line : log().lines())
        if (line.level >= engine::LogLevel::Warning) ADD_FAILURE() << line.text;
}

}  // namespace
