#include <gtest/gtest.h>

#include "combat/enemy_controller.h"
#include "combat/game_manager.h"
#include "combat/player_controller.h"
#include "core/player_pref_manager.h"
#include "platform/ui/ui.h"
#include "services/ads_manager.h"
#include "services/global_data_manager.h"
#include "support/game_world.h"
#include "ui/canvas_manager.h"

namespace {

class LevelSmoke : public engine::testing::GameWorld {
  protected:
    void SetUp() override {
        StartAnalytics();
        auto& keep = engine::GameObject::Create("Services");
        keep.AddComponent<AdsManager>();
        keep.AddComponent<GlobalDataManager>().SetIsTestGame(true);
    }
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
    for (auto& line : log().lines())
        if (line.level >= engine::LogLevel::Warning) ADD_FAILURE() << line.text;
}

}  // namespace
