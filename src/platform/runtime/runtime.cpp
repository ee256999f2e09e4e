#include "platform/runtime/runtime.h"

#include <fmt/format.h>
#include <algorithm>
#include <cassert>
#include <unordered_set>

#include "platform/runtime/clock.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/log.h"

namespace engine {

Runtime* Runtime::current_ = nullptr;

namespace {

// For a loop that holds plain pointers to components across callbacks: whether one is still
// allocated. Objects are freed only with the graveyard (the end of a frame, a scene switched
// at once), so while nothing has died since the loop began every one is; after a death, what
// the runtime still holds is looked through once per death.
template <class Allocated>
class StillAllocated {
  public:
    explicit StillAllocated(Allocated allocated)
        : allocated_(std::move(allocated)), deaths_(Deaths()) {}
    bool operator()(const Component* c) {
        if (const uint64_t now = Deaths(); now != deaths_) {
            deaths_ = now;
            someDied_ = true;
            set_ = allocated_();
        }
        return !someDied_ || set_.contains(c);
    }

  private:
    static uint64_t Deaths() { return ObjectLife::deaths.load(std::memory_order_relaxed); }
    Allocated allocated_;
    uint64_t deaths_;
    bool someDied_ = false;
    std::unordered_set<const Component*> set_;
};

}  // namespace

// Runtimes stack: the newest is current and its destructor restores the one before, so they must
// be destroyed in reverse order of creation.
Runtime::Runtime() : previous_(current_) {
    current_ = this;
}

Runtime::~Runtime() {
    // Tear down like a quit: every object gets OnDisable/OnDestroy, then systems go.
    pendingLoads_.clear();
    // An OnDestroy may create new objects, so the roots are gathered again until none are left,
    // for at most 16 rounds.
    for (int guard = 0; guard < 16 && (!sceneRoots_.empty() || !keptRoots_.empty()); ++guard) {
        std::vector<Transform*> all = roots();
        for (Transform* t : all)
            DestroyNow(t->gameObject());
        ProcessDestroyQueue();
        FreeGraveyard();
    }
    // Systems go after the objects, and current_ is restored last, so destructors of objects can
    // still reach both.
    routines_.Clear();
    objects_.clear();
    systems_.clear();
    current_ = previous_;
}

Runtime& Runtime::Current() {
    assert(current_ && "no runtime is running");
    return *current_;
}

Runtime* Runtime::CurrentOrNull() {
    return current_;
}

template <class Fn>
void Runtime::ForEachSystem(Fn fn) {
    // Systems may be created while a phase runs; index, so growth is safe.
    for (size_t i = 0; i < systems_.size(); ++i)
        fn(*systems_[i].system);
}

bool Runtime::holding() const {
    for (const SystemEntry& e : systems_) {
        if (e.system->HoldsGame()) return true;
    }
    return false;
}

// The held state is read once, so a system that changes it mid-frame affects the next frame. With
// realDelta 0.02 and timeScale 0.5, time moves by 0.01 and unscaledTime by 0.02; when held, time
// stands still and unscaledTime still moves by 0.02.
void Runtime::Step(float realDelta) {
    const bool held = holding();
    TimeState& t = time_;
    t.frameCount++;
    t.unscaledDeltaTime = realDelta;
    t.deltaTime = held ? 0 : realDelta * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += realDelta;
    t.realtimeSinceStartup += realDelta;
    if (Clock::isManual()) Clock::Advance(realDelta);

    input_.BeginFrame();  // input given while held is dropped: the game did not have the screen
    if (held) {
        ForEachSystem([](RuntimeSystem& s) { s.OnHeldFrame(); });
        if (renderHook_) renderHook_();
        // Queued destructions and scene loads go on while held. Delayed destructions wait, because
        // they are measured in time_.time.
        EndOfFrame();
        return;
    }
    ForEachSystem([](RuntimeSystem& s) { s.OnInput(); });
    RunStarts();  // what was made between frames (start-up, tests)
    RunUpdates(false);
    routines_.Tick();
    ForEachSystem([](RuntimeSystem& s) { s.OnTweens(); });
    ForEachSystem([](RuntimeSystem& s) { s.OnPhysics(); });
    RunUpdates(true);
    ForEachSystem([](RuntimeSystem& s) { s.OnLateUpdate(); });
    // What this frame made is drawn now: it starts first.
    RunStarts();
    if (renderHook_) renderHook_();
    EndOfFrame();
    // A scene switched in at the end of the frame starts before anyone reads it: the next
    // frame's hit test, a script's look between frames, or a window's draw.
    RunStarts();
}

void Runtime::RunStarts() {
    // A Start may make objects or enable components; they start in the same pass, so nothing
    // is left half set up. The guard stops a Start that keeps making starters.
    for (int pass = 0; pass < 16 && !pendingStarts_.empty(); ++pass) {
        // The two lists trade places and keep their room: enabling a pooled object for the
        // first time in play queues its starts without allocating.
        startsRunning_.swap(pendingStarts_);
        for (Component* c : startsRunning_) {
            c->pendingStart_ = false;
            if (c->destroyed_ || c->started_ || !c->enableCalled_) continue;
            c->started_ = true;
            c->Start();
        }
        startsRunning_.clear();
    }
}

void Runtime::RunUpdates(bool late) {
    // Components added during the pass are appended; they have not started, so they wait.
    for (size_t i = 0; i < updatables_.size(); ++i) {
        Component* c = updatables_[i];
        // Checked at each component's turn, so one that an earlier component just disabled or
        // destroyed is already skipped in this pass.
        if (!c || !c->started_ || !c->enableCalled_ || c->destroyed_) continue;
        if (late) {
            c->LateUpdate();
        } else {
            c->Update();
        }
    }
}

GameObject& Runtime::CreateObject(std::string name, Transform* parent,
                                  std::unique_ptr<Transform> transform) {
    std::unique_ptr<GameObject> owned(new GameObject(*this, std::move(name)));
    GameObject& go = *owned;
    go.registryIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    go.transform_ = transform.get();
    transform->gameObject_ = &go;
    go.components_.reserve(4);  // most objects have a few: one allocation, not one per growth
    go.components_.push_back(std::move(transform));
    Transform& t = *go.transform_;
    if (parent) {
        t.parent_ = parent;
        t.Touch();
        parent->children_.push_back(&t);
    } else {
        sceneRoots_.push_back(&t);
    }
    go.activeInHierarchy_ = parent ? parent->gameObject().activeInHierarchy_ : true;
    ++structureVersion_;
    if (buildDepth_ > 0) {
        buildQueue_.push_back(&t);
    } else {
        Sync(t);
        ++structureVersion_;
    }
    return go;
}

void Runtime::EndBuild() {
    assert(buildDepth_ > 0);
    if (--buildDepth_ > 0) return;
    std::vector<Transform*> queue;
    queue.swap(buildQueue_);
    StillAllocated allocated([this] { return AllocatedComponents(); });
    // Objects are queued parents first, so most lie in the subtree of one synced before them.
    // That subtree's sync reached them, and from then on every change (activation, a new
    // parent, a component) synced itself: syncing them again would change nothing. Changes
    // made inside a build that a callback runs wait for a sync, so after one every object
    // is synced again.
    const uint64_t build = ++buildsEnded_;
    auto under = [&](const Transform* t) {
        if (buildsEnded_ != build) return false;
        for (; t; t = t->parent_) {
            if (t->gameObject().syncedInBuild_ == build) return true;
        }
        return false;
    };
    for (Transform* t : queue) {
        if (!allocated(t) || t->gameObject().destroyRequested_ || under(t)) continue;
        t->gameObject().syncedInBuild_ = build;
        SyncSubtree(*t);
    }
    ++structureVersion_;  // the objects woke and were enabled
}

// The structure version moves on as soon as a change stands (so that callbacks see it) and
// again once its callbacks are done: a walk made while they ran may have seen the tree half
// changed, and must not be kept.
void Runtime::OnComponentAdded(Component& c) {
    ++structureVersion_;
    if (c.WantsUpdate()) updatables_.push_back(&c);
    if (buildDepth_ == 0) {
        Sync(c);
        ++structureVersion_;
    }
}

void Runtime::OnActiveChanged(Transform& t) {
    UpdateActiveFlags(t);
    ++structureVersion_;
    if (buildDepth_ == 0) {
        SyncSubtree(t);
        ++structureVersion_;
    }
}

void Runtime::OnEnabledChanged(Component& c) {
    ++structureVersion_;
    if (buildDepth_ == 0) {
        Sync(c);
        ++structureVersion_;
    }
}

void Runtime::UpdateActiveFlags(Transform& t) {
    GameObject& go = t.gameObject();
    const bool parentActive = t.parent_ ? t.parent_->gameObject().activeInHierarchy_ : true;
    // A child with activeSelf_ set under an inactive parent gets false here, and gets true again
    // once the parent is active, with its own setting untouched.
    go.activeInHierarchy_ = parentActive && go.activeSelf_;
    for (Transform* child : t.children_)
        UpdateActiveFlags(*child);
}

void Runtime::SyncSubtree(Transform& root) {
    // Snapshot first: the callbacks may change the hierarchy under us. The snapshot is kept
    // in one member buffer: a callback's own SyncSubtree appends past ours and trims back.
    // It holds plain pointers (a shared count per component made the copy the cost).
    const size_t start = syncSnapshot_.size();
    syncStack_.clear();
    syncStack_.push_back(&root);
    while (!syncStack_.empty()) {
        Transform* t = syncStack_.back();
        syncStack_.pop_back();
        for (auto& c : t->gameObject().components_)
            syncSnapshot_.emplace_back(c.get());
        for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) {
            syncStack_.push_back(*it);
        }
    }
    const size_t end = syncSnapshot_.size();
    StillAllocated allocated([this] { return AllocatedComponents(); });
    for (size_t i = start; i < end; ++i) {
        if (Component* c = syncSnapshot_[i]; allocated(c)) Sync(*c);
    }
    syncSnapshot_.resize(start);
}

std::unordered_set<const Component*> Runtime::AllocatedComponents() const {
    std::unordered_set<const Component*> out;
    auto add = [&](const GameObject& go) {
        for (const auto& c : go.components_)
            out.insert(c.get());
    };
    for (const auto& go : objects_)
        add(*go);
    for (const auto& go : graveyard_)
        add(*go);
    for (const auto& c : componentGraveyard_)
        out.insert(c.get());
    return out;
}

// Compares the state a component should have with the callbacks it has had, and runs the missing
// ones. Calling it again without a change does nothing. A disabled component on an active object
// still gets Awake, but no OnEnable or Start.
void Runtime::Sync(Component& c) {
    GameObject& go = *c.gameObject_;
    if (!go.activeInHierarchy_) routines_.StopAll(&c);
    if (go.activeInHierarchy_ && !c.awoken_ && !c.destroyed_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Worked out after Awake, which may itself have disabled the component, deactivated the object
    // or destroyed either.
    const bool shouldBeEnabled = go.activeInHierarchy_ && c.enabled_ && c.awoken_ && !c.destroyed_;
    if (shouldBeEnabled && !c.enableCalled_) {
        // Set before OnEnable, so a Sync triggered inside the callback doesn't call it a second
        // time.
        c.enableCalled_ = true;
        if (!c.started_ && !c.pendingStart_) {
            c.pendingStart_ = true;
            pendingStarts_.push_back(&c);
        }
        c.OnEnable();
    } else if (!shouldBeEnabled && c.enableCalled_) {
        c.enableCalled_ = false;
        c.OnDisable();
    }
}

void Runtime::Destroy(GameObject& object, float delay) {
    if (delay > 0) {
        delayedDestroys_.push_back({time_.time + delay, Ref<Object>(&object)});
        return;
    }
    if (object.destroyRequested_) return;
    ++structureVersion_;
    object.destroyRequested_ = true;
    destroyQueue_.push_back(&object);
}

void Runtime::Destroy(Component& c, float delay) {
    if (dynamic_cast<Transform*>(&c)) {
        Log::Error(fmt::format("Cannot destroy the Transform of '{}'; destroy the object instead",
                               c.gameObject().name()));
        return;
    }
    if (delay > 0) {
        delayedDestroys_.push_back({time_.time + delay, Ref<Object>(&c)});
        return;
    }
    if (c.destroyed_) return;
    ++structureVersion_;
    c.destroyed_ = true;
    componentDestroyQueue_.push_back(&c);
}

void Runtime::DontDestroyOnLoad(GameObject& object) {
    Transform& t = object.transform();
    if (t.parent_) t.SetParent(nullptr, true);
    if (object.dontDestroyOnLoad_) return;
    object.dontDestroyOnLoad_ = true;
    // SwitchScene destroys only what is in sceneRoots_, so moving the root to keptRoots_ is what
    // lets it survive.
    RemoveRoot(t);
    keptRoots_.push_back(&t);
}

std::vector<Transform*> Runtime::roots() const {
    std::vector<Transform*> out = sceneRoots_;
    out.insert(out.end(), keptRoots_.begin(), keptRoots_.end());
    return out;
}

void Runtime::RemoveRoot(Transform& t) {
    // A root is listed once, in one of the lists. A scene's teardown removes its roots front
    // to back: the search stops at once.
    for (std::vector<Transform*>* list : {&sceneRoots_, &keptRoots_}) {
        if (auto it = std::find(list->begin(), list->end(), &t); it != list->end()) {
            list->erase(it);
            return;
        }
    }
}

void Runtime::EndOfFrame() {
    // Delayed destructions that are due.
    for (size_t i = 0; i < delayedDestroys_.size();) {
        // The small tolerance lets an entry fire on time when summed frame deltas land a hair
        // short.
        if (delayedDestroys_[i].at <= time_.time + 1e-9) {
            // Copied out because the erase destroys the entry. A target that died meanwhile reads
            // null, fails both casts and is just dropped.
            Ref<Object> target = delayedDestroys_[i].target;
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
            if (auto* go = dynamic_cast<GameObject*>(target.get())) {
                Destroy(*go);
            } else if (auto* c = dynamic_cast<Component*>(target.get())) {
                Destroy(*c);
            }
        } else {
            ++i;
        }
    }
    ProcessDestroyQueue();
    // A LoadScene made during the frame goes from 1 to 0 here and switches now; an async load goes
    // from 2 to 1 and switches a frame later. A load requested while the new scene is being built
    // is added after this countdown and waits for the next frame.
    for (auto& load : pendingLoads_)
        --load.framesLeft;
    // Loads finish in the order they were requested, so one that is due waits behind an earlier
    // one that is not.
    while (!pendingLoads_.empty() && pendingLoads_.front().framesLeft <= 0) {
        PendingLoad load = pendingLoads_.front();
        pendingLoads_.erase(pendingLoads_.begin());
        SwitchScene(load.buildIndex);
        if (load.operation) load.operation->done_ = true;
    }
    FreeGraveyard();
}

void Runtime::ProcessDestroyQueue() {
    // Repeats because OnDisable and OnDestroy may queue further destructions.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<GameObject*> objects;
        objects.swap(destroyQueue_);
        std::vector<Component*> components;
        components.swap(componentDestroyQueue_);
        for (Component* c : components) {
            // Left to DestroyNow when the whole object is going, so its callbacks run together
            // with those of its siblings.
            if (!c->gameObject_->destroyRequested_) DestroyComponentNow(*c);
        }
        for (GameObject* go : objects) {
            // An object whose ancestor went first is already in the graveyard.
            if (go->transform_ && go->registryIndex_ != SIZE_MAX) DestroyNow(*go);
        }
    }
}

void Runtime::CollectDestroyed(Transform& t, std::vector<GameObject*>& out) {
    for (Transform* child : t.children_)
        CollectDestroyed(*child, out);
    out.push_back(&t.gameObject());
}

void Runtime::DestroyNow(GameObject& root) {
    if (root.registryIndex_ == SIZE_MAX) return;
    ++structureVersion_;
    root.destroyRequested_ = true;
    std::vector<GameObject*> order;  // children first
    CollectDestroyed(root.transform(), order);
    std::vector<Transform*> transforms;  // an object is allocated while its transform is
    transforms.reserve(order.size());
    for (GameObject* go : order)
        transforms.push_back(go->transform_);
    StillAllocated allocated([this] { return AllocatedComponents(); });
    for (Transform* t : transforms) {
        if (!allocated(t)) continue;
        GameObject& go = t->gameObject();
        go.destroyRequested_ = true;
        for (size_t i = 0; i < go.components_.size(); ++i) {
            Component& c = *go.components_[i];
            c.destroyed_ = true;
            routines_.StopAll(&c);
            if (c.enableCalled_) {
                c.enableCalled_ = false;
                c.OnDisable();
            }
            if (c.awoken_) c.OnDestroy();
            routines_.StopAll(&c);  // in case OnDisable/OnDestroy started one
        }
    }
    // Unlink the root, then move the whole subtree to the graveyard (freed at frame end).
    Transform& rt = root.transform();
    if (rt.parent_) {
        std::erase(rt.parent_->children_, &rt);
        rt.parent_ = nullptr;
        rt.Touch();
    } else {
        RemoveRoot(rt);
    }
    std::vector<GameObject*> all;
    CollectDestroyed(rt, all);
    for (GameObject* go : all) {
        for (auto& c : go->components_)
            c->destroyed_ = true;
        const size_t idx = go->registryIndex_;
        std::unique_ptr<GameObject> owned = std::move(objects_[idx]);
        if (idx != objects_.size() - 1) {
            objects_[idx] = std::move(objects_.back());
            objects_[idx]->registryIndex_ = idx;
        }
        objects_.pop_back();
        owned->registryIndex_ = SIZE_MAX;
        graveyard_.push_back(std::move(owned));
    }
    ++structureVersion_;  // unlinked; the callbacks above may also have walked it half torn down
}

void Runtime::DestroyComponentNow(Component& c) {
    ++structureVersion_;
    routines_.StopAll(&c);
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        c.OnDisable();
    }
    if (c.awoken_) c.OnDestroy();
    routines_.StopAll(&c);
    auto& list = c.gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        componentGraveyard_.push_back(std::move(*it));
        list.erase(it);
    }
    ++structureVersion_;  // off its object: a look-up made during the callbacks saw it there
}

void Runtime::FreeGraveyard() {
    if (graveyard_.empty() && componentGraveyard_.empty()) return;
    // Reads destroyed_ from the components themselves, so both lists must be purged before
    // anything is freed.
    auto dead = [](Component* c) { return c == nullptr || c->destroyed_; };
    std::erase_if(updatables_, dead);
    std::erase_if(pendingStarts_, dead);
    // Free in a loop: a destructor could in principle queue more.
    while (!graveyard_.empty() || !componentGraveyard_.empty()) {
        // The locals are released at the end of each pass, so whatever a destructor queues lands
        // in the emptied members and is picked up by the next pass.
        auto objects = std::move(graveyard_);
        auto components = std::move(componentGraveyard_);
        graveyard_.clear();
        componentGraveyard_.clear();
    }
}

void Runtime::AddScene(int buildIndex, std::string name, std::function<void()> build) {
    // Adding an index again replaces the earlier scene.
    scenes_[buildIndex] = {std::move(name), std::move(build)};
}

void Runtime::LoadScene(int buildIndex) {
    if (!HasScene(buildIndex)) {
        Log::Error(fmt::format("Scene with build index {} is not in the build", buildIndex));
        return;
    }
    pendingLoads_.push_back({buildIndex, 1, nullptr});
}

std::shared_ptr<AsyncOperation> Runtime::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    if (!HasScene(buildIndex)) {
        Log::Error(fmt::format("Scene with build index {} is not in the build", buildIndex));
        return op;  // never completes, like a load that cannot start
    }
    // The old scene lives through the next frame; the switch happens at its end.
    pendingLoads_.push_back({buildIndex, 2, op});
    return op;
}

// Switches inside the call. The old scene's objects are freed before it returns, so raw pointers
// to them must not be used afterwards. The new scene has had Awake and OnEnable by then, but its
// Start calls wait for RunStarts.
void Runtime::LoadSceneNow(int buildIndex) {
    if (!HasScene(buildIndex)) {
        Log::Error(fmt::format("Scene with build index {} is not in the build", buildIndex));
        return;
    }
    SwitchScene(buildIndex);
    FreeGraveyard();
}

void Runtime::SwitchScene(int buildIndex) {
    // A copy, because DestroyNow removes each root from sceneRoots_.
    std::vector<Transform*> old = sceneRoots_;
    for (Transform* t : old)
        DestroyNow(t->gameObject());
    ProcessDestroyQueue();
    // The old scene is freed before the new one is built, so refs to it read null while the
    // new scene wakes (a scene singleton must not find the previous scene's copy alive).
    FreeGraveyard();
    // Delayed destructions of the old scene's objects lapse with them.
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.target; });
    ForEachSystem([](RuntimeSystem& s) { s.OnSceneUnloaded(); });
    const SceneEntry& entry = scenes_.at(buildIndex);
    // Set before the build, so the new scene's Awake already sees itself as the active scene.
    activeScene_ = {buildIndex, entry.name};
    // The whole scene is one build, so nothing wakes until every object in it exists.
    BeginBuild();
    entry.build();
    EndBuild();
}

void Runtime::SendApplicationFocus(bool hasFocus) {
    // Gathered first as weak refs, because a handler may destroy or disable components that have
    // not been told yet; those are skipped.
    std::vector<Ref<Component>> targets;
    for (Transform* root : roots()) {
        for (Component* c : root->gameObject().GetComponentsInChildren<Component>(false)) {
            targets.emplace_back(c);
        }
    }
    for (auto& ref : targets) {
        if (ref && ref->enableCalled_) ref->OnApplicationFocus(hasFocus);
    }
}

// These free functions act on the current runtime, so one must exist.
void Destroy(GameObject& object, float delay) {
    Runtime::Current().Destroy(object, delay);
}
void Destroy(Component& component, float delay) {
    Runtime::Current().Destroy(component, delay);
}
void DontDestroyOnLoad(GameObject& object) {
    Runtime::Current().DontDestroyOnLoad(object);
}

}  // namespace engine
