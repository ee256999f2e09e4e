/*
 * Builds a prefab's object tree inside a BeginBuild/EndBuild pair, which holds back Awake and
 * OnEnable until the root is placed and its builder has run. Both Instantiate overloads share
 * Build and differ only in the pose they give the root.
 */
#include "platform/runtime/prefab.h"

namespace engine {

namespace {
GameObject& Build(const Prefab& prefab, Transform* parent,
                  const std::function<void(Transform&)>& place) {
    Runtime& rt = Runtime::Current();
    rt.BeginBuild();
    GameObject& root = prefab.makeTransform
                           ? rt.CreateObject(prefab.name, parent, prefab.makeTransform())
                           : GameObject::Create(prefab.name, parent);
    // The pose is set before the builder runs, so the builder can already read where the root
    // stands.
    place(root.transform());
    if (prefab.build) prefab.build(root);
    rt.EndBuild();
    return root;
}
}  // namespace

GameObject& Instantiate(const Prefab& prefab, Transform* parent) {
    return Build(prefab, parent, [&](Transform& t) {
        t.SetLocalPosition(prefab.localPosition);
        t.SetLocalRotation(prefab.localRotation);
        t.SetLocalScale(prefab.localScale);
    });
}

GameObject& Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return Build(prefab, parent, [&](Transform& t) {
        // The scale still comes from the prefab; only position and rotation are replaced by the
        // caller's world values.
        t.SetLocalScale(prefab.localScale);
        t.SetPosition(position);
        t.SetRotation(rotation);
    });
}

}  // namespace engine
