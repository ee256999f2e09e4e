// The last level of every world refills the fighter at each start and re-applies its record.
// The level bonus (5 damage a level above 1) must come out the same however often that runs.
#include <gtest/gtest.h>

#include "combat/game_manager.h"
#include "combat/player_controller.h"
#include "core/player_pref_manager.h"
#include "services/ads_manager.h"
#include "services/global_data_manager.h"
#include "support/level_world.h"
#include "ui/canvas_manager.h"

namespace {

// A first-time player's save: the level scenes as a new player meets them.
class LevelBonusRefill : public engine::testing::LevelWorld {
  protected:
    LevelBonusRefill() : LevelWorld(StartSave::Fresh) {}
};

TEST_F(LevelBonusRefill, DamageKeepsOneLevelBonusThroughStartsAndRevives) {
    struct Case {
        int32_t level;
        int32_t animal;
        int32_t animalLevel;
    };
    for (const Case c : {Case{5, 0, 4}, Case{11, 4, 3}, Case{4, 0, 2}}) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << ", animal " << c.animal);
        store.DeleteAll();
        PlayerPrefManager::SetLevelID(c.level);
        PlayerPrefManager::SetUnlockChar(c.animal, true);
        PlayerPrefManager::SetCharSelectID(c.animal);
        PlayerPrefManager::SetLevelChar(c.animal, c.animalLevel);
        runtime().LoadSceneNow(c.level % 36 + 2);
        Step(3);
        GameManager* gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        const ItemCharacterData* entry = CanvasManager::Instance()->GetItemCharacterData(c.animal);
        ASSERT_NE(entry, nullptr);
        const int32_t expected = entry->CharacterInfo.Damage + 5 * (c.animalLevel - 1);
        PlayerController* p = gm->PlayerCtrl();
        ASSERT_EQ(p->CharacterInfo().ID, c.animal);
        EXPECT_EQ(p->CharacterInfo().Damage, expected) << "scene set-up";

        for (int life = 0; life < 3; ++life) {
            CanvasManager::Instance()->StartPanel_Click();
            Step();
            EXPECT_EQ(p->CharacterInfo().Damage, expected) << "start " << life;
            EXPECT_EQ(p->CharacterInfo().Level, c.animalLevel);
            // The refill of the world's last level comes above the revive's half health.
            const int32_t full = entry->CharacterInfo.IsHybrid ? 500 : 300;
            const bool refills = c.level % 6 == 5;
            EXPECT_EQ(p->CharacterInfo().HP, refills || life == 0 ? full : full / 2);
            p->GiveDame(100000);
            ASSERT_TRUE(p->IsDie());
            StepSeconds(2.5);
            gm->RevivePlayer();
            Step();
        }
        EXPECT_EQ(gm->reviveCount(), 3);
        // The authored record itself is never touched.
        EXPECT_EQ(entry->CharacterInfo.Damage + 5 * (c.animalLevel - 1), expected);
    }
}

}  // namespace
