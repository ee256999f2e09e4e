// GameObject: a named node of the scene with a tag, a layer, an active flag, one Transform
// and owned components. Objects are created by the runtime and destroyed at the end of the
// frame through Destroy(); keep Ref<> to objects you do not own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/fast_cast.h"
#include "platform/runtime/object.h"
#include "platform/runtime/transform.h"

namespace engine {

class Runtime;
class Component;

class GameObject final : public Object {
  public:
    // A new object under `parent` (a scene root when null), active, at the parent's origin.
    static GameObject& Create(std::string name, Transform* parent = nullptr);
    // The same with a Transform subclass (RectTransform for the UI).
    template <class TTransform>
    static GameObject& CreateWith(std::string name, Transform* parent = nullptr);

    // The first active object of that name in the loaded scenes; null when none.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }

    // The runtime that owns this object; its structureVersion() tells when a look-up along
    // the hierarchy (a collider's rigid body) must be made again.
    Runtime& runtime() const { return *runtime_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Calls visit(T*) for each component that is a T, in order, without building a list.
    // Components added by visit are visited too; visit must not remove any.
    template <class T, class Visit>
    void ForEachComponent(Visit&& visit) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Marked for destruction: Destroy() (due now) was called on this object or on one above
    // it, and the end of the frame will free it. Layouts, draw lists, hit tests and finds
    // treat such an object as gone already.
    bool isDestroyRequested() const;

  private:
    friend class Runtime;
    friend class Transform;
    friend class Component;
    GameObject(Runtime& runtime, std::string name);
    Component& Attach(std::unique_ptr<Component> component);

    Runtime* runtime_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyRequested_ = false;
    bool dontDestroyOnLoad_ = false;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    size_t registryIndex_ = 0;
    uint64_t syncedInBuild_ = 0;  // the end of build that synced this subtree (Runtime::EndBuild)
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = FastCast<T>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    ForEachComponent<T>([&](T* t) { out.push_back(t); });
    return out;
}

template <class T, class Visit>
void GameObject::ForEachComponent(Visit&& visit) const {
    for (size_t i = 0; i < components_.size(); ++i) {
        if (auto* t = FastCast<T>(components_[i].get())) visit(t);
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children()) {
        if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    ForEachComponent<T>([&](T* t) { out.push_back(t); });
    for (Transform* child : transform_->children()) {
        for (T* t : child->gameObject().GetComponentsInChildren<T>(includeInactive)) {
            out.push_back(t);
        }
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace engine

#include "platform/runtime/runtime.h"

namespace engine {

template <class TTransform>
GameObject& GameObject::CreateWith(std::string name, Transform* parent) {
    return Runtime::Current().CreateObject(std::move(name), parent, std::make_unique<TTransform>());
}

}  // namespace engine
