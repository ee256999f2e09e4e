/*
 * Runs the per-frame work of the live render components and picks which cameras count. OnPhysics
 * advances animation and particles by the frame's time; OnLateUpdate then settles camera poses and
 * publishes the render requests gathered in pending_.
 */
#include "platform/render/render_world.h"

#include <algorithm>

#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/camera_brain.h"
#include "platform/render/particle_system.h"
#include "platform/render/virtual_camera.h"
#include "platform/runtime/time.h"

namespace engine {

RenderWorld& RenderWorld::Current() {
    return Runtime::Current().GetSystem<RenderWorld>();
}

std::vector<Camera*> RenderWorld::camerasByDepth() const {
    std::vector<Camera*> out = cameras_;
    // Stable, so cameras of equal depth stay in the order they were enabled.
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
        // Priority only breaks ties within a frame: a camera activated in frame 12 with priority 5
        // beats one from frame 10 with priority 50.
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
    // Virtual cameras move first, so a brain reading a pose gets this frame's one.
    for (size_t i = 0; i < virtualCameras_.size(); ++i)
        virtualCameras_[i]->UpdatePose();
    for (size_t i = 0; i < brains_.size(); ++i)
        brains_[i]->ManualUpdate();
    // Clearing before the swap hands pending_ an empty list; otherwise last frame's requests would
    // be queued again.
    requests_.clear();
    requests_.swap(pending_);
}

void RenderWorld::OnSceneUnloaded() {
    // Assigned in place, so references from settings() stay valid and see the defaults.
    settings_ = {};
}

}  // namespace engine
