/*
 * Checks the shipped enemy and obstacle templates on their own, without a map or a pool. Enemy and
 * Obstacle instantiate a template and run one step; the tests then play the part of the pool by
 * switching the object off and on. An activation has to undo what the last use did, so that bodies
 * stand again and an obstacle's old timer no longer counts. The waits come in pairs that fall just
 * before and just after the moment something hides.
 */
#include <algorithm>
#include <cmath>
#include <set>

#include "runner/new_enemy_control.h"
#include "runner/obstacle_controller.h"
#include "scenes/run_level.h"
#include "support/test_world.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// The shipped templates of a runner enemy and an obstacle, built as the pool builds them.
class RunnerObjectsTest : public engine::testing::TestWorld {
  protected:
    NewEnemyControl& Enemy() {
        GameObject& go = engine::Instantiate(scenes::CrowdFigurePrefab("HumandBoom", true));
        Step();
        return *go.GetComponent<NewEnemyControl>();
    }
    ObstacleController& Obstacle(float hide = 2) {
        GameObject& go = engine::Instantiate(scenes::ObstaclePrefab(hide));
        Step();
        return *go.GetComponent<ObstacleController>();
    }
    // Skips empty references and reads each object's own flag, so an inactive parent does not
    // change the count.
    static int ActiveCount(const std::vector<engine::Ref<GameObject>>& list) {
        int n = 0;
        for (const auto& go : list)
            n += go && go->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(RunnerObjectsTest, EveryActivationShowsOneBodyAndOneWeaponAndWeighsOnlyThatBodysHands) {
    NewEnemyControl& e = Enemy();
    ASSERT_GE(e._listBody.size(), 3u);
    ASSERT_GE(e._listWeapon.size(), 2u);
    ASSERT_EQ(e._parentConstraint->sourceCount(), 2 * static_cast<int32_t>(e._listBody.size()));
    std::set<int32_t> bodies, weapons;
    for (int round = 0; round < 40; ++round) {
        // Switching off and on draws body and weapon afresh. No frame runs in between, so the new
        // state must be complete as soon as SetActive returns.
        e.gameObject().SetActive(false);
        e.gameObject().SetActive(true);
        const int32_t b = e.bodyIndex();
        bodies.insert(b);
        weapons.insert(e.weaponIndex());
        EXPECT_EQ(ActiveCount(e._listBody), 1);
        EXPECT_EQ(ActiveCount(e._listWeapon), 1);
        EXPECT_TRUE(e._listBody[b]->activeSelf());
        // The constraint has two sources for each body, so source k belongs to body k / 2: when
        // body 1 is drawn, sources 2 and 3 weigh 1 and the others 0.
        for (int32_t k = 0; k < e._parentConstraint->sourceCount(); ++k)
            EXPECT_EQ(e._parentConstraint->GetSource(k).weight, k / 2 == b ? 1.0f : 0.0f) << k;
        EXPECT_EQ(e._parentConstraint->weight(), 1);
        EXPECT_FALSE(e.IsDie());
        ASSERT_FALSE(e.listRig().empty());
        for (const auto& rb : e.listRig())
            EXPECT_TRUE(rb->isKinematic()) << "a standing figure's bones are kinematic";
        EXPECT_TRUE(e.bodyAni() && e.bodyAni()->enabled());
    }
    EXPECT_EQ(bodies.size(), e._listBody.size()) << "every body variant is drawn";
    EXPECT_EQ(weapons.size(), e._listWeapon.size());
}

TEST_F(RunnerObjectsTest, AKnockedOverEnemyIsFlungAsARagdollAndGoesBackToThePoolAfterThreeSeconds) {
    NewEnemyControl& e = Enemy();
    float lowest = 1e9f, highest = -1e9f;
    // Each round is a new fall with a new sideways force. No time passes in this loop, so the 3 s
    // tested below run from its end.
    for (int round = 0; round < 60; ++round) {
        e.gameObject().SetActive(false);
        e.gameObject().SetActive(true);
        e.EnemyDie();
        const Vector3 f = e.lastForce();
        EXPECT_EQ(f.y, 12000);
        EXPECT_EQ(f.z, 10000);
        EXPECT_EQ(f.x, std::floor(f.x)) << "a whole number";
        lowest = std::min(lowest, f.x);
        highest = std::max(highest, f.x);
    }
    EXPECT_GE(lowest, -8000);
    EXPECT_LE(highest, 7999);
    // If the draws are even over -8000 to 7999, one of them misses the part below -2000 with odds
    // of 0.625, and sixty in a row do so less than once in 10^12 runs.
    EXPECT_LT(lowest, -2000) << "flung to both sides";
    EXPECT_GT(highest, 2000);

    EXPECT_TRUE(e.IsDie());
    EXPECT_FALSE(e.bodyAni()->enabled());
    for (const auto& rb : e.listRig())
        EXPECT_FALSE(rb->isKinematic());
    EXPECT_EQ(e._parentConstraint->weight(), 0);
    EXPECT_EQ(ActiveCount(e._listWeapon), 0) << "weapons hidden";
    EXPECT_TRUE(e._effectTrigger->activeSelf());
    const Vector3 hipsAt = e._bodyRigRoot[e.bodyIndex()]->transform().localPosition();
    StepSeconds(1);
    EXPECT_GT(e._bodyRigRoot[e.bodyIndex()]->transform().position().y, hipsAt.y)
        << "the hips fly up";
    StepSeconds(1.9);
    EXPECT_TRUE(e.gameObject().activeSelf());
    StepSeconds(0.15);
    EXPECT_FALSE(e.gameObject().activeSelf()) << "back to the pool 3 s after the fall";

    // Reused, it stands again where the template put its bones.
    e.gameObject().SetActive(true);
    // The height noted for the drawn body's hips serves for all body variants here, with 0.3 of
    // leeway.
    for (const auto& rb : e._bodyRigRoot)
        EXPECT_NEAR(rb->transform().localPosition().y, hipsAt.y, 0.3f);
}

TEST_F(RunnerObjectsTest, AnObstacleHitBurstsAndHidesOnceThenComesBackWhole) {
    ObstacleController& o = Obstacle(2);
    const auto pieces = o.listChildInBody();
    ASSERT_GE(pieces.size(), 2u);
    std::vector<Vector3> at;
    for (const auto& p : pieces)
        at.push_back(p->localPosition());
    o.PlayerTriggerObstacle(650);
    EXPECT_TRUE(o.IsTrigger());
    StepSeconds(1);
    EXPECT_GT(glm::length(pieces[0]->localPosition() - at[0]), 0.3f) << "the pieces fly apart";
    // A pass one second after the hit must leave the hit's timer alone: the obstacle is still
    // there at 1.95 s and gone by 2.05 s.
    o.HideObstacle();  // passed after the hit: no second timer
    StepSeconds(0.95);
    EXPECT_TRUE(o.gameObject().activeSelf());
    StepSeconds(0.1);
    EXPECT_FALSE(o.gameObject().activeSelf()) << "hidden 2 s after the hit";
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_LT(glm::length(pieces[i]->localPosition() - at[i]), 1e-4f) << i;
        EXPECT_TRUE(pieces[i]->gameObject().GetComponent<engine::Rigidbody>()->isKinematic());
    }
    o.gameObject().SetActive(true);
    Step();
    EXPECT_FALSE(o.IsTrigger());
    EXPECT_FALSE(o.isHiding());
    // This wait is long enough for a second timer, had the pass started one, to run out and hide
    // the reused obstacle.
    StepSeconds(3);
    EXPECT_TRUE(o.gameObject().activeSelf()) << "the reused one waits for its own hit or pass";
}

TEST_F(RunnerObjectsTest, AnObstacleOnlyPassedHidesAfterItsTimeWithoutBursting) {
    ObstacleController& o = Obstacle(1.5f);
    const Vector3 at = o.listChildInBody()[0]->localPosition();
    o.HideObstacle();
    // 1.4 s and then 1.55 s fall on either side of the 1.5 s given to the template.
    StepSeconds(1.4);
    EXPECT_TRUE(o.gameObject().activeSelf());
    EXPECT_LT(glm::length(o.listChildInBody()[0]->localPosition() - at), 1e-4f) << "standing";
    StepSeconds(0.15);
    EXPECT_FALSE(o.gameObject().activeSelf());
}

}  // namespace
