// A Prefab is a template: a builder that makes a fresh object tree. Instantiate creates the
// root under a parent at the prefab's own local pose, runs the builder on it and wakes the
// new tree once it is complete.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/game_object.h"

namespace engine {

struct Prefab {
    std::string name;
    Vector3 localPosition{0, 0, 0};
    Quaternion localRotation{1, 0, 0, 0};
    Vector3 localScale{1, 1, 1};
    std::function<void(GameObject& root)> build;
    // The root's transform; a plain Transform when not given (UI templates give a
    // RectTransform so their root lays out in the canvas like any element).
    std::function<std::unique_ptr<Transform>()> makeTransform = {};
};

GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
// At a world position and rotation.
GameObject& Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

}  // namespace engine
