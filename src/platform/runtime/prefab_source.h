// PrefabSource: remembers the prefab an object was built from, so code can copy a live object
// the way it copies a template (an effect object put on whatever it hits). There is no
// field-by-field cloning: a copy is a fresh build of the same prefab.
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/prefab.h"

namespace engine {

class PrefabSource : public Component {
  public:
    explicit PrefabSource(Prefab prefab = {}) : prefab(std::move(prefab)) {}
    Prefab prefab;

  protected:
    bool WantsUpdate() const override { return false; }
};

// A copy of `original` under `parent`, at the prefab's own local pose; null when the object
// was not built from a prefab.
inline GameObject* CopyObject(const GameObject& original, Transform* parent) {
    const PrefabSource* source = original.GetComponent<PrefabSource>();
    if (!source || !source->prefab.build) return nullptr;
    return &Instantiate(source->prefab, parent);
}

// Builds a prefab under `parent` and tags the result with its source, so it can be copied.
inline GameObject& InstantiateCopyable(const Prefab& prefab, Transform* parent) {
    GameObject& made = Instantiate(prefab, parent);
    made.AddComponent<PrefabSource>(prefab);
    return made;
}

}  // namespace engine
