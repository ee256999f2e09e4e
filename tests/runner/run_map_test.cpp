/*
 * Generates run maps from fixed seeds and walks a fighter through them, checking layout, spawning,
 * passing, hiding, winning and reviving. Build tears down the previous level, wires a new one and
 * runs a frame, after which the map has its spawn points and obstacle positions. GameStart then
 * shows the run, and FighterTo moves the fighter along z and runs a frame so that the map can
 * react. Tests compare the map's lists and trigger indexes, the pool's size and the logged wins
 * with what that distance should give.
 */
#include <cmath>
#include <map>
#include <set>

#include "combat/duel_fixture.h"
#include "core/player_pref_manager.h"
#include "runner/map_manager.h"
#include "runner/obstacle_controller.h"
#include "runner/pool_enemy_manager.h"
#include "scenes/run_level.h"

namespace {

using duel_testing::Record;
using engine::GameObject;
using engine::Vector3;

// A run level's map under a fighter standing at z 0, with two track planes, a pool of the
// shipped templates (enemy kinds "E" and "F", growth as given) and the fighter moved by hand.
class RunMapTest : public engine::testing::GameWorld {
  protected:
    // Defaults for a run; tests override single fields. lanes is both the lane count and the
    // number that a turn's enemies stay below, showEnemy is how many enemies stand ahead at once,
    // and enemyCount is what the pool starts with for each kind.
    struct Layout {
        int32_t turns = 30;
        int32_t lanes = 4;
        int32_t showEnemy = 3;
        int32_t showObstacle = 1;
        int32_t enemyCount = 4;
        bool enemyMayGrow = true;
        std::vector<std::string> kinds{"E"};
    };
    // A fresh map each time: the objects of the last one go first, singletons with them.
    void Build(const Layout& l, uint32_t seed = 1) {
        for (auto& go : made_)
            if (go) engine::Destroy(*go);
        made_.clear();
        // Destruction completes at the end of a frame, so one has to pass before the next level's
        // objects are made.
        Step();
        // Seeded before the frame in which the map is generated, so that a seed gives the same map
        // on each run.
        engine::Random::InitState(seed);
        PlayerPrefManager::SetLevelID(2);
        gm = &Make("GameManager").AddComponent<GameManager>();
        fighter = &duel_testing::MakeFighter(Record(0, 300, 10, 1));
        fighter->_isNewControll = true;
        gm->_playerCtrl = fighter;
        gm->_cameraStart = &Make("CameraStart");
        spawn = &Make("SpawnPoints");
        pool = &Make("Pool").AddComponent<PoolEnemyManager>();
        for (const char* kind : {"E", "F"})
            pool->_listPoolData.push_back({kind, scenes::CrowdFigurePrefab(kind, true),
                                           &spawn->transform(), l.enemyCount, l.enemyMayGrow});
        pool->_listPoolData.push_back(
            {"Obstacle", scenes::ObstaclePrefab(1.5f), &spawn->transform(), 2, true});
        map = &Make("MapManager").AddComponent<MapManager>();
        map->_playerTranfrom = &fighter->transform();
        for (int i = 0; i < 2; ++i)
            map->_listPlane.emplace_back(&Make("Plane" + std::to_string(i)).transform());
        map->_listPlaneWith = {30, 30};
        GameObject& finish = Make("Finish");
        finish.SetActive(false);
        map->_finishPlane = &finish.transform();
        map->_parrentListPointEnemy = &spawn->transform();
        map->_countTurn = l.turns;
        map->_distanceBethweenTurn = 10;
        map->_countMaxEnemyInTurn = l.lanes;
        map->_startShowEnemy = l.showEnemy;
        map->_startShowObstacle = l.showObstacle;
        // The kinds are copied into the closure because it outlives this call, while the layout is
        // often a temporary of the caller.
        map->_pointEnemyGO.build = [kinds = l.kinds](GameObject& p) {
            p.AddComponent<PointEnemy>()._listTag = kinds;
        };
        for (GameObject* go :
             {&gm->gameObject(), &fighter->gameObject(), spawn, &pool->gameObject(),
              &map->gameObject(), &finish, &map->_listPlane[0]->gameObject(),
              &map->_listPlane[1]->gameObject(), gm->_cameraStart.get()})
            made_.emplace_back(go);
        // All settings have to be in place by now: the map lays out its turns in this frame.
        Step();
    }
    void FighterTo(float z) {
        fighter->transform().SetPosition({0, 0, z});
        Step();
    }
    // Build does not reset this count itself, so a test that wins on several maps subtracts the
    // count taken beforehand.
    size_t Wins() { return CountAnalytics({"level_completed"}); }
    std::vector<float> PointXs(float z) {
        std::vector<float> xs;
        for (const auto& p : map->listPointEnemy())
            if (p->transform().localPosition().z == z)
                xs.push_back(p->transform().localPosition().x);
        return xs;
    }
    GameManager* gm = nullptr;
    PlayerController* fighter = nullptr;
    GameObject* spawn = nullptr;
    PoolEnemyManager* pool = nullptr;
    MapManager* map = nullptr;

  private:
    std::vector<engine::Ref<GameObject>> made_;
};

// Lanes split the 8 units from x -4 evenly, lane 0 at the left edge. With 4 lanes they lie at -4,
// -2, 0 and 2; x -1.6 gives 2.4 * 4 / 8 = 1.2, so lane 1. Rounding absorbs the jitter of up to
// 0.5, a quarter of a lane here.
int LaneOf(float x, int lanes) {
    return static_cast<int>(std::lround((x + 4) * static_cast<float>(lanes) / 8));
}

TEST_F(RunMapTest, TheGeneratorLaysTurnsOfEnemiesInDistinctLanesAndObstaclesBeforeAnEmptyTurn) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Build({.turns = 60, .lanes = 4}, seed);
        // Keyed by z, so the loop below meets the turns in running order. Empty and obstacle turns
        // have no key.
        std::map<float, std::vector<float>> turns;
        for (const auto& p : map->listPointEnemy())
            turns[p->transform().localPosition().z].push_back(p->transform().localPosition().x);
        std::vector<int> singles;  // the lane of each single-enemy turn since the last crowd
        for (const auto& [z, xs] : turns) {
            EXPECT_EQ(std::fmod(z - 20, 10.0f), 0) << "on a turn";
            EXPECT_LT(xs.size(), 4u) << "a turn never fills every lane";
            std::set<int> lanes;
            for (float x : xs) {
                const int lane = LaneOf(x, 4);
                EXPECT_LE(std::abs(x - MapManager::LaneX(lane, 4)), 0.5f) << "jitter";
                EXPECT_GE(lane, 0);
                EXPECT_LE(lane, 3) << "nothing near +4";
                lanes.insert(lane);
            }
            EXPECT_EQ(lanes.size(), xs.size()) << "distinct lanes at z " << z;
            if (xs.size() > 1) {
                singles.clear();
                continue;
            }
            singles.push_back(LaneOf(xs[0], 4));
            const size_t n = singles.size();
            // Lanes 2, 2, 2, 3 pass and 2, 2, 2, 2 fail. Empty turns in between do not end a
            // streak.
            if (n >= 4) {
                EXPECT_FALSE(singles[n - 1] == singles[n - 2] && singles[n - 2] == singles[n - 3] &&
                             singles[n - 3] == singles[n - 4])
                    << "a fourth repeat moves to the next lane, at z " << z;
            }
        }
        for (const Vector3& o : map->listObstaclePos()) {
            EXPECT_TRUE(o.x == -2 || o.x == 2) << o.x;
            EXPECT_EQ(turns.count(o.z + 10), 0u) << "the turn after an obstacle stays empty";
            EXPECT_EQ(turns.count(o.z), 0u);
        }
        // The finish stands 20 past the last enemy or obstacle, whichever is farther: an enemy at
        // 590 and an obstacle at 600 put it at 620.
        float last = map->listPointEnemy().back()->transform().localPosition().z + 20;
        if (!map->listObstaclePos().empty())
            last = std::max(last, map->listObstaclePos().back().z + 20);
        EXPECT_EQ(map->_finishPlane->localPosition().z, last);
        EXPECT_EQ(map->_finishPlane->parent(), &spawn->transform());
        EXPECT_FALSE(spawn->activeSelf()) << "nothing of the run shows before the start";
        EXPECT_FALSE(pool->gameObject().activeSelf());
    }
}

TEST_F(RunMapTest, TheFourthSingleEnemyInOneLaneMovesOnAndTheLastLaneWrapsToTheFirst) {
    // Over many seeds of one-enemy-at-most turns (two lanes): any lane repeated three times is
    // followed by the other, never a fourth time.
    int wraps = 0;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        Build({.turns = 80, .lanes = 2}, seed);
        std::vector<int> lanes;
        for (const auto& p : map->listPointEnemy())
            lanes.push_back(LaneOf(p->transform().localPosition().x, 2));
        for (size_t i = 3; i < lanes.size(); ++i) {
            const bool three = lanes[i - 1] == lanes[i - 2] && lanes[i - 2] == lanes[i - 3];
            EXPECT_FALSE(three && lanes[i] == lanes[i - 1]) << seed << " at " << i;
            wraps += three && lanes[i - 1] == 1 && lanes[i] == 0;
        }
    }
    // Without at least one wrap, the checks above would not have exercised the step from lane 1
    // back to 0.
    EXPECT_GT(wraps, 0) << "from the last lane to lane 0";
}

TEST_F(RunMapTest, AMapThatWouldHoldNoSpawnPointGetsOneAndCanBeWon) {
    for (const int32_t turns : {0, 1}) {
        // With one turn, seed 3 draws an empty or an obstacle turn (checked below).
        Build({.turns = turns}, 3);
        const size_t winsBefore = Wins();
        ASSERT_EQ(map->listPointEnemy().size(), 1u) << turns;
        gm->GameStart();
        // The first turn lies at z 20 and turns are 10 apart, so the added point must be at 20 or
        // more for no turns and at 30 or more for one.
        const float z = map->listPointEnemy()[0]->transform().position().z;
        EXPECT_GE(z, 20 + 10.0f * static_cast<float>(turns) - 0.01f) << "one turn past the last";
        FighterTo(z + 5);
        EXPECT_TRUE(gm->IsEndGame()) << turns;
        EXPECT_EQ(Wins() - winsBefore, 1u);
    }
}

TEST_F(RunMapTest, PassedEnemiesHideTwoSecondsLaterTheLastOneWinsOnceAndOnlyAFewStandAhead) {
    Build({.turns = 20, .showEnemy = 3});
    gm->GameStart();
    const auto& points = map->listPointEnemy();
    ASSERT_GE(points.size(), 4u);
    const auto& enemies = map->listEnemyGO();
    EXPECT_EQ(enemies.size(), 3u) << "the first three spawn points are filled at start";
    EXPECT_TRUE(enemies[0]->activeInHierarchy());
    EXPECT_EQ(enemies[0]->transform().position(), points[0]->transform().position());
    size_t wins = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const float z = points[i]->transform().position().z;
        // An enemy counts as passed once the fighter is 5 units beyond it, so 4.9 must leave the
        // index alone.
        FighterTo(z + 4.9f);
        EXPECT_EQ(map->indexEnemyTrigger(), static_cast<int32_t>(i)) << "not yet passed";
        GameObject* passed = map->listEnemyGO()[i].get();
        FighterTo(z + 5);
        // The index may move on a frame or more after the fighter arrives, so frames run until it
        // does.
        while (map->indexEnemyTrigger() <= static_cast<int32_t>(i))
            Step();  // same z: next frames
        int ahead = 0;
        for (size_t k = i + 1; k < map->listEnemyGO().size(); ++k)
            ahead += map->listEnemyGO()[k]->activeSelf() ? 1 : 0;
        EXPECT_LE(ahead, 3);
        // Each pass brings in the next enemy until the points run out: with 8 points, passing
        // index 6 leaves min(3, 8 - 6 - 1) = 1 ahead.
        EXPECT_EQ(ahead, static_cast<int>(std::min<size_t>(3, points.size() - i - 1)));
        if (i == 0) {
            // 1.9 s stays under the 2 s delay even with the few frames already run; 0.15 s more
            // crosses it.
            StepSeconds(1.9);
            EXPECT_TRUE(passed->activeSelf());
            StepSeconds(0.15);
            EXPECT_FALSE(passed->activeSelf()) << "hidden 2 s after the pass";
        }
        wins = Wins();
        EXPECT_EQ(wins, i + 1 == points.size() ? 1u : 0u) << i;
    }
    FighterTo(points.back()->transform().position().z + 40);
    EXPECT_EQ(Wins(), 1u) << "won exactly once";
}

TEST_F(RunMapTest, APassedObstacleHidesByItsOwnTimer) {
    for (uint32_t seed = 1;; ++seed) {
        Build({.turns = 20}, seed);
        if (!map->listObstaclePos().empty()) break;
    }
    gm->GameStart();
    GameObject* obstacle = map->listObstacleGO()[0].get();
    ASSERT_TRUE(obstacle->activeInHierarchy());
    EXPECT_EQ(obstacle->transform().localPosition(), map->listObstaclePos()[0]);
    FighterTo(obstacle->transform().position().z + 5);
    EXPECT_EQ(map->indexObstaceTrigger(), 1);
    // 1.4 s is short of the obstacle's 1.5 s, and 1.55 s is past it yet still short of 2 s, which
    // tells the two timers apart.
    StepSeconds(1.4);
    EXPECT_TRUE(obstacle->activeSelf());
    StepSeconds(0.15);
    EXPECT_FALSE(obstacle->activeSelf()) << "its own 1.5 s, not the enemies' 2 s";
}

TEST_F(RunMapTest, AKindThePoolCannotServeIsSkippedAndTheWinComesAtTheLastEnemyPlaced) {
    // Kind "F" has only one figure and may not grow; every spawn point draws E or F.
    Build(
        {.turns = 30, .showEnemy = 4, .enemyCount = 1, .enemyMayGrow = false, .kinds = {"E", "F"}});
    // Up to four enemies are wanted ahead, but E and F have one figure each, so points that find
    // their kind in use are left out.
    gm->GameStart();
    const auto& points = map->listPointEnemy();
    ASSERT_GE(points.size(), 6u);
    const auto& placed = map->listEnemyGO();
    ASSERT_FALSE(placed.empty());
    while (!gm->IsEndGame()) {
        // The index counts enemies placed, not spawn points, so it has to be looked up in that
        // list.
        const int32_t i = map->indexEnemyTrigger();
        ASSERT_LT(i, static_cast<int32_t>(placed.size()));
        FighterTo(placed[i]->transform().position().z + 5);
        Step();
    }
    EXPECT_EQ(Wins(), 1u);
    EXPECT_LT(placed.size(), points.size()) << "some points were skipped";
    EXPECT_EQ(map->indexEnemyTrigger(), static_cast<int32_t>(placed.size()));
}

TEST_F(RunMapTest, ThePoolHoldsBeforeTheRunAllItHasInPlayAtOnceSoNoneIsMadeWhileRunning) {
    // One figure of each kind at the start: without the preparation the pool would grow as
    // soon as a fourth enemy stood in play. The fighter runs through everything, at the run's
    // pace and at the run skill's sprint.
    for (const float speed : {10.0f, 25.0f}) {
        Build({.turns = 30, .lanes = 4, .showEnemy = 3, .enemyCount = 1});
        fighter->CharacterInfo().HP = 1 << 30;
        gm->GameStart();
        // Taken after GameStart, when the preparation is done. The entries alone give 1 E, 1 F and
        // 2 obstacles, the 4 checked below.
        const size_t made = pool->listPoolObject().size();
        EXPECT_GT(made, 2u + 2u) << "more than the entries' counts";
        float z = 0;
        while (!gm->IsEndGame() && z < 2000) {
            // The speed is in units per second at 60 frames a second. Passed enemies linger 2 s,
            // in which the fighter covers 20 units at speed 10 but 50 at speed 25, so the sprint
            // keeps more figures in use at once.
            z += speed / 60;
            FighterTo(z);
        }
        EXPECT_TRUE(gm->IsEndGame()) << speed;
        EXPECT_EQ(pool->listPoolObject().size(), made) << "made while running, at " << speed;
    }
}

TEST_F(RunMapTest, AfterAReviveTheRunResumesFifteenUnitsFurtherAhead) {
    Build({.turns = 10});
    gm->GameStart();
    FighterTo(12);
    // The parent's offset from the fighter at the revive is before.z - 12, and the waiting parent
    // keeps that offset plus 15. With the fighter at 30 it has moved by 18 + 15 = 33 from
    // before.z, and once the run resumes it stays there.
    const Vector3 before = spawn->transform().position();
    map->SetDeltaMapRevive();
    EXPECT_FALSE(spawn->activeSelf());
    EXPECT_FALSE(pool->gameObject().activeSelf());
    FighterTo(30);  // the parent follows the fighter while the run waits
    EXPECT_FLOAT_EQ(spawn->transform().position().z, 30 - 12 + before.z + 15);
    map->StartShowRunerEnemyAndObstacle();
    EXPECT_TRUE(spawn->activeSelf());
    EXPECT_FLOAT_EQ(spawn->transform().position().z - 30, before.z - 12 + 15)
        << "15 units further ahead of the fighter than at the revive";
    FighterTo(40);
    EXPECT_FLOAT_EQ(spawn->transform().position().z, 30 - 12 + before.z + 15) << "stands still";
}

}  // namespace
