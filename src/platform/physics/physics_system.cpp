#include "platform/physics/physics_system.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/constraint.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime/game_object.h"

namespace engine {

namespace {

// A long frame (the window clamps frames to 1/3 s) runs at most this many steps; the rest of
// the time is dropped rather than letting a slow frame snowball into slower ones.
constexpr int kMaxStepsPerFrame = 20;

uint64_t PairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
}

}  // namespace

// ---- Registration ----

template <class T>
void PhysicsSystem::Register(std::vector<T*>& list, T& item) {
    if (item.system_) return;
    item.system_ = this;
    item.slot_ = list.size();
    list.push_back(&item);
}

template <class T>
void PhysicsSystem::Unregister(std::vector<T*>& list, T& item, bool keepOrder) {
    if (item.system_ != this) return;
    const size_t slot = item.slot_;
    if (keepOrder) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(slot));
        for (size_t i = slot; i < list.size(); ++i)
            list[i]->slot_ = i;
    } else {
        list[slot] = list.back();
        list[slot]->slot_ = slot;
        list.pop_back();
    }
    item.system_ = nullptr;
}

void PhysicsSystem::Add(Collider& c) {
    Register(colliders_, c);
    c.contactId_ = nextContactId_++;
    if (nextContactId_ == 0) nextContactId_ = 1;
}
void PhysicsSystem::Remove(Collider& c) {
    Unregister(colliders_, c, false);
}
void PhysicsSystem::Add(Rigidbody& b) {
    Register(bodies_, b);
}
void PhysicsSystem::Remove(Rigidbody& b) {
    Unregister(bodies_, b, false);
}
void PhysicsSystem::Add(Constraint& c) {
    Register(constraints_, c);
}
void PhysicsSystem::Remove(Constraint& c) {
    Unregister(constraints_, c, true);
}

// ---- Frame ----

void PhysicsSystem::OnPhysics() {
    StepBodies(Time::deltaTime());
    ApplyConstraints();
    UpdateContacts();
}

void PhysicsSystem::StepBodies(float scaledDeltaTime) {
    const float fixed = Time::fixedDeltaTime();
    if (fixed <= 0) return;
    accumulator_ = std::min(accumulator_ + scaledDeltaTime, double{fixed} * kMaxStepsPerFrame);
    // A hair of slack so 1/60 s frames add up to whole 1/50 s steps despite rounding.
    while (accumulator_ + 1e-7 >= fixed) {
        accumulator_ -= fixed;
        for (size_t i = 0; i < bodies_.size(); ++i)
            bodies_[i]->Step(fixed, gravity_, solids_);
    }
    if (accumulator_ < 0) accumulator_ = 0;
}

void PhysicsSystem::ApplyConstraints() {
    for (size_t i = 0; i < constraints_.size(); ++i) {
        Constraint& c = *constraints_[i];
        if (c.constraintActive()) c.Apply();
    }
}

// ---- Contacts ----

void PhysicsSystem::SortSpans() {
    auto less = [](const Span& a, const Span& b) {
        return a.box.min.x != b.box.min.x ? a.box.min.x < b.box.min.x : a.id < b.id;
    };
    // Things move a little between frames, so insertion sort from last frame's order is
    // close to linear; when too much has changed, a full sort bounds the cost.
    size_t moves = 0;
    const size_t budget = 8 * spans_.size() + 64;
    for (size_t i = 1; i < spans_.size(); ++i) {
        const Span s = spans_[i];
        size_t j = i;
        while (j > 0 && less(s, spans_[j - 1])) {
            spans_[j] = spans_[j - 1];
            --j;
            if (++moves > budget) break;
        }
        spans_[j] = s;
        if (moves > budget) {
            std::sort(spans_.begin(), spans_.end(), less);
            return;
        }
    }
}

Rigidbody* PhysicsSystem::BodyOf(Proxy& p) {
    if (!p.bodyKnown) {
        p.body = p.collider->attachedRigidbody();
        p.bodyKnown = true;
    }
    return p.body;
}

void PhysicsSystem::UpdateContacts() {
    proxies_.clear();
    spans_.clear();
    for (Collider* c : colliders_) {
        GameObject& go = c->gameObject();
        if (go.isDestroyRequested()) continue;
        proxies_.push_back({c, &go, &c->CachedWorldShape(), c->contactId_, false, nullptr});
        const Proxy& p = proxies_.back();
        spans_.push_back({p.shape->bounds(), p.id, static_cast<uint32_t>(proxies_.size() - 1),
                          c->isTrigger() ? 1u : 0u});
    }

    // Sort and sweep along x: only shapes whose x ranges meet go on to the finer tests.
    SortSpans();
    // Keep the colliders in this order: next frame's spans then come nearly sorted.
    sortedColliders_.clear();
    for (const Span& s : spans_)
        sortedColliders_.push_back(proxies_[s.proxy].collider);
    if (sortedColliders_.size() == colliders_.size()) {
        colliders_.swap(sortedColliders_);
        for (size_t i = 0; i < colliders_.size(); ++i)
            colliders_[i]->slot_ = i;
    }

    nextOverlaps_.clear();
    began_.clear();
    const size_t n = spans_.size();
    for (size_t i = 0; i < n; ++i) {
        const Span& si = spans_[i];
        for (size_t j = i + 1; j < n && spans_[j].box.min.x <= si.box.max.x; ++j) {
            const Span& sj = spans_[j];
            // Non-short-circuit tests: most candidates fail one of them at random, and
            // branching on each would mispredict half the time.
            const bool candidate = (si.trigger | sj.trigger) & (si.box.min.y <= sj.box.max.y) &
                                   (sj.box.min.y <= si.box.max.y) & (si.box.min.z <= sj.box.max.z) &
                                   (sj.box.min.z <= si.box.max.z);
            if (!candidate) continue;
            Proxy& a = proxies_[si.proxy];
            Proxy& b = proxies_[sj.proxy];
            if (a.object == b.object) continue;
            if (!geometry::Overlap(*a.shape, *b.shape)) continue;
            Rigidbody* body = BodyOf(a);
            if (body && body == BodyOf(b)) continue;  // parts of one body never touch
            const uint64_t key = PairKey(a.id, b.id);
            nextOverlaps_.push_back(key);
            if (!std::binary_search(overlaps_.begin(), overlaps_.end(), key)) {
                Proxy& first = a.id < b.id ? a : b;
                Proxy& second = a.id < b.id ? b : a;
                began_.push_back(
                    {key, Ref<Collider>(first.collider), Ref<Collider>(second.collider)});
            }
        }
    }
    std::sort(nextOverlaps_.begin(), nextOverlaps_.end());
    overlaps_.swap(nextOverlaps_);

    // Deliver in a fixed order (by when the colliders were enabled), not the sweep's.
    std::sort(began_.begin(), began_.end(),
              [](const Contact& l, const Contact& r) { return l.key < r.key; });
    for (const Contact& contact : began_)
        Deliver(contact);
    began_.clear();  // drop the refs until next frame
}

void PhysicsSystem::Deliver(const Contact& contact) {
    // Ended already if an earlier contact's handler switched a collider off or destroyed it.
    Collider* a = contact.a.get();
    Collider* b = contact.b.get();
    if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) return;
    if (a->gameObject().isDestroyRequested() || b->gameObject().isDestroyRequested()) return;

    Rigidbody* bodyA = a->attachedRigidbody();
    Rigidbody* bodyB = b->attachedRigidbody();
    GameObject* objects[4] = {&a->gameObject(), bodyA ? &bodyA->gameObject() : nullptr,
                              &b->gameObject(), bodyB ? &bodyB->gameObject() : nullptr};
    const Ref<Collider>* others[4] = {&contact.b, &contact.b, &contact.a, &contact.a};
    Ref<GameObject> targets[4];
    for (int i = 0; i < 4; ++i) {
        bool seen = objects[i] == nullptr;
        for (int k = 0; k < i && !seen; ++k)
            seen = objects[k] == objects[i];
        if (!seen) targets[i] = Ref<GameObject>(objects[i]);
    }
    for (int i = 0; i < 4; ++i) {
        if (GameObject* go = targets[i].get()) DeliverTo(*go, *others[i]);
    }
}

void PhysicsSystem::DeliverTo(GameObject& object, const Ref<Collider>& other) {
    // Snapshot: handlers may add or remove components.
    const size_t start = receivers_.size();
    for (const auto& c : object.components())
        receivers_.emplace_back(c.get());
    for (size_t i = start; i < receivers_.size(); ++i) {
        Component* c = receivers_[i].get();
        Collider* o = other.get();
        if (!o) break;
        if (c && c->isActiveAndEnabled()) ComponentEvents::TriggerEnter(*c, *o);
    }
    receivers_.resize(start);
}

// ---- Queries ----

bool PhysicsSystem::Raycast(const Ray& ray, float maxDistance, int32_t layerMask, bool hitTriggers,
                            RaycastHit* hit) const {
    const uint32_t mask = static_cast<uint32_t>(layerMask);
    float best = maxDistance;
    Collider* nearest = nullptr;
    Vector3 nearestNormal(0);
    for (Collider* c : colliders_) {
        if (!hitTriggers && c->isTrigger()) continue;
        const int32_t layer = c->layer();
        if (layer < 0 || layer > 31 || ((mask >> layer) & 1u) == 0) continue;
        if (c->gameObject().isDestroyRequested()) continue;
        float distance = 0;
        Vector3 normal(0);
        if (geometry::Raycast(c->worldShape(), ray.origin, ray.direction, best, distance, normal) &&
            (!nearest || distance < best)) {
            best = distance;
            nearest = c;
            nearestNormal = normal;
        }
    }
    if (!nearest) return false;
    if (hit) {
        hit->point = ray.GetPoint(best);
        hit->normal = nearestNormal;
        hit->distance = best;
        hit->collider = Ref<Collider>(nearest);
    }
    return true;
}

}  // namespace engine
