// Object is the base of everything a Ref can point at (game objects and components).
// Ref<T> is a weak reference: it reads null once its target is destroyed and never dangles.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

// Shared between an object and every Ref to it; outlives the object.
struct ObjectLife {
    bool alive = true;
    // Objects destroyed so far in the process: lets a hot loop that caches objects notice
    // that one may have died without checking each of them every time.
    static inline std::atomic<uint64_t> deaths{0};
};

class Object {
  public:
    Object() : life_(std::make_shared<ObjectLife>()) {}
    virtual ~Object() {
        life_->alive = false;
        ObjectLife::deaths.fetch_add(1, std::memory_order_relaxed);
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<ObjectLife>& life() const { return life_; }

  private:
    std::shared_ptr<ObjectLife> life_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            life_ = static_cast<const Object*>(target)->life();
            ptr_ = target;
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : life_(other.life_), ptr_(other.ptr_) {}

    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        life_.reset();
        ptr_ = nullptr;
    }

    // Two refs are equal when both are null or both point at the same live object.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* other) const { return get() == other; }

  private:
    template <class U>
    friend class Ref;
    std::shared_ptr<ObjectLife> life_;
    T* ptr_ = nullptr;
};

// Downcast of a ref; null when the target is not a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& ref) {
    return Ref<U>(dynamic_cast<U*>(ref.get()));
}

}  // namespace engine
