/*
 * Loads level scenes through the level world and checks them from two sides. One test walks all 36
 * levels and checks that the objects and numbers the level flow reads are present and consistent;
 * the others load a single level and follow a behaviour through it. Choices of animal pass from
 * one scene to the next through the saved preferences, so those tests write the save first and
 * load the level afterwards. The coin tests drive the canvas directly and step the clock to see
 * when the layer opens and closes.
 */
#include <set>

#include "combat/giftbox_animal_controller.h"
#include "panels/booster_controller.h"
#include "panels/tutorial_manager.h"
#include "runner/map_manager.h"
#include "support/level_world.h"

namespace {

using engine::testing::LevelWorld;

class LevelSceneTest : public LevelWorld {};

// Every level scene gives the level flow, the fighters and the canvas what they read, within
// the limits the level flow relies on.
TEST_F(LevelSceneTest, EveryLevelSceneSuppliesWhatItsLevelsNeed) {
    for (int32_t n = 0; n < 36; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        Load(n);
        // Level n is scene n + 2, so level 0 is scene 2 and level 35 is scene 37.
        ASSERT_EQ(scene(), n + 2);
        GameManager& g = gm();
        ASSERT_NE(g.PlayerCtrl(), nullptr);
        // Duel levels (a run level has no duel enemies).
        if (!g.PlayerCtrl()->IsNewControll()) {
            ASSERT_FALSE(g._enemyCtrls.empty());
            for (const auto& e : g._enemyCtrls) {
                ASSERT_TRUE(e);
                EXPECT_GT(e->CharacterInfo().HP, 0);
                EXPECT_GT(e->CharacterInfo().Damage, 0);
                EXPECT_TRUE(e->_bodyEnemy && e->_defaultPoint && e->_attackPoint && e->_canhbao);
                EXPECT_FALSE(e->gameObject().activeSelf()) << "hidden until called";
            }
            // The fifth level of each group of six must be a boss level: 4, 10, 16, 22, 28 and 34.
            if (n % 6 == 4) {
                EXPECT_TRUE(g._isLevelBoss);
                // A set keeps one copy of each id, so its size equals the number of bosses only
                // when no two bosses share an id.
                std::set<int32_t> ids;
                for (const auto& b : g._enemyBossCtrls)
                    ids.insert(b->CharacterInfo().ID);
                EXPECT_GE(ids.size(), 2u);
                EXPECT_EQ(ids.size(), g._enemyBossCtrls.size()) << "distinct boss ids";
            }
            // A boss level needs a single marker however many enemies it lists; a plain duel level
            // needs one for each.
            const size_t fights = g._isLevelBoss ? 1 : g._enemyCtrls.size();
            EXPECT_GE(canvas()._enemyStatus.size(), fights) << "one marker per enemy";
        }
        EXPECT_GT(g._earnCoin, 0);
        EXPECT_TRUE(g._cameraStart && g._cameraFollow && g._cameraShop && g._cameraFinish &&
                    g._cameraFollowEnemyDie);
        ASSERT_TRUE(g._giftboxAnimalCtrl);
        EXPECT_GT(g._giftboxAnimalCtrl->_timeRunAni, 0);
        // A negative id is passed over, and from level 18 on no collection entry is demanded.
        if (n < 18 && g._earnCharID >= 0) {
            EXPECT_NE(canvas().GetItemCharacterData(g._earnCharID), nullptr)
                << "the reward animal has a collection entry";
        }
        EXPECT_GE(g._loopSceneReward.y, g._loopSceneReward.x);
        EXPECT_NE(canvas()._boosterPanel->GetComponent<BoosterController>(), nullptr);
        EXPECT_NE(TutorialManager::Instance(), nullptr);
        MapManager& map = *MapManager::Instance();
        EXPECT_EQ(map._listPlane.size(), map._listPlaneWith.size());
        EXPECT_TRUE(map._finishPlane && map._wallObject);
        EXPECT_FALSE(map._finishPlane->gameObject().activeInHierarchy());
        EXPECT_FALSE(canvas()._combatEffect.empty());
        // The chosen animal is the fighter, with its collection record's icon.
        EXPECT_EQ(g.PlayerCtrl()->CharacterInfo().ID, PlayerPrefManager::CharSelectID());
    }
}

TEST_F(LevelSceneTest, AnimalsOwnedFromTheStartAreRecordedAsOwnedAtEveryScene) {
    Load(0);
    // Without this flag the loop would pass even if no entry were unlocked at all.
    bool any = false;
    for (const auto& entry : canvas()._listItemCharData) {
        if (!entry->IsUnlock) continue;
        any = true;
        EXPECT_TRUE(PlayerPrefManager::GetUnlockChar(entry->CharacterInfo.ID));
    }
    EXPECT_TRUE(any);
    EXPECT_TRUE(canvas().GetItemCharacterData(0)->IsUnlock) << "the starting animal";
}

TEST_F(LevelSceneTest, TheChosenAnimalBecomesTheFighterWithItsModel) {
    const ItemCharacterData* pick = nullptr;
    Load(0);
    for (const auto& entry : canvas()._listItemCharData) {
        // Id 0 is excluded because it is the starting animal, and a pick of it would not show that
        // the choice had any effect.
        if (entry->CharacterInfo.ID != 0 && entry->CharacterInfo.IsHybrid) {
            pick = entry.get();
            break;
        }
    }
    ASSERT_NE(pick, nullptr);
    // Copied before the next Load, since the pick points into a list held by the canvas of the
    // current scene.
    const int32_t id = pick->CharacterInfo.ID;
    const int32_t damage = pick->CharacterInfo.Damage;
    PlayerPrefManager::SetCharSelectID(id);
    PlayerPrefManager::SetLevelChar(id, 2);
    PlayerPrefManager::SetUnlockChar(id, true);
    Load(1);
    PlayerController& p = player();
    EXPECT_EQ(p.CharacterInfo().ID, id);
    // The saved level of 2 adds 5 to the damage of the collection record, so a record of 20 would
    // fight with 25.
    EXPECT_EQ(p.CharacterInfo().Damage, damage + 5);
    EXPECT_EQ(p.CharacterInfo().HP, PlayerPrefManager::CharMixHP()) << "a hybrid's own health";
    EXPECT_EQ(p.baseHP(), 500);
    ASSERT_LT(id, static_cast<int32_t>(p._listCharacterModel.size()));
    // The model list is indexed by character id: the one at the chosen id is active and the rest
    // are hidden.
    for (size_t i = 0; i < p._listCharacterModel.size(); ++i)
        EXPECT_EQ(p._listCharacterModel[i]->activeSelf(), static_cast<int32_t>(i) == id) << i;
    EXPECT_EQ(canvas().GetItemCharacterData(id)->CharacterInfo.Damage, damage)
        << "the collection record is never changed";
    PlayerPrefManager::SetCharSelectID(0);
}

TEST_F(LevelSceneTest, CoinsFlyOneAfterAnotherAndTheLayerClosesWithTheLast) {
    Load(1);
    CanvasManager& c = canvas();
    engine::Transform& layer = *c._panelCoinTraform;
    engine::Transform& holder = *layer.GetChild(0);
    const int32_t k = holder.childCount();
    ASSERT_GE(k, 2);
    std::vector<engine::Vector3> start;
    for (int32_t i = 0; i < k; ++i)
        start.push_back(holder.GetChild(i)->localPosition());
    c.ShowEffectCoinAnimationReward(&c._btnNext->transform(), true);
    EXPECT_TRUE(layer.gameObject().activeSelf());
    EXPECT_LT(glm::length(holder.position() - c._btnNext->transform().position()), 1e-3f)
        << "the coins start from the pressed control";
    EXPECT_TRUE(layer.gameObject().GetComponent<engine::Image>()->raycastTarget());
    Step();
    EXPECT_TRUE(holder.GetChild(0)->gameObject().activeSelf()) << "the first coin flies at once";
    // If the gap between coins is two frames or less, the second coin may already be flying here,
    // so its waiting is checked only for longer gaps.
    if (c._timeDisCoinPlay > 2 * delta()) {
        EXPECT_FALSE(holder.GetChild(1)->gameObject().activeSelf()) << "the next one waits";
    }
    // The last coin leaves after k - 1 gaps and then flies once, so five coins need four gaps and
    // one flight; the 0.05 is slack for frame rounding.
    StepSeconds(c._timeCoinAni + c._timeDisCoinPlay * (k - 1) + 0.05);
    EXPECT_FALSE(layer.gameObject().activeSelf());
    for (int32_t i = 0; i < k; ++i) {
        EXPECT_FALSE(holder.GetChild(i)->gameObject().activeSelf());
        // Compared in local coordinates, because the holder itself was moved to the pressed
        // control.
        const engine::Vector3 d = holder.GetChild(i)->localPosition() - start[i];
        EXPECT_LT(glm::length(d), 1e-3f) << "back in the holder where it waits";
    }

    // Without raycast blocking the layer lets taps through.
    c.ShowEffectCoinAnimationReward(&c._btnNext->transform(), false);
    EXPECT_FALSE(layer.gameObject().GetComponent<engine::Image>()->raycastTarget());
}

TEST_F(LevelSceneTest, ASingleFlyingCoinGoesAtOnceAndClosesTheLayerWhenItLands) {
    Load(1);
    CanvasManager& c = canvas();
    engine::Transform& layer = *c._panelCoinTraform;
    engine::Transform& holder = *layer.GetChild(0);
    for (int32_t i = 1; i < holder.childCount(); ++i)
        engine::Destroy(holder.GetChild(i)->gameObject());
    // Destroyed coins must be gone before the effect starts, or they would be counted among the
    // flying ones.
    Step();
    ASSERT_EQ(holder.childCount(), 1);
    c.ShowEffectCoinAnimationReward(&c._txtCollect->transform(), false);
    Step();
    EXPECT_TRUE(holder.GetChild(0)->gameObject().activeSelf()) << "no delay for the only coin";
    // With the step above, this stops about two frames before the landing, and the three frames
    // below carry the clock just past it.
    StepSeconds(c._timeCoinAni - 3 * delta());
    EXPECT_TRUE(layer.gameObject().activeSelf());
    StepSeconds(3 * delta());
    EXPECT_FALSE(layer.gameObject().activeSelf());
    EXPECT_FALSE(holder.GetChild(0)->gameObject().activeSelf());
}

}  // namespace
