// Runtime: the world the game runs in. It owns every object, runs the frame and switches
// scenes. One runtime is current at a time (the newest one alive); the static facades
// (Time, Input, SceneManager, GameObject::Create, Destroy, ...) talk to it.
//
// Frame order (Step):
//   input -> pending Starts -> Update -> timed routines -> tweens -> physics -> LateUpdate
//   (then late systems: the camera brain) -> pending Starts -> render hook -> end of frame
//   (destruction, scene switch) -> pending Starts.
// So whatever a frame makes has started before it is first drawn, hit-tested or read between
// frames (a script's dump, wait-for, click): an object made during a frame starts before that
// frame's draw, a scene loaded at its end starts right after every Awake of it. Objects made
// between frames (start-up, tests) start in the next frame, after its input. A held frame
// runs no Start.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/input/input.h"
#include "platform/routine/routine_scheduler.h"
#include "platform/runtime/object.h"
#include "platform/runtime/time.h"

namespace engine {

class GameObject;
class Transform;
class Component;
class AsyncOperation;

// A per-runtime service with hooks into the frame (tweens, physics, UI events, camera
// brain). Created on first use by Runtime::GetSystem<T>() and destroyed with the runtime,
// after every object.
class RuntimeSystem {
  public:
    virtual ~RuntimeSystem() = default;
    virtual void OnInput() {}          // after input is read, before Starts (UI events)
    virtual void OnTweens() {}         // after routines
    virtual void OnPhysics() {}        // after tweens
    virtual void OnLateUpdate() {}     // after every LateUpdate (camera brain)
    virtual void OnSceneUnloaded() {}  // after the old scene's objects are gone
    // True while something outside the game has the screen, as a phone's full-screen ad has:
    // then frames are held. A held frame lets real time pass (unscaled time, real time, the
    // local clock) and runs only OnHeldFrame and the end of the frame: no game time, input,
    // Start, Update, routine, tween or physics step.
    virtual bool HoldsGame() const { return false; }
    virtual void OnHeldFrame() {}
    // Lower runs first within a phase.
    virtual int order() const { return 0; }
};

struct Scene {
    int buildIndex = -1;
    std::string name;
};

class Runtime {
  public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static Runtime* CurrentOrNull();

    // One frame of `realDelta` seconds.
    void Step(float realDelta);
    // Called between LateUpdate and the end of the frame (the window renders there).
    void SetRenderHook(std::function<void()> hook) { renderHook_ = std::move(hook); }

    TimeState& time() { return time_; }
    // The next frame will be held: a system holds the game now.
    bool holding() const;
    InputState& input() { return input_; }
    RoutineScheduler& routines() { return routines_; }

    template <class T>
    T& GetSystem();
    template <class T>
    T* FindSystem() const;

    // Objects.
    GameObject& CreateObject(std::string name, Transform* parent,
                             std::unique_ptr<Transform> transform);
    void Destroy(GameObject& object, float delay = 0);
    void Destroy(Component& component, float delay = 0);
    void DontDestroyOnLoad(GameObject& object);
    // Roots of the loaded scene, then those kept across loads, in order.
    std::vector<Transform*> roots() const;
    size_t objectCount() const { return objects_.size(); }
    // Moves on with every change to which objects and components are alive, active and
    // enabled, and to where objects hang (creation, destruction and its request, parents,
    // activation, components added, enabled or disabled). Sibling order and poses are not
    // counted. It moves on once a change and the callbacks it runs are done. A pass or a
    // look-up that walks the hierarchy (the layout pass, a collider's rigid body) can keep its
    // results while it stands still.
    uint64_t structureVersion() const { return structureVersion_; }

    // While building (scene builders, prefabs), new objects wake only when the outermost
    // build ends, so each component's Awake sees the finished tree.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    bool isBuilding() const { return buildDepth_ > 0; }

    // Scenes.
    void AddScene(int buildIndex, std::string name, std::function<void()> build);
    bool HasScene(int buildIndex) const { return scenes_.count(buildIndex) != 0; }
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    void LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Switches at once, outside a frame (start-up and tests).
    void LoadSceneNow(int buildIndex);
    const Scene& activeScene() const { return activeScene_; }

    void SendApplicationFocus(bool hasFocus);

    // Called by objects and components.
    void OnComponentAdded(Component& c);
    void OnActiveChanged(Transform& subtreeRoot);
    void OnEnabledChanged(Component& c);

  private:
    struct DelayedDestroy {
        double at;
        Ref<Object> target;
    };
    struct PendingLoad {
        int buildIndex;
        int framesLeft;
        std::shared_ptr<AsyncOperation> operation;
    };
    struct SceneEntry {
        std::string name;
        std::function<void()> build;
    };
    struct SystemEntry {
        const void* key;
        std::unique_ptr<RuntimeSystem> system;
    };

    template <class Fn>
    void ForEachSystem(Fn fn);
    void RunStarts();
    void RunUpdates(bool late);
    void EndOfFrame();
    void ProcessDestroyQueue();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void CollectDestroyed(Transform& t, std::vector<GameObject*>& out);
    void UpdateActiveFlags(Transform& t);
    void SyncSubtree(Transform& t);
    // Every component not yet freed: live objects', and the graveyards'.
    std::unordered_set<const Component*> AllocatedComponents() const;
    void Sync(Component& c);
    void SwitchScene(int buildIndex);
    void RemoveRoot(Transform& t);
    void FreeGraveyard();

    TimeState time_;
    InputState input_;
    RoutineScheduler routines_;
    std::vector<SystemEntry> systems_;
    std::function<void()> renderHook_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> sceneRoots_;
    std::vector<Transform*> keptRoots_;  // DontDestroyOnLoad
    std::vector<Component*> updatables_;
    std::vector<Component*> pendingStarts_;
    std::vector<Component*> startsRunning_;  // the pass of RunStarts under way
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::vector<Transform*> buildQueue_;
    std::vector<Component*> syncSnapshot_;  // SyncSubtree's, nested calls stacked
    std::vector<Transform*> syncStack_;
    int buildDepth_ = 0;
    uint64_t structureVersion_ = 0;
    uint64_t buildsEnded_ = 0;  // outermost builds whose objects were synced

    std::map<int, SceneEntry> scenes_;
    Scene activeScene_;
    std::vector<PendingLoad> pendingLoads_;

    Runtime* previous_ = nullptr;
    static Runtime* current_;

    friend class GameObject;
    friend class Transform;
};

class AsyncOperation {
  public:
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : 0.0f; }

  private:
    friend class Runtime;
    bool done_ = false;
};

template <class T>
T& Runtime::GetSystem() {
    static const char key = 0;
    for (auto& e : systems_) {
        if (e.key == &key) return static_cast<T&>(*e.system);
    }
    auto system = std::make_unique<T>();
    T& ref = *system;
    // Keep systems sorted by order(); equal orders keep creation order.
    auto it = systems_.begin();
    while (it != systems_.end() && it->system->order() <= ref.order())
        ++it;
    systems_.insert(it, SystemEntry{&key, std::move(system)});
    return ref;
}

template <class T>
T* Runtime::FindSystem() const {
    for (auto& e : systems_) {
        if (auto* t = dynamic_cast<T*>(e.system.get())) return t;
    }
    return nullptr;
}

// Free helpers on the current runtime.
void Destroy(GameObject& object, float delay = 0);
void Destroy(Component& component, float delay = 0);
void DontDestroyOnLoad(GameObject& object);

}  // namespace engine
