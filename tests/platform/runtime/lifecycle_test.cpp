/*
 * Builds small object trees and scenes, advances the runtime frame by frame, and checks which
 * lifecycle callbacks ran and in what order. Recorder components append "label:Step" strings to
 * the fixture's shared event list; a test makes objects with Make and Attach, moves time with Step
 * or LoadSceneNow, and compares what Take hands back. Take also empties the list, so a bare Take()
 * call throws away setup events before the part under test. Hooks on a Recorder let a test change
 * the world in the middle of a callback.
 */
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "support/test_world.h"

namespace engine {
namespace {

using testing::TestWorld;
using Events = std::vector<std::string>;

// Records every lifecycle step as "name:Step".
class Recorder : public Component {
  public:
    // The event list is borrowed, not owned: callbacks write through the pointer, so the list must
    // outlive the component.
    Recorder(Events* events, std::string label) : events_(events), label_(std::move(label)) {}
    // Empty unless a test sets them. They run after the step is recorded, so events a hook causes
    // are listed behind the step that caused them.
    std::function<void()> onAwake, onStart, onUpdate;

  protected:
    void Awake() override {
        Add("Awake");
        if (onAwake) onAwake();
    }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override {
        Add("Start");
        if (onStart) onStart();
    }
    void Update() override {
        Add("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }

  private:
    void Add(const char* step) { events_->push_back(label_ + ":" + step); }
    Events* events_;
    std::string label_;
};

class LifecycleTest : public TestWorld {
  protected:
    Events events;
    // The label is separate from the object's name, and the returned reference lets a test set
    // hooks or disable the component later.
    Recorder& Attach(GameObject& go, const std::string& label) {
        return go.AddComponent<Recorder>(&events, label);
    }
    // Moves the contents out but keeps the same vector object, so the pointers held by Recorders
    // stay good.
    Events Take() { return std::exchange(events, {}); }
    // Filled by VersionProbes, which note into it up to the runtime's end.
    std::deque<uint64_t> versionsSeen;
};

TEST_F(LifecycleTest, SceneBuildWakesEverythingBeforeAnyStart) {
    runtime().AddScene(0, "Test", [&] {
        auto& a = Make("a");
        Attach(a, "a");
        auto& b = Make("b", &a.transform());
        Attach(b, "b");
        auto& hidden = Make("hidden");
        // Switched off before the component is attached, so attaching finds an inactive object and
        // must not wake it.
        hidden.SetActive(false);
        Attach(hidden, "hidden");
    });
    runtime().LoadSceneNow(0);
    // Nothing from "hidden" appears, and no Start does either: starting is left to the first
    // frame.
    EXPECT_EQ(Take(), (Events{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
    Step();
    // Phases run across all objects, not object by object: both Starts come before the first
    // Update, and both Updates before the first LateUpdate.
    EXPECT_EQ(Take(), (Events{"a:Start", "b:Start", "a:Update", "b:Update", "a:LateUpdate",
                              "b:LateUpdate"}));
    // An object that starts inactive wakes when first activated, starts the frame after.
    auto* hidden = runtime().roots()[1];
    // b hangs under a, so the roots are a and hidden, and index 1 is hidden. Activation wakes it
    // inside the call, without waiting for a frame.
    hidden->gameObject().SetActive(true);
    EXPECT_EQ(Take(), (Events{"hidden:Awake", "hidden:OnEnable"}));
    Step();
    EXPECT_EQ(Take()[0], "hidden:Start");
}

TEST_F(LifecycleTest, ChangeInsideABuildThatAnAwakeRunsIsSyncedAtTheOuterBuildsEnd) {
    // b is made after d but hangs under a, so a's wake reaches it first; d's Awake then
    // hides b inside a build of its own, which syncs nothing it did not make.
    runtime().AddScene(0, "Test", [&] {
        auto& a = Make("a");
        Attach(a, "a");
        auto& d = Make("d");
        auto& b = Make("b", &a.transform());
        Attach(b, "b");
        Attach(d, "d").onAwake = [&] {
            runtime().BeginBuild();
            // By now b is already awake and enabled, so this owes it an OnDisable. The inner
            // EndBuild must not deliver it, since b belongs to the outer build.
            b.SetActive(false);
            runtime().EndBuild();
        };
    });
    runtime().LoadSceneNow(0);
    // b:OnDisable comes last, after d:OnEnable, although b was switched off during d:Awake.
    EXPECT_EQ(Take(), (Events{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "d:Awake",
                              "d:OnEnable", "b:OnDisable"}));
}

TEST_F(LifecycleTest, ComponentMadeDuringAFrameStartsBeforeThatFrameIsDrawn) {
    auto& host = Make("host");
    auto& rec = Attach(host, "host");
    runtime().SetRenderHook([&] { events.push_back("render"); });
    Step();
    Take();
    // The hook clears itself, so a single "late" object is made and the second frame shows the
    // ordinary order.
    rec.onUpdate = [&] {
        Attach(Make("late"), "late");
        rec.onUpdate = nullptr;
    };
    Step();
    // "late" wakes inside the host's Update, gets no Update or LateUpdate in that frame, yet its
    // Start still comes before "render".
    EXPECT_EQ(Take(), (Events{"host:Update", "late:Awake", "late:OnEnable", "host:LateUpdate",
                              "late:Start", "render"}));
    Step();
    EXPECT_EQ(Take(), (Events{"host:Update", "late:Update", "host:LateUpdate", "late:LateUpdate",
                              "render"}));
}

// A scene switched in at the end of a frame is read before the next frame runs (a script
// looks between frames, the next frame hit-tests it first): it has started by then, and a
// Start that makes more objects leaves them started too.
TEST_F(LifecycleTest, SceneLoadedDuringAFrameHasStartedWhenTheFrameEnds) {
    runtime().AddScene(0, "Old", [] {});
    runtime().AddScene(1, "New", [&] {
        auto& a = Make("a");
        Attach(a, "a").onStart = [&] { Attach(Make("spawned"), "spawned"); };
        Attach(Make("b"), "b");
    });
    runtime().LoadSceneNow(0);
    // Only a request: the switch happens at the end of the Step below, which is why the expected
    // list opens with a:Awake.
    runtime().LoadScene(1);
    Step();
    // "spawned" wakes at once inside a:Start, but its own Start queues behind b's. The queue must
    // therefore be worked until it is empty, not just over the entries it held at first.
    EXPECT_EQ(Take(), (Events{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "a:Start",
                              "spawned:Awake", "spawned:OnEnable", "b:Start", "spawned:Start"}));
    Step();
    EXPECT_EQ(Take(), (Events{"a:Update", "b:Update", "spawned:Update", "a:LateUpdate",
                              "b:LateUpdate", "spawned:LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationDisablesSubtreeAndStopsItsRoutines) {
    auto& parent = Make("parent");
    auto& child = Make("child", &parent.transform());
    Attach(parent, "p");
    auto& c = Attach(child, "c");
    int ticks = 0;
    // The counter is passed as a parameter, not captured. The lambda is a temporary that dies at
    // the end of this statement, while parameters are kept in the coroutine frame, so a capture
    // would dangle at the first resume.
    c.StartRoutine([](int& t) -> Routine {
        for (;;) {
            co_await NextFrame();
            ++t;
        }
    }(ticks));
    Step(3);
    // The increment sits behind the wait, so three frames give exactly three ticks.
    EXPECT_EQ(ticks, 3);
    Take();
    parent.SetActive(false);
    // Parents are told before children, on disabling as well as on enabling.
    EXPECT_EQ(Take(), (Events{"p:OnDisable", "c:OnDisable"}));
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag is untouched; only the inherited state changed. That is what lets it
    // come back with its parent.
    EXPECT_TRUE(child.activeSelf());
    Step(3);
    EXPECT_EQ(ticks, 3) << "a deactivated object's routines stop";
    EXPECT_TRUE(Take().empty()) << "no Update while inactive";
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Events{"p:OnEnable", "c:OnEnable"}));  // no second Awake
    Step(2);
    EXPECT_EQ(ticks, 3) << "stopped routines do not come back";
    const Events frame{"p:Update", "c:Update", "p:LateUpdate", "c:LateUpdate"};
    Events twoFrames = frame;
    twoFrames.insert(twoFrames.end(), frame.begin(), frame.end());
    EXPECT_EQ(Take(), twoFrames) << "updates come back with the object";
}

// The update pass passes over components that were found not running; each must be taken up
// again, in its place, when it runs again, also after others before it left the list.
TEST_F(LifecycleTest, ComponentsRunAgainInOrderOnceActiveAfterOthersLeft) {
    auto& a = Make("a");
    auto& b = Make("b");
    auto& c = Make("c");
    auto& d = Make("d");
    auto& ra = Attach(a, "a");
    Attach(b, "b");
    Attach(c, "c");
    auto& rd = Attach(d, "d");
    // A first frame lets all four start, so later frames hold only updates and enable events.
    Step();
    c.SetActive(false);
    rd.SetEnabled(false);
    Step();  // both found not running
    // Destroys the component, not its object. With the first entry gone, the places of c and d in
    // the list shift while both are idle.
    Destroy(ra);
    Step();  // a leaves the list
    Take();
    c.SetActive(true);
    rd.SetEnabled(true);
    Step();
    // The old order b, c, d must return: appending the revived components at the end, or resuming
    // at stale positions, would show here.
    EXPECT_EQ(Take(), (Events{"c:OnEnable", "d:OnEnable", "b:Update", "c:Update", "d:Update",
                              "b:LateUpdate", "c:LateUpdate", "d:LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateAndStartWaitsForEnable) {
    auto& go = Make("go");
    auto& rec = Attach(go, "r");
    rec.SetEnabled(false);
    // Attaching to an active object wakes and enables it immediately, so disabling afterwards adds
    // an OnDisable instead of preventing the wake.
    EXPECT_EQ(Take(), (Events{"r:Awake", "r:OnEnable", "r:OnDisable"}));
    Step(2);
    EXPECT_TRUE(Take().empty());
    rec.SetEnabled(true);
    Step();
    // Awake is not repeated, and the postponed Start comes in the same frame as the first Update.
    EXPECT_EQ(Take(), (Events{"r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameChildrenFirst) {
    auto& parent = Make("parent");
    auto& child = Make("child", &parent.transform());
    Attach(parent, "p");
    Attach(child, "c");
    Step();
    Take();
    Ref<GameObject> parentRef(parent), childRef(child);
    // Only marks the object; the next Step still updates parent and child before tearing them
    // down.
    Destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the frame ends";
    Step();
    // The child finishes both OnDisable and OnDestroy before its parent begins, so a parent's
    // teardown never runs ahead of its child's.
    EXPECT_EQ(Take(), (Events{"p:Update", "c:Update", "p:LateUpdate", "c:LateUpdate", "c:OnDisable",
                              "c:OnDestroy", "p:OnDisable", "p:OnDestroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(parentRef.get(), nullptr);
    EXPECT_EQ(runtime().objectCount(), 0u);
}

TEST_F(LifecycleTest, DelayedDestroyUsesGameTime) {
    auto& go = Make("go");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5f);
    // 0.45 s of the 0.5 s delay pass, so the object must still be there.
    StepSeconds(0.45);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(0);
    // A whole second of stepping adds no game time at scale 0; the count stays at 0.45.
    StepSeconds(1);
    EXPECT_TRUE(ref) << "time scale 0 holds a delayed destruction";
    Time::SetTimeScale(1);
    // 0.45 + 0.1 = 0.55, past the 0.5 s delay.
    StepSeconds(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObject) {
    auto& go = Make("go");
    auto& rec = Attach(go, "r");
    Ref<Recorder> ref(rec);
    Step();
    Take();
    Destroy(rec);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    const Events got = Take();
    // Only the last event is checked, because the same frame records updates before the
    // destruction.
    EXPECT_EQ(got.back(), "r:OnDestroy");
}

// Notes the structure version its callbacks saw last.
class VersionProbe : public Component {
  public:
    // The slot is written by later callbacks too, including OnDestroy, so it has to outlive the
    // component.
    explicit VersionProbe(uint64_t* seen) : seen_(seen) {}

  protected:
    void Awake() override { Note(); }
    void OnEnable() override { Note(); }
    void OnDisable() override { Note(); }
    void OnDestroy() override { Note(); }

  private:
    // Each callback overwrites the slot, leaving the version seen by the latest one.
    void Note() { *seen_ = gameObject().runtime().structureVersion(); }
    uint64_t* seen_;
};

// A walk made while a change's callbacks run may see the tree half changed (a component
// still on its object, flags half set): once the change is done, the structure version must
// have moved past every version those callbacks saw, or such a walk would be kept.
TEST_F(LifecycleTest, StructureVersionMovesOnAfterTheCallbacksOfAChange) {
    using Change = std::function<void(GameObject & go, VersionProbe & probe, GameObject & hidden,
                                      uint64_t * seen)>;
    // A change receives the object, its probe, an inactive object to move under, and the slot for
    // any probe it adds.
    const struct {
        const char* what;
        Change change;
    } cases[] = {
        {"component added", [](GameObject& go, VersionProbe&, GameObject&,
                               uint64_t* seen) { go.AddComponent<VersionProbe>(seen); }},
        {"component destroyed",
         [](GameObject&, VersionProbe& p, GameObject&, uint64_t*) { Destroy(p); }},
        {"component disabled",
         [](GameObject&, VersionProbe& p, GameObject&, uint64_t*) { p.SetEnabled(false); }},
        {"object deactivated",
         [](GameObject& go, VersionProbe&, GameObject&, uint64_t*) { go.SetActive(false); }},
        {"moved under an inactive parent",
         [](GameObject& go, VersionProbe&, GameObject& hidden, uint64_t*) {
             // Moving under an inactive parent makes the object inactive in the hierarchy, which
             // triggers OnDisable without SetActive being called on it.
             go.transform().SetParent(&hidden.transform());
         }},
        {"object destroyed",
         [](GameObject& go, VersionProbe&, GameObject&, uint64_t*) { Destroy(go); }},
    };
    for (const auto& c : cases) {
        // Growing a deque at its end leaves references to its elements valid. Probes from earlier
        // cases still point at their slots, which a growing vector would move.
        uint64_t& seen = versionsSeen.emplace_back(0);
        auto& go = Make("go");
        auto& probe = go.AddComponent<VersionProbe>(&seen);
        auto& hidden = Make("hidden");
        hidden.SetActive(false);
        Step();
        // Forgets what setup noted, so a nonzero value afterwards proves that the change itself
        // ran a callback.
        seen = 0;
        c.change(go, probe, hidden, &seen);
        Step();  // destruction happens at the frame's end
        ASSERT_NE(seen, 0u) << c.what << ": no callback ran";
        // Strictly greater: an equal version would let a walk cached during the callback pass as
        // current.
        EXPECT_GT(runtime().structureVersion(), seen) << c.what;
    }
}

TEST_F(LifecycleTest, RefToOneOfManyStaysValidWhileOthersGo) {
    std::vector<Ref<GameObject>> refs;
    for (int i = 0; i < 20; ++i)
        refs.emplace_back(Make("o" + std::to_string(i)));
    // Even numbers go and odd ones stay, so survivors sit between freed neighbours and a reused or
    // shifted slot would show as a wrong name.
    for (int i = 0; i < 20; i += 2)
        Destroy(*refs[static_cast<size_t>(i)]);
    Step();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(static_cast<bool>(refs[static_cast<size_t>(i)]), i % 2 == 1) << i;
        if (i % 2 == 1) {
            EXPECT_EQ(refs[static_cast<size_t>(i)]->name(), "o" + std::to_string(i));
        }
    }
    // A reference converts to the base type implicitly; the way back needs RefCast and must give
    // the same transform.
    Ref<Component> base = Ref<Transform>(refs[1]->transform());
    EXPECT_TRUE(base);
    EXPECT_EQ(RefCast<Transform>(base).get(), &refs[1]->transform());
}

TEST_F(LifecycleTest, PrefabCopyTakesPrefabLocalPoseAndWakesWhenComplete) {
    auto& parent = Make("parent");
    parent.transform().SetPosition({10, 0, 0});
    // The build function is filled in below; the pose given here is local to whatever parent the
    // copy gets.
    Prefab prefab{"Enemy", {1, 2, 3}, math::Euler({0, 90, 0}), {2, 2, 2}, nullptr};
    bool childSeenInAwake = false;
    prefab.build = [&](GameObject& root) {
        auto& rec = Attach(root, "root");
        // "Body" is made after this component is attached, so finding it proves that Awake waits
        // until the whole copy is built.
        rec.onAwake = [&] { childSeenInAwake = root.transform().Find("Body") != nullptr; };
        Make("Body", &root.transform());
    };
    GameObject& a = Instantiate(prefab, &parent.transform());
    GameObject& b = Instantiate(prefab, &parent.transform());
    EXPECT_TRUE(childSeenInAwake);
    EXPECT_NE(&a, &b);
    EXPECT_EQ(b.transform().localPosition(), Vector3(1, 2, 3));
    // The parent at x = 10 plus the local (1, 2, 3) gives (11, 2, 3).
    EXPECT_EQ(b.transform().position(), Vector3(11, 2, 3));
    EXPECT_NEAR(b.transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(parent.transform().childCount(), 2);
    EXPECT_NE(a.transform().Find("Body"), b.transform().Find("Body"));
}

TEST_F(LifecycleTest, SceneSwitchKeepsOnlyDontDestroyOnLoad) {
    Ref<GameObject> kept, dropped;
    runtime().AddScene(0, "Boot", [&] {
        auto& k = Make("Service");
        Attach(k, "service");
        DontDestroyOnLoad(k);
        kept = k;
        dropped = Make("Temp");
    });
    runtime().AddScene(1, "Level", [&] { Attach(Make("Level"), "level"); });
    runtime().LoadSceneNow(0);
    Step();
    Take();
    // Only a request, so scene 0 must still be the active one on the next line.
    SceneManager::LoadScene(1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0) << "switches at end of frame";
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level");
    EXPECT_TRUE(kept);
    EXPECT_FALSE(dropped);
    const Events got = Take();
    EXPECT_NE(std::find(got.begin(), got.end(), "level:Awake"), got.end());
    EXPECT_EQ(std::find(got.begin(), got.end(), "service:OnDestroy"), got.end());
}

TEST_F(LifecycleTest, OldSceneReadsDestroyedWhileTheNewOneWakes) {
    // A scene that holds the same object as the one before it (a scene singleton) must see
    // the previous copy gone when it wakes.
    Ref<GameObject> previous;
    // Starts as true so that the test also fails if the new object's Awake never runs.
    bool previousSeenAlive = true;
    runtime().AddScene(0, "A", [&] { previous = Make("Manager"); });
    runtime().AddScene(1, "B", [&] {
        auto& rec = Attach(Make("Manager"), "b");
        rec.onAwake = [&] { previousSeenAlive = static_cast<bool>(previous); };
    });
    runtime().LoadSceneNow(0);
    Step();
    SceneManager::LoadScene(1);
    Step();
    EXPECT_FALSE(previousSeenAlive);
}

TEST_F(LifecycleTest, AsyncLoadIsDoneAFrameLaterWithOldSceneAliveUntilThen) {
    runtime().AddScene(0, "A", [&] { Make("InA"); });
    runtime().AddScene(1, "B", [&] { Make("InB"); });
    runtime().LoadSceneNow(0);
    auto op = SceneManager::LoadSceneAsync(1);
    EXPECT_FALSE(op->isDone());
    Step();
    // One frame is not enough: until the second Step the old scene's objects can still be found.
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(GameObject::Find("InA"), nullptr);
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(GameObject::Find("InA"), nullptr);
    EXPECT_NE(GameObject::Find("InB"), nullptr);
}

TEST_F(LifecycleTest, UnknownSceneIsALoggedErrorNotACrash) {
    SceneManager::LoadScene(42);
    Step();
    EXPECT_TRUE(log().Contains(LogLevel::Error, "build index 42"));
}

}  // namespace
}  // namespace engine
