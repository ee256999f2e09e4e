/*
 * Keeps the lists of live render components, advances animators and particle systems by the
 * frame's delta, then updates cameras and publishes render requests late in the frame. Removing a
 * renderer leaves a null at its stored index, and the const getter closes such gaps before handing
 * the list out, so code reading renderers_ directly must expect nulls.
 */
#include "platform/render/render_world.h"

#include <algorithm>

#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/camera_brain.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/render/virtual_camera.h"
#include "platform/runtime/time.h"

namespace engine {

RenderWorld& RenderWorld::Current() {
    return Runtime::Current().GetSystem<RenderWorld>();
}

// Compacts in place and in order: [A, null, C] becomes [A, C], and C's worldIndex_ drops from 2 to
// 1. With a stale index, Remove would not find C.
const std::vector<Renderer*>& RenderWorld::renderers() const {
    if (rendererHoles_ == 0) return renderers_;
    size_t kept = 0;
    for (Renderer* r : renderers_) {
        if (!r) continue;
        r->worldIndex_ = kept;
        renderers_[kept++] = r;
    }
    renderers_.resize(kept);
    rendererHoles_ = 0;
    return renderers_;
}

void RenderWorld::Add(Renderer& r) {
    r.worldIndex_ = renderers_.size();
    renderers_.push_back(&r);
}

void RenderWorld::Remove(Renderer& r) {
    // An unlisted renderer holds SIZE_MAX and fails the bounds test, so removing it twice does
    // nothing.
    if (r.worldIndex_ >= renderers_.size() || renderers_[r.worldIndex_] != &r) return;
    renderers_[r.worldIndex_] = nullptr;
    r.worldIndex_ = SIZE_MAX;
    // With 100 entries the list closes up at the 64th hole, with 200 at the 101st.
    ++rendererHoles_;
    // Close up once most of the list is holes, so a list nobody reads stays small.
    if (rendererHoles_ * 2 > renderers_.size() && rendererHoles_ >= 64) renderers();
}

std::vector<Camera*> RenderWorld::camerasByDepth() const {
    std::vector<Camera*> out = cameras_;
    // Stable, so cameras of equal depth keep their enabling order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    return out;
}

VirtualCamera* RenderWorld::liveVirtualCamera() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : virtualCameras_) {
        if (!best) {
            best = v;
            continue;
        }
        // Frame outranks priority: frame 8 with priority 1 beats frame 7 with priority 20.
        if (v->activationFrame() != best->activationFrame()) {
            if (v->activationFrame() > best->activationFrame()) best = v;
        } else if (v->priority() != best->priority()) {
            if (v->priority() > best->priority()) best = v;
        } else if (v->activationOrder() > best->activationOrder()) {
            best = v;
        }
    }
    return best;
}

void RenderWorld::OnPhysics() {
    const float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    // Index loops: nothing here calls game code, but stay safe if a list changes.
    for (size_t i = 0; i < animators_.size(); ++i) {
        Animator& a = *animators_[i];
        a.Advance(a.updateMode() == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
    }
    for (size_t i = 0; i < particleSystems_.size(); ++i) {
        ParticleSystem& p = *particleSystems_[i];
        p.Advance(p.useUnscaledTime() ? unscaled : scaled);
    }
}

void RenderWorld::OnLateUpdate() {
    // Virtual cameras move first, so brains follow this frame's pose.
    for (size_t i = 0; i < virtualCameras_.size(); ++i)
        virtualCameras_[i]->UpdatePose();
    for (size_t i = 0; i < brains_.size(); ++i)
        brains_[i]->ManualUpdate();
    // The emptied vector becomes pending_, so its capacity is reused.
    requests_.clear();
    requests_.swap(pending_);
}

void RenderWorld::OnSceneUnloaded() {
    settings_ = {};
}

}  // namespace engine
