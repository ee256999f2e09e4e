// PhysicsSystem: the runtime's physics, run once per frame in the physics phase:
//   1. rigid bodies, in fixed steps of Time::fixedDeltaTime() taken from an accumulator of
//      scaled frame time (so time scale 0 stands them still);
//   2. constraints, in the order they were enabled (a constraint that follows another's
//      object sees it already moved this frame when it was enabled after it);
//   3. trigger contacts.
//
// Contacts. Every frame the enabled colliders on active objects are tested pairwise (a
// sort-and-sweep along x, then the exact shape test). A pair counts only when at least one of
// the two is a trigger, the two are on different objects and they do not belong to the same
// rigid body. No Rigidbody is needed for a pair to count. When such a pair starts
// overlapping, OnTriggerEnter(other) goes to each enabled component of:
//   the first collider's object, and the object of its rigid body (nearest Rigidbody on it
//   or an ancestor), with other = the second collider; then the same for the second one;
// each object at most once per contact. "First" is the collider enabled first, and contacts
// are delivered in that order too. A pair that stays overlapping raises nothing more until it
// has separated; disabling, deactivating or destroying either collider separates it.
//
// Handlers may move, deactivate or destroy anything. Shapes were all taken before the first
// call, so moves count from next frame. A contact whose collider an earlier contact's handler
// disabled, deactivated or destroyed is dropped; once a contact's delivery has begun, both
// sides hear of it (a pickup that switches itself off still reaches the one who picked it
// up), each call going only to components still alive, enabled and active.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/ray.h"
#include "platform/physics/world_shape.h"
#include "platform/runtime/object.h"
#include "platform/runtime/runtime.h"

namespace engine {

class Collider;
class Component;
class Constraint;
class GameObject;
class Rigidbody;

class PhysicsSystem final : public RuntimeSystem {
  public:
    void OnPhysics() override;

    // The three parts of OnPhysics, callable alone (benchmarks, tools).
    void StepBodies(float scaledDeltaTime);
    void ApplyConstraints();
    void UpdateContacts();

    // Nearest hit among the enabled colliders on active objects whose layer is in the mask.
    bool Raycast(const Ray& ray, float maxDistance, int32_t layerMask, bool hitTriggers,
                 RaycastHit* hit) const;

    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g) { gravity_ = g; }

    size_t colliderCount() const { return colliders_.size(); }
    size_t overlapCount() const { return overlaps_.size(); }

    // Registration, by the components themselves while they are enabled and active.
    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& b);
    void Remove(Rigidbody& b);
    void Add(Constraint& c);
    void Remove(Constraint& c);

  private:
    // A collider's state for one contact pass.
    struct Proxy {
        Collider* collider;
        GameObject* object;
        const geometry::WorldShape* shape;  // the collider's own copy
        uint32_t id;
        bool bodyKnown;  // body looked up yet (only pairs that touch need it)
        Rigidbody* body;
    };
    // A proxy's bounds, sorted by min.x for the sweep; kept apart and small so the sweep
    // reads little memory.
    struct Span {
        geometry::Aabb box;
        uint32_t id;
        uint32_t proxy : 31;
        uint32_t trigger : 1;
    };
    struct Contact {
        uint64_t key;
        Ref<Collider> a, b;  // a was enabled first
    };

    template <class T>
    void Register(std::vector<T*>& list, T& item);
    template <class T>
    void Unregister(std::vector<T*>& list, T& item, bool keepOrder);
    void SortSpans();
    Rigidbody* BodyOf(Proxy& p);
    void Deliver(const Contact& contact);
    void DeliverTo(GameObject& object, const Ref<Collider>& other);

    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Constraint*> constraints_;
    uint32_t nextContactId_ = 1;
    double accumulator_ = 0;
    Vector3 gravity_{0, -9.81f, 0};

    // Scratch kept between frames so a steady frame allocates nothing.
    std::vector<Proxy> proxies_;
    std::vector<Span> spans_;
    std::vector<Collider*> sortedColliders_;
    std::vector<uint64_t> overlaps_;  // sorted pair keys overlapping after the last pass
    std::vector<uint64_t> nextOverlaps_;
    std::vector<Contact> began_;
    std::vector<Ref<Component>> receivers_;
    std::vector<const Collider*> solids_;  // a body's solid colliders, for its ground step
};

}  // namespace engine
