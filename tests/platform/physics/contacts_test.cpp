#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
#include "support/test_world.h"

namespace engine {
namespace {

using testing::TestWorld;
using Events = std::vector<std::string>;

// Records each OnTriggerEnter as "receiver<other".
class TriggerLog : public Component {
  public:
    explicit TriggerLog(Events* events) : events_(events) {}
    std::function<void(Collider&)> onEnter;

  protected:
    void OnTriggerEnter(Collider& other) override {
        events_->push_back(name() + "<" + other.name());
        if (onEnter) onEnter(other);
    }
    bool WantsUpdate() const override { return false; }

  private:
    Events* events_;
};

class ContactsTest : public TestWorld {
  protected:
    Events events;
    Events Take() { return std::exchange(events, {}); }
    TriggerLog& Log(GameObject& go) { return go.AddComponent<TriggerLog>(&events); }
    GameObject& Ball(const std::string& name, Vector3 at, bool trigger,
                     Transform* parent = nullptr) {
        auto& go = Make(name, parent);
        go.transform().SetPosition(at);
        go.AddComponent<SphereCollider>(0.5f).SetIsTrigger(trigger);
        return go;
    }
};

TEST_F(ContactsTest, TriggerOnChildBodyReachesTheBodyRootOnceAndTheOtherSide) {
    // A character: the root has the Rigidbody and the controller, a child has the trigger.
    auto& player = Make("player");
    player.AddComponent<Rigidbody>().SetIsKinematic(true);
    Log(player);
    auto& hitbox = Ball("hitbox", {0, 1, 0}, true, &player.transform());
    Log(hitbox);
    auto& coin = Ball("coin", {0, 1, 0.6f}, false);
    Log(coin);

    Step();
    EXPECT_EQ(Take(), (Events{"hitbox<coin", "player<coin", "coin<hitbox"}));
    // Still overlapping: nothing more.
    Step(3);
    EXPECT_TRUE(Take().empty());
    // Apart, then together again: a new contact.
    coin.transform().SetPosition({0, 1, 5});
    Step();
    coin.transform().SetPosition({0, 1, 0.6f});
    Step();
    EXPECT_EQ(Take(), (Events{"hitbox<coin", "player<coin", "coin<hitbox"}));
}

TEST_F(ContactsTest, WhichPairsCountAndWhoHears) {
    struct Case {
        const char* name;
        bool aTrigger, bTrigger;
        bool bodyOnA;  // a Rigidbody on a's own object: its object is also the body's object
        bool disabledListener;
        Events want;
    };
    const Case cases[] = {
        {"trigger meets solid", true, false, false, false, {"a<b", "b<a"}},
        {"solid meets trigger", false, true, false, false, {"a<b", "b<a"}},
        {"two triggers", true, true, false, false, {"a<b", "b<a"}},
        {"two solids raise nothing", false, false, false, false, {}},
        {"collider on the body's own object hears once", true, false, true, false, {"a<b", "b<a"}},
        {"disabled components hear nothing", true, false, false, true, {"b<a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& a = Ball("a", {0, 0, 0}, c.aTrigger);
        auto& b = Ball("b", {0.9f, 0, 0}, c.bTrigger);
        if (c.bodyOnA) a.AddComponent<Rigidbody>().SetIsKinematic(true);
        Log(a).SetEnabled(!c.disabledListener);
        Log(b);
        Step();
        EXPECT_EQ(Take(), c.want);
        Destroy(a);
        Destroy(b);
        Step();
        Take();
    }
}

TEST_F(ContactsTest, CollidersOfOneBodyOrOneObjectNeverTouchEachOther) {
    auto& root = Make("root");
    root.AddComponent<Rigidbody>().SetIsKinematic(true);
    root.AddComponent<BoxCollider>();
    Log(root);
    Ball("sensor", {0, 0, 0}, true, &root.transform());
    root.AddComponent<SphereCollider>(2.0f).SetIsTrigger(true);
    Step(2);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Runtime::Current().GetSystem<PhysicsSystem>().overlapCount(), 0u);
}

TEST_F(ContactsTest, DisablingOrDeactivatingEndsTheOverlap) {
    auto& zone = Ball("zone", {0, 0, 0}, true);
    auto& body = Ball("body", {0.5f, 0, 0}, false);
    Log(zone);
    Step();
    EXPECT_EQ(Take(), Events{"zone<body"});

    // Switched off and on between two physics passes still counts as leaving.
    body.GetComponent<Collider>()->SetEnabled(false);
    body.GetComponent<Collider>()->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), Events{"zone<body"});

    body.SetActive(false);
    Step();
    EXPECT_TRUE(Take().empty());
    body.SetActive(true);
    Step();
    EXPECT_EQ(Take(), Events{"zone<body"});

    // A collider that is destroyed leaves; a fresh one in the same place is a new contact.
    Destroy(body);
    Step();
    Ball("body2", {0.5f, 0, 0}, false);
    Step();
    EXPECT_EQ(Take(), Events{"zone<body2"});
}

TEST_F(ContactsTest, HandlersMayDestroyAndDeactivateWhileContactsAreDelivered) {
    // A bullet overlaps two targets in the same frame. The first target's handler destroys
    // itself and switches the bullet off: the first contact is still heard by both sides,
    // the second contact has ended before it is delivered.
    auto& bullet = Ball("bullet", {0, 0, 0}, true);
    Log(bullet);
    auto& first = Ball("first", {0.5f, 0, 0}, false);
    auto& second = Ball("second", {-0.5f, 0, 0}, false);
    Log(second);
    Ref<GameObject> firstRef(first);
    Log(first).onEnter = [&](Collider& other) {
        Destroy(first);
        other.gameObject().SetActive(false);
    };
    Step();
    EXPECT_EQ(Take(), (Events{"bullet<first", "first<bullet"}));
    EXPECT_FALSE(firstRef);
    // The bullet is back: it meets the second target anew (now as the newer collider, so the
    // target hears first); the destroyed one is gone.
    bullet.SetActive(true);
    Step();
    EXPECT_EQ(Take(), (Events{"second<bullet", "bullet<second"}));
}

TEST_F(ContactsTest, ShapesFollowRotationScaleAndCenter) {
    // A 1 x 1 x 4 box, scaled x2 by its parent and turned to lie along x: it reaches x = +-4.
    auto& parent = Make("parent");
    parent.transform().SetLocalScale({2, 2, 2});
    auto& beam = Make("beam", &parent.transform());
    beam.transform().SetEulerAngles({0, 90, 0});
    beam.AddComponent<BoxCollider>(Vector3(1, 1, 4)).SetIsTrigger(true);
    Log(beam);
    Ball("near", {4.3f, 0, 0}, false);
    Ball("far", {4.6f, 0, 0}, false);
    // Its centre is offset in local space, so it scales too: (0, 0.5) * 2 = 1 up.
    auto& shifted = Make("shifted");
    shifted.transform().SetPosition({0, 0, 10});
    shifted.AddComponent<SphereCollider>(0.5f, Vector3(0, 0.5f, 0));
    shifted.transform().SetLocalScale({2, 2, 2});
    Ball("above", {0, 2.3f, 10}, true);
    Log(shifted);
    Step();
    EXPECT_EQ(Take(), (Events{"beam<near", "shifted<above"}));
}

void ExpectSameShape(const geometry::WorldShape& got, const geometry::WorldShape& want,
                     const std::string& what) {
    EXPECT_EQ(got.kind, want.kind) << what;
    EXPECT_EQ(got.radius, want.radius) << what;
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(got.center[k], want.center[k]) << what << " centre " << k;
        EXPECT_EQ(got.half[k], want.half[k]) << what << " half " << k;
        for (int a = 0; a < 3; ++a)
            EXPECT_EQ(got.axes[a][k], want.axes[a][k]) << what << " axis " << a << "." << k;
    }
}

// A collider keeps its world shape between reads while nothing about its pose changed. After
// each kind of change, a shape read before it must match, bit for bit, the shape of a collider
// added only afterwards (which has nothing kept), at a shallow and at a deep link.
TEST_F(ContactsTest, KeptWorldShapesFollowEveryKindOfChange) {
    struct Rig {
        Transform *root, *mid, *leaf, *other;
        SphereCollider* sphere;
        BoxCollider* box;
    };
    const struct {
        const char* what;
        std::function<void(Rig&)> change;
    } cases[] = {
        {"root moved",
         [](Rig& r) {
             r.root->SetPosition({1, 2, 3});
         }},
        {"middle link turned",
         [](Rig& r) {
             r.mid->SetLocalEulerAngles({10, 20, 30});
         }},
        {"root mirrored",
         [](Rig& r) {
             r.root->SetLocalScale({-1, 2, 0.5f});
         }},
        {"leaf local position",
         [](Rig& r) {
             r.leaf->SetLocalPosition({0, 0.5f, 0});
         }},
        {"leaf local rotation",
         [](Rig& r) {
             r.leaf->SetLocalRotation(math::Euler({0, 0, 45}));
         }},
        {"leaf local scale",
         [](Rig& r) {
             r.leaf->SetLocalScale({1, -3, 1});
         }},
        {"leaf world rotation",
         [](Rig& r) {
             r.leaf->SetRotation(math::Euler({5, 0, 0}));
         }},
        {"leaf looks elsewhere",
         [](Rig& r) {
             r.leaf->LookAt({9, 9, 9});
         }},
        {"leaf reparented keeping its world pose", [](Rig& r) { r.leaf->SetParent(r.other); }},
        {"leaf reparented keeping its local pose",
         [](Rig& r) { r.leaf->SetParent(r.other, false); }},
        {"middle link reparented", [](Rig& r) { r.mid->SetParent(r.other, false); }},
        {"leaf made a root", [](Rig& r) { r.leaf->SetParent(nullptr, false); }},
        {"root moved while inactive",
         [](Rig& r) {
             r.root->gameObject().SetActive(false);
             r.root->SetPosition({0, 5, 0});
             r.root->gameObject().SetActive(true);
         }},
        {"colliders' own shapes",
         [](Rig& r) {
             r.sphere->SetCenter({0, 1, 0});
             r.sphere->SetRadius(2);
             r.box->SetCenter({1, 0, 0});
             r.box->SetSize({1, 2, 3});
         }},
    };
    for (const int links : {1, 40}) {  // 40: past the one-walk form's chain buffer
        for (const auto& c : cases) {
            const std::string what = std::string(c.what) + " at " + std::to_string(links);
            Rig r{};
            r.root = &Make("root").transform();
            r.root->SetPosition({-3, 1, 2});
            r.root->SetEulerAngles({0, 30, 0});
            r.mid = r.root;
            for (int i = 0; i < links; ++i) {
                r.mid = &Make("link", r.mid).transform();
                r.mid->SetLocalPosition({0.1f, 0.2f, 0});
                r.mid->SetLocalEulerAngles({3, 7, 0});
            }
            auto& leaf = Make("leaf", r.mid);
            r.leaf = &leaf.transform();
            r.leaf->SetLocalPosition({0, 0, 1});
            r.leaf->SetLocalScale({1.5f, 1, 1});
            r.other = &Make("other").transform();
            r.other->SetPosition({4, 0, -4});
            r.other->SetEulerAngles({0, 0, 60});
            r.sphere = &leaf.AddComponent<SphereCollider>(0.5f, Vector3(0, 0.2f, 0));
            r.box = &leaf.AddComponent<BoxCollider>(Vector3(1, 1, 2), Vector3(0, 0, 0.3f));
            const geometry::WorldShape before = r.sphere->worldShape();
            (void)r.box->worldShape();

            c.change(r);
            auto& freshSphere =
                leaf.AddComponent<SphereCollider>(r.sphere->radius(), r.sphere->center());
            auto& freshBox = leaf.AddComponent<BoxCollider>(r.box->size(), r.box->center());
            ExpectSameShape(r.sphere->worldShape(), freshSphere.worldShape(), what + " sphere");
            ExpectSameShape(r.box->worldShape(), freshBox.worldShape(), what + " box");
            EXPECT_NE(r.sphere->worldShape().center, before.center) << what << ": no change";
        }
    }
}

// A collider keeps the rigid body it found while the hierarchy stays as it is; after each
// change it must name the body a fresh search up the hierarchy finds.
TEST_F(ContactsTest, KeptBodiesFollowHierarchyChanges) {
    struct Rig {
        GameObject *root, *mid, *leaf, *other;
        Rigidbody* midBody;
    };
    const struct {
        const char* what;
        std::function<void(Rig&)> change;
        const char* body;  // the object whose body it is afterwards
    } cases[] = {
        {"a nearer body added", [](Rig& r) { r.leaf->AddComponent<Rigidbody>(); }, "leaf"},
        {"its body destroyed", [](Rig& r) { Destroy(*r.midBody); }, "root"},
        {"moved under another body",
         [](Rig& r) { r.leaf->transform().SetParent(&r.other->transform()); }, "other"},
        {"its link made a root", [](Rig& r) { r.mid->transform().SetParent(nullptr); }, "mid"},
    };
    for (const auto& c : cases) {
        Rig r{};
        r.root = &Make("root");
        r.root->AddComponent<Rigidbody>();
        r.mid = &Make("mid", &r.root->transform());
        r.midBody = &r.mid->AddComponent<Rigidbody>();
        r.leaf = &Make("leaf", &r.mid->transform());
        auto& collider = r.leaf->AddComponent<SphereCollider>(0.5f);
        r.other = &Make("other");
        r.other->AddComponent<Rigidbody>();
        Step();
        ASSERT_EQ(collider.attachedRigidbody(), r.midBody) << c.what;

        c.change(r);
        Step();
        Rigidbody* body = collider.attachedRigidbody();
        EXPECT_EQ(body, collider.GetComponentInParent<Rigidbody>()) << c.what;
        ASSERT_NE(body, nullptr) << c.what;
        EXPECT_EQ(body->name(), c.body) << c.what;
    }
}

TEST_F(ContactsTest, BroadPhaseFindsWhatTestingEveryPairFinds) {
    // Sixty turned boxes and spheres drift and now and then jump about a 12 m cube; every
    // frame, the contacts that began must be exactly the pairs (at least one a trigger) that
    // overlap now and did not last frame, by the exact test over all pairs.
    constexpr int kCount = 60;
    std::vector<Collider*> colliders;
    for (int i = 0; i < kCount; ++i) {
        auto& go = Make("c" + std::to_string(i));
        go.transform().SetPosition(
            {Random::Range(-6.0f, 6.0f), Random::Range(-6.0f, 6.0f), Random::Range(-6.0f, 6.0f)});
        go.transform().SetEulerAngles(
            {Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), 0});
        Collider& c = i % 2 ? static_cast<Collider&>(go.AddComponent<BoxCollider>(
                                  Vector3(Random::Range(0.5f, 3.0f), Random::Range(0.5f, 3.0f), 1)))
                            : go.AddComponent<SphereCollider>(Random::Range(0.3f, 1.5f));
        c.SetIsTrigger(Random::Range(0, 3) == 0);
        colliders.push_back(&c);
        Log(go);
    }
    std::set<std::pair<int, int>> before;
    for (int frame = 0; frame < 120; ++frame) {
        for (Collider* c : colliders) {
            Transform& t = c->transform();
            if (Random::Range(0, 20) == 0) {
                t.SetPosition({Random::Range(-6.0f, 6.0f), Random::Range(-6.0f, 6.0f),
                               Random::Range(-6.0f, 6.0f)});
            } else {
                t.Translate({Random::Range(-0.3f, 0.3f), Random::Range(-0.3f, 0.3f), 0});
            }
        }
        Step();
        std::set<std::pair<int, int>> now, want, got;
        for (int i = 0; i < kCount; ++i) {
            for (int j = i + 1; j < kCount; ++j) {
                if (!colliders[i]->isTrigger() && !colliders[j]->isTrigger()) continue;
                if (!geometry::Overlap(colliders[i]->worldShape(), colliders[j]->worldShape())) {
                    continue;
                }
                now.insert({i, j});
                if (!before.count({i, j})) want.insert({i, j});
            }
        }
        for (const std::string& e : Take()) {
            const size_t at = e.find('<');
            const int a = std::stoi(e.substr(1, at - 1));
            const int b = std::stoi(e.substr(at + 2));
            got.insert({std::min(a, b), std::max(a, b)});
        }
        ASSERT_EQ(got, want) << "frame " << frame;
        before = now;
    }
    EXPECT_GT(before.size(), 0u);
}

TEST(WorldShapeOverlap, ExactTestsBeyondTheBoundingBoxes) {
    using geometry::WorldShape;
    const Vector3 unitHalf(0.5f);
    auto box = [&](Vector3 at, Vector3 euler = {0, 0, 0}) {
        return WorldShape::Box(at, math::Euler(euler), unitHalf);
    };
    struct Case {
        const char* name;
        WorldShape a, b;
        bool overlap;
    };
    const Case cases[] = {
        {"boxes apart on a face axis", box({0, 0, 0}), box({1.01f, 0, 0}), false},
        {"boxes sharing a face", box({0, 0, 0}), box({1.0f, 0, 0}), true},
        // Bounding boxes overlap; the turned box's own face separates them.
        {"turned box beside a corner", box({0, 0, 0}), box({1.1f, 1.1f, 0}, {0, 0, 45}), false},
        {"turned box into a corner", box({0, 0, 0}), box({0.8f, 0.8f, 0}, {0, 0, 45}), true},
        // Two ridges crossing at right angles: only the cross product of their edges
        // separates them (faces would need a gap of 1.92, edges meet at 1.41).
        {"crossed ridges apart", box({0, 0, 0}, {0, 0, 45}), box({0, 1.6f, 0}, {45, 0, 0}), false},
        {"crossed ridges touching", box({0, 0, 0}, {0, 0, 45}), box({0, 1.3f, 0}, {45, 0, 0}),
         true},
        {"sphere off a corner", box({0, 0, 0}), WorldShape::Sphere({0.75f, 0.75f, 0}, 0.3f), false},
        {"sphere on a corner", box({0, 0, 0}), WorldShape::Sphere({0.7f, 0.7f, 0}, 0.3f), true},
        {"sphere by a turned box's corner", box({0, 0, 0}, {0, 45, 0}),
         WorldShape::Sphere({0.85f, 0, 0}, 0.2f), true},
        {"sphere by a turned box's face", box({0, 0, 0}, {0, 45, 0}),
         WorldShape::Sphere({0.6f, 0, 0.6f}, 0.2f), false},
        {"spheres apart", WorldShape::Sphere({0, 0, 0}, 0.5f),
         WorldShape::Sphere({1.01f, 0, 0}, 0.5f), false},
        {"spheres touching", WorldShape::Sphere({0, 0, 0}, 0.5f),
         WorldShape::Sphere({0.99f, 0, 0}, 0.5f), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(geometry::Overlap(c.a, c.b), c.overlap) << c.name;
        EXPECT_EQ(geometry::Overlap(c.b, c.a), c.overlap) << c.name << " (swapped)";
    }
}

}  // namespace
}  // namespace engine
