/*
 * Creates, finds, activates and extends scene objects, leaving the consequences to the runtime.
 * Changes are recorded on the object first and then reported, so the runtime's handlers work from
 * the new state.
 */
#include "platform/runtime/game_object.h"

#include <functional>

namespace engine {

GameObject::GameObject(Runtime& runtime, std::string name)
    : runtime_(&runtime), name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return Runtime::Current().CreateObject(std::move(name), parent, std::make_unique<Transform>());
}

namespace {
// Walks the scene depth first, parents before children, with an explicit stack. Pushing in reverse
// keeps sibling order: roots A (children B, C) and D are tested as A, B, C, D.
GameObject* FindFirst(const std::function<bool(const GameObject&)>& match) {
    std::vector<Transform*> stack;
    const auto roots = Runtime::Current().roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        stack.push_back(*it);
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject& go = t->gameObject();
        // Skipping here also drops the whole subtree, since its children are not pushed.
        if (!go.activeInHierarchy() || go.isDestroyRequested()) continue;
        if (match(go)) return &go;
        const auto& children = t->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
    return nullptr;
}
}  // namespace

bool GameObject::isDestroyRequested() const {
    if (destroyRequested_) return true;
    // An ancestor can be marked while this object is not only between a Destroy() and the end
    // of its frame: on every other frame (nearly all of them) there is no walk up.
    if (runtime_->destroyQueue_.empty()) return false;
    for (const Transform* t = transform_->parent(); t; t = t->parent()) {
        if (t->gameObject().destroyRequested_) return true;
    }
    return false;
}

GameObject* GameObject::Find(std::string_view name) {
    return FindFirst([&](const GameObject& go) { return go.name() == name; });
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return FindFirst([&](const GameObject& go) { return go.tag() == tag; });
}

void GameObject::SetActive(bool active) {
    // Setting the same value again must not notify the runtime a second time.
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    runtime_->OnActiveChanged(*transform_);
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.gameObject_ = this;
    // The move hands over the pointer and not the component, so c stays valid, even when the
    // vector grows.
    components_.push_back(std::move(component));
    // Comes last because the runtime may need the component's owner and its place in the list.
    runtime_->OnComponentAdded(c);
    return c;
}

}  // namespace engine
