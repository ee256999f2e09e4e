/*
 * Checks how a pool of tagged objects fills, hands out, grows and refuses. Build registers the
 * entries and runs one frame, in which an active pool makes its objects; an inactive one waits for
 * activation or for Prepare. The pool hands objects out without activating them, and an object
 * stays available until its own active flag is set, so most requests go through Take, which sets
 * it. Deactivating an object gives it back.
 */
#include "runner/pool_enemy_manager.h"

#include <set>

#include "support/test_world.h"

namespace {

using engine::GameObject;
using engine::Prefab;

Prefab Plain(const std::string& name) {
    Prefab p;
    p.name = name;
    p.build = [](GameObject&) {};
    return p;
}

// A pool with two kinds under one parent: "A" (3, growth as given) and "B" (1, may grow).
class PoolTest : public engine::testing::TestWorld {
  protected:
    void Build(bool aMayGrow, bool startNow = true) {
        parent = &Make("Parent");
        GameObject& go = Make("Pool");
        // Must come before the Step below, or the pool would fill in that frame.
        if (!startNow) go.SetActive(false);
        pool = &go.AddComponent<PoolEnemyManager>();
        pool->_listPoolData.push_back({"A", Plain("a"), &parent->transform(), 3, aMayGrow});
        pool->_listPoolData.push_back({"B", Plain("b"), &parent->transform(), 1, true});
        Step();
    }
    // Activating marks the object as in use; without it the next request for the tag would get the
    // same object again. Returns null when the pool refuses.
    GameObject* Take(const std::string& tag) {
        GameObject* go = pool->GetNextObjectInPoolWithTag(tag);
        if (go) go->SetActive(true);
        return go;
    }
    GameObject* parent = nullptr;
    PoolEnemyManager* pool = nullptr;
};

TEST_F(PoolTest, StartFillMakesEachKindInOrderIdleAndTagged) {
    Build(false);
    const auto& all = pool->listPoolObject();
    ASSERT_EQ(all.size(), 4u);
    // Entries fill in the order they were registered: indexes 0 to 2 are A, index 3 is B.
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->tag(), i < 3 ? "A" : "B");
        EXPECT_FALSE(all[i]->activeSelf());
        EXPECT_EQ(all[i]->transform().parent(), &parent->transform());
    }
}

TEST_F(PoolTest, ReuseTakesTheEarliestIdleOneAndAKindThatMayNotGrowRefuses) {
    Build(false);
    const auto& all = pool->listPoolObject();
    EXPECT_EQ(pool->GetNextObjectInPoolWithTag("A"), all[0].get());
    EXPECT_EQ(pool->GetNextObjectInPoolWithTag("A"), all[0].get())
        << "handed out still idle: the same one until it is activated";
    GameObject* a0 = Take("A");
    GameObject* a1 = Take("A");
    GameObject* a2 = Take("A");
    EXPECT_EQ(a1, all[1].get());
    EXPECT_EQ(Take("A"), nullptr) << "used up, and may not grow";
    a1->SetActive(false);
    EXPECT_EQ(Take("A"), a1) << "exactly the one given back";
    EXPECT_EQ(pool->listPoolObject().size(), 4u) << "never grows";
    (void)a0;
    (void)a2;
}

TEST_F(PoolTest, AKindThatMayGrowMakesOneMoreThatStaysForReuse) {
    Build(true);
    for (int i = 0; i < 3; ++i)
        Take("A");
    GameObject* fourth = Take("A");
    ASSERT_NE(fourth, nullptr);
    ASSERT_EQ(pool->listPoolObject().size(), 5u);
    // The list was A A A B, so the new A lands at index 4, behind B, and is found there again once
    // idle.
    EXPECT_EQ(pool->listPoolObject().back().get(), fourth) << "appended at the end";
    EXPECT_EQ(fourth->tag(), "A");
    fourth->SetActive(false);
    EXPECT_EQ(Take("A"), fourth);
    EXPECT_EQ(pool->listPoolObject().size(), 5u);
}

TEST_F(PoolTest, UnknownTagsAndRequestsBeforeTheFillAreServedOnlyByGrowth) {
    Build(false, /*startNow=*/false);
    EXPECT_TRUE(pool->listPoolObject().empty()) << "an inactive pool has not filled";
    EXPECT_EQ(pool->GetNextObjectInPoolWithTag("A"), nullptr) << "may not grow";
    // This B is made by growth, ahead of the fill, and the fill does not count it: 1 + 3 + 1 gives
    // the 5 checked below.
    GameObject* b = pool->GetNextObjectInPoolWithTag("B");
    ASSERT_NE(b, nullptr) << "may grow";
    EXPECT_EQ(pool->GetNextObjectInPoolWithTag("C"), nullptr) << "no entry names it";
    pool->gameObject().SetActive(true);
    Step();
    EXPECT_EQ(pool->listPoolObject().size(), 5u) << "the fill runs at the first activation";
}

TEST_F(PoolTest, PrepareMakesAKindUpToACountOnlyWhenItMayGrow) {
    Build(false);  // "A": 3 made at the start, may not grow; "B": 1, may grow
    struct Case {
        const char* tag;
        int32_t count;
        size_t held;   // objects of the kind afterwards
        size_t total;  // objects in the pool afterwards
    };
    // One pool, the calls in turn.
    const Case cases[] = {
        {"A", 5, 3, 4},  // may not grow: keeps what its entry made
        {"B", 4, 4, 7},  // grows to the count
        {"B", 4, 4, 7},  // already there
        {"B", 2, 4, 7},  // never takes any away
        {"C", 2, 0, 7},  // no entry names it
    };
    // The start fill leaves 4 objects; raising B from 1 to 4 adds 3, and the total of 7 then holds
    // through the remaining rows.
    for (const Case& c : cases) {
        pool->Prepare(c.tag, c.count);
        size_t held = 0;
        for (const auto& go : pool->listPoolObject()) {
            held += go->CompareTag(c.tag) ? 1 : 0;
            EXPECT_FALSE(go->activeSelf()) << "made idle";
        }
        EXPECT_EQ(held, c.held) << c.tag << " to " << c.count;
        EXPECT_EQ(pool->listPoolObject().size(), c.total) << c.tag << " to " << c.count;
    }
}

TEST_F(PoolTest, PrepareBeforeThePoolStartsFillsItOnceAndTheStartAddsNothing) {
    Build(true, /*startNow=*/false);
    // Prepare runs the start fill itself before topping up, unlike a plain request, which leaves
    // the fill for the activation. A second fill at the activation would add 4 more.
    pool->Prepare("A", 5);
    EXPECT_EQ(pool->listPoolObject().size(), 6u) << "the start fill (3 + 1), then 2 more A";
    pool->gameObject().SetActive(true);
    Step();
    EXPECT_EQ(pool->listPoolObject().size(), 6u);
}

TEST_F(PoolTest, AnObjectMarkedActiveUnderAnInactiveParentIsInUse) {
    Build(false);
    // The parent's state makes activeInHierarchy false for an object whose own flag is set. Were
    // the pool to judge by the hierarchy, it would hand the first A out twice.
    parent->SetActive(false);
    GameObject* first = Take("A");
    EXPECT_FALSE(first->activeInHierarchy());
    EXPECT_NE(Take("A"), first);
}

TEST_F(PoolTest, ASpawnPointDrawsOnlyFromItsList) {
    PointEnemy& one = Make("P1").AddComponent<PointEnemy>();
    one._listTag = {"HumandBoom"};
    PointEnemy& two = Make("P2").AddComponent<PointEnemy>();
    two._listTag = {"X", "Y"};
    std::set<std::string> drawn;
    // At even odds, fifty draws make it all but certain that both X and Y turn up.
    for (int i = 0; i < 50; ++i) {
        one.SetRandomTag();
        EXPECT_EQ(one.TagEnemy, "HumandBoom");
        two.SetRandomTag();
        drawn.insert(two.TagEnemy);
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"X", "Y"}));
}

}  // namespace
