/*
 * Computes world poses on demand from local position, rotation and scale by walking up the parent
 * links, and keeps the hierarchy's links in step. No world value is stored here: world getters
 * recurse through the parent, and world setters convert into the parent's space and store a local
 * value. A transform without a parent is listed in one of the runtime's two root lists, so
 * reparenting edits those lists too. Pose and parent changes end in Touch(), which is what lets
 * callers of worldPoseVersion() trust a cached result.
 */
#include "platform/runtime/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/runtime/game_object.h"

namespace engine {

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Refuse cycles: a transform cannot go under itself or its own descendant.
    for (Transform* p = parent; p; p = p->parent_) {
        if (p == this) return;
    }
    // Read before the links change, because all three getters walk parent_ and would otherwise
    // answer for the new parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    Runtime& rt = *gameObject().runtime_;
    if (parent_) {
        std::erase(parent_->children_, this);
    } else {
        rt.RemoveRoot(*this);
    }
    parent_ = parent;
    // Needed even when the local pose is kept: a new parent moves this transform and its
    // descendants in the world, and their versions must rise.
    Touch();
    if (parent_) {
        parent_->children_.push_back(this);
        // The flag is dropped on gaining a parent, so a later SetParent(nullptr) lists this among
        // the scene roots, not the kept ones.
        gameObject().dontDestroyOnLoad_ = false;
    } else if (gameObject().dontDestroyOnLoad_) {
        rt.keptRoots_.push_back(this);
    } else {
        rt.sceneRoots_.push_back(this);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Undoes lossyScale() per axis: world scale 6 under a parent scale of 3 gives local 2. An
        // axis where the parent's scale is 0 gets 0 instead of a division by zero.
        const Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3(1);
        SetLocalScale({parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                       parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                       parentScale.z != 0 ? worldScale.z / parentScale.z : 0});
    }
    rt.OnActiveChanged(*this);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        // The place in roots(), read without copying them: scene roots, then kept ones.
        const Runtime& runtime = *gameObject().runtime_;
        const auto& scene = runtime.sceneRoots_;
        if (auto it = std::find(scene.begin(), scene.end(), this); it != scene.end()) {
            return static_cast<int>(it - scene.begin());
        }
        const auto& kept = runtime.keptRoots_;
        auto it = std::find(kept.begin(), kept.end(), this);
        // Kept roots count on from the scene roots: with 3 scene roots, the second kept one has
        // index 4. A transform in neither list reports 0.
        return it == kept.end() ? 0 : static_cast<int>(scene.size() + (it - kept.begin()));
    }
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;  // root order is creation order
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    // Clamped after the erase, so the index refers to the list without this transform: in A, B, C,
    // moving A to 2 gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

// Takes the first child matching each name and never backtracks: if two children are called "a"
// and only the second holds "b", "a/b" gives null. An empty path gives null, and a trailing slash
// is ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->gameObject().name() == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        // Must stop here on the last name: npos + 1 wraps to 0, so nothing would be removed and
        // the same name would be sought one level deeper.
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    Touch();
}

Matrix4 Transform::localToWorldMatrix() const {
    // Applied right to left: scale, then rotation, then translation, the same order as
    // TransformPoint().
    Matrix4 local = glm::translate(Matrix4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(Matrix4(1), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Matrix4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, so the inverse of the parent's goes on the left.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    Touch();
}

Vector3 Transform::lossyScale() const {
    // A per-axis product that ignores rotations, so it only approximates the real stretch when a
    // rotated transform sits under an unevenly scaled parent.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    const Vector3 p = localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

template <bool kRotation>
Transform::WorldFrame Transform::FrameOf(const Vector3& local) const {
    constexpr int kMaxDepth = 32;
    const Transform* chain[kMaxDepth];
    int depth = 0;
    for (const Transform* t = this; t; t = t->parent_) {
        if (depth == kMaxDepth) {
            // A 33rd level does not fit the fixed array, so deeper hierarchies take the separate
            // walks, with equal results.
            return {TransformPoint(local), kRotation ? rotation() : Quaternion(1, 0, 0, 0),
                    lossyScale()};
        }
        chain[depth++] = t;
    }
    // The point goes outwards from this transform; rotation and scale build up from the root,
    // in the order rotation() and lossyScale() multiply them.
    WorldFrame f{local, kRotation ? chain[depth - 1]->localRotation_ : Quaternion(1, 0, 0, 0),
                 chain[depth - 1]->localScale_};
    // chain[0] is this transform and chain[depth - 1] the root, so counting up applies the
    // innermost pose first.
    for (int i = 0; i < depth; ++i) {
        const Transform& t = *chain[i];
        f.point = t.localPosition_ + t.localRotation_ * (t.localScale_ * f.point);
    }
    // The root already seeded the frame, so this starts one below it. Floating-point products
    // depend on grouping, so multiplying in another order could break the bit-for-bit match.
    for (int i = depth - 2; i >= 0; --i) {
        if constexpr (kRotation) f.rotation = f.rotation * chain[i]->localRotation_;
        f.scale = f.scale * chain[i]->localScale_;
    }
    return f;
}

Transform::WorldFrame Transform::WorldFrameOf(const Vector3& local) const {
    return FrameOf<true>(local);
}

Transform::WorldFrame Transform::WorldPointAndScaleOf(const Vector3& local) const {
    return FrameOf<false>(local);
}

Transform::WorldFrame Transform::worldFrame() const {
    if (!parent_) return {localPosition_, localRotation_, localScale_};
    // position() is the parent's TransformPoint(localPosition_), so the parent's frame supplies
    // the point, and only this transform's own rotation and scale remain to be multiplied on.
    const WorldFrame p = parent_->WorldFrameOf(localPosition_);
    return {p.point, p.rotation * localRotation_, p.scale * localScale_};
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    // Goes down from the root, undoing translation, rotation and scale at each level. With no
    // rotation, position 1 and scale 2, world 5 becomes (5 - 1) / 2 = 2; an axis scaled to 0
    // yields 0.
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    const Vector3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    return {localScale_.x != 0 ? unrotated.x / localScale_.x : 0,
            localScale_.y != 0 ? unrotated.y / localScale_.y : 0,
            localScale_.z != 0 ? unrotated.z / localScale_.z : 0};
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 dir = target - position();
    // A target at practically the same place gives no direction to normalize, so the rotation
    // stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    const Vector3 f = glm::normalize(dir);
    Vector3 up = worldUp;
    // Looking almost along up, within about 0.8 degrees, leaves no usable sideways axis. With the
    // default up, a target straight overhead gives a dot of 1 and switches to +z.
    if (std::fabs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = Vector3(0, 0, 1);
    // glm::quatLookAtLH builds a rotation whose +z looks along f.
    SetRotation(glm::quatLookAtLH(f, up));
}

}  // namespace engine
