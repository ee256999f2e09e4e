// Component: behaviour attached to a GameObject. The runtime alone calls its steps:
//   Awake      once, the first time its object is active in the hierarchy;
//   OnEnable   each time it becomes enabled and active in the hierarchy (after Awake);
//   Start      once, before its first Update and before its object is first drawn, hit-tested
//              or read between frames (see Runtime's frame order);
//   Update / LateUpdate   every frame while enabled and active;
//   OnDisable  when it stops being enabled and active (also before destruction);
//   OnDestroy  at the end of the frame it was destroyed in, if it had woken.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/routine/routine.h"
#include "platform/runtime/object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Timed routines, stopped with this component's object when it is deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);  // also clears the handle
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    // Delayed calls: routines too.
    void Invoke(std::function<void()> call, float seconds);
    void CancelInvoke();
    bool IsInvoking() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnApplicationFocus(bool hasFocus) { (void)hasFocus; }

    // False for components that never need Update/LateUpdate (transforms, renderers): they
    // are kept out of the per-frame lists.
    virtual bool WantsUpdate() const { return true; }

  private:
    friend class GameObject;
    friend class Runtime;
    friend struct ComponentEvents;
    friend class RoutineScheduler;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and no OnDisable since
    bool pendingStart_ = false;
    bool destroyed_ = false;     // destruction requested
    uint32_t liveRoutines_ = 0;  // routines it owns that are neither finished nor stopped
};

// Lets runtime systems (physics, UI) deliver events to components.
struct ComponentEvents {
    static void TriggerEnter(Component& c, Collider& other) { c.OnTriggerEnter(other); }
};

}  // namespace engine

// The template members above are defined with GameObject (included through Transform).
#include "platform/runtime/transform.h"
