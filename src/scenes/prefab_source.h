// PrefabSource: remembers the prefab an object was built from, so game code can copy a scene
// object the way it copies a template (a skill's effect object put on the enemy it hits).
// The runtime has no field-by-field cloning: a copy is a fresh build of the same prefab.
#pragma once

#include "platform/engine.h"

class PrefabSource : public engine::Component {
  public:
    explicit PrefabSource(engine::Prefab prefab = {}) : prefab(std::move(prefab)) {}
    engine::Prefab prefab;

  protected:
    bool WantsUpdate() const override { return false; }
};

// A copy of `original` under `parent`, at the prefab's own local pose; null when the object
// was not built from a prefab.
inline engine::GameObject* CopyObject(const engine::GameObject& original,
                                      engine::Transform* parent) {
    const PrefabSource* source = original.GetComponent<PrefabSource>();
    if (!source || !source->prefab.build) return nullptr;
    return &engine::Instantiate(source->prefab, parent);
}

// Builds a prefab under `parent` and tags the result with its source, so it can be copied.
inline engine::GameObject& InstantiateCopyable(const engine::Prefab& prefab,
                                               engine::Transform* parent) {
    engine::GameObject& made = engine::Instantiate(prefab, parent);
    made.AddComponent<PrefabSource>(prefab);
    return made;
}
