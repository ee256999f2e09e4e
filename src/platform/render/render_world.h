// RenderWorld: everything the window front end reads to draw a frame, and the per-frame
// work of the render components. One per runtime (Runtime::GetSystem), created on first use.
//
// What the front end reads, in its render hook (after LateUpdate):
//   cameras()          live cameras in the order they were enabled; camerasByDepth() sorts
//                      them for drawing (lower depth first). Each draws every frame into its
//                      target texture, or the screen when it has none.
//   renderRequests()   Camera::Render() calls since the last frame's LateUpdate, with the
//                      camera's matrices at the call (a call made later, in the render hook
//                      or between frames, is listed in the next frame).
//   renderers()        live MeshRenderers and SkinnedMeshRenderers.
//   lights()           live lights.
//   particleSystems()  live particle systems; each lists its particles in world space.
//   animators()        live animators (a model's pose follows its animator's state).
//   settings()         fog, ambient and sky colours (RenderSettings is its static face).
// "Live" means enabled and active in the hierarchy. Lists keep the order in which their
// members were enabled. Pointers are valid for the frame.
//
// Per-frame work: animators and particle systems advance after tweens and physics, before
// LateUpdate; virtual cameras and then camera brains update after every LateUpdate.
#pragma once

#include <memory>
#include <vector>

#include "platform/render/render_settings.h"
#include "platform/runtime/math.h"
#include "platform/runtime/object.h"
#include "platform/runtime/runtime.h"

namespace engine {

class Animator;
class Camera;
class CameraBrain;
class Light;
class ParticleSystem;
class RenderTexture;
class Renderer;
class VirtualCamera;

// One Camera::Render() call: the camera and its state at the call.
struct RenderRequest {
    Ref<Camera> camera;
    std::shared_ptr<RenderTexture> target;  // null: the screen
    Matrix4 view{1};
    Matrix4 projection{1};
};

class RenderWorld final : public RuntimeSystem {
  public:
    // The current runtime's.
    static RenderWorld& Current();

    const std::vector<Camera*>& cameras() const { return cameras_; }
    std::vector<Camera*> camerasByDepth() const;
    const std::vector<RenderRequest>& renderRequests() const { return requests_; }
    // In the order they became live.
    const std::vector<Renderer*>& renderers() const;
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }
    const std::vector<Animator*>& animators() const { return animators_; }
    const std::vector<VirtualCamera*>& virtualCameras() const { return virtualCameras_; }
    const std::vector<CameraBrain*>& cameraBrains() const { return brains_; }
    RenderSettingsState& settings() { return settings_; }

    // The virtual camera the brains follow: the live one activated in the latest frame;
    // among those activated in the same frame the highest priority, then the later one.
    VirtualCamera* liveVirtualCamera() const;

    // Called by the components as they become live and stop being live.
    void Add(Camera& c) { cameras_.push_back(&c); }
    void Remove(Camera& c) { std::erase(cameras_, &c); }
    void Add(Renderer& r);
    void Remove(Renderer& r);
    void Add(Light& l) { lights_.push_back(&l); }
    void Remove(Light& l) { std::erase(lights_, &l); }
    void Add(ParticleSystem& p) { particleSystems_.push_back(&p); }
    void Remove(ParticleSystem& p) { std::erase(particleSystems_, &p); }
    void Add(Animator& a) { animators_.push_back(&a); }
    void Remove(Animator& a) { std::erase(animators_, &a); }
    void Add(VirtualCamera& v) { virtualCameras_.push_back(&v); }
    void Remove(VirtualCamera& v) { std::erase(virtualCameras_, &v); }
    void Add(CameraBrain& b) { brains_.push_back(&b); }
    void Remove(CameraBrain& b) { std::erase(brains_, &b); }
    void AddRenderRequest(RenderRequest request) { pending_.push_back(std::move(request)); }

    // A fresh seed for a particle system that has none (creation order within this runtime).
    uint32_t NextParticleSeed() { return ++particleSeeds_; }
    // Increases with every virtual camera activation.
    uint64_t NextActivation() { return ++activations_; }

    // Runs after the other systems of each phase.
    int order() const override { return 100; }
    void OnPhysics() override;
    void OnLateUpdate() override;
    void OnSceneUnloaded() override;

  private:
    std::vector<Camera*> cameras_;
    // A scene's teardown takes off every renderer: a removal leaves a hole (found by the
    // renderer's own index) and the list closes up, in order, when it is next read.
    mutable std::vector<Renderer*> renderers_;
    mutable size_t rendererHoles_ = 0;
    std::vector<Light*> lights_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<Animator*> animators_;
    std::vector<VirtualCamera*> virtualCameras_;
    std::vector<CameraBrain*> brains_;
    std::vector<RenderRequest> requests_;
    std::vector<RenderRequest> pending_;
    RenderSettingsState settings_;
    uint32_t particleSeeds_ = 0;
    uint64_t activations_ = 0;
};

}  // namespace engine
