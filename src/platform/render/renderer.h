// Renderers: what the window front end draws for an object. A renderer pairs a procedural
// mesh with a material; the front end draws every live renderer listed by
// RenderWorld::renderers() with localToWorldMatrix(). A renderer is live while it is enabled
// and its object active.
//
// Materials: sharedMaterial() is the material as given (possibly shared by many renderers);
// material() makes this renderer's own copy on first access and from then on both return
// that copy, so tinting one renderer never tints the others. A null material draws with the
// default white material.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/runtime/component.h"

namespace engine {

enum class ShadowCastingMode { Off, On };

class Renderer : public Component {
  public:
    explicit Renderer(Mesh mesh = {}, std::shared_ptr<Material> material = nullptr)
        : mesh_(mesh), sharedMaterial_(std::move(material)) {}

    const Mesh& sharedMesh() const { return mesh_; }
    void SetSharedMesh(const Mesh& mesh) { mesh_ = mesh; }

    const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
    // Replaces the material; a copy made by material() is dropped.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy of its material, made on first access (a white one when it
    // had none).
    const std::shared_ptr<Material>& material();
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    bool hasMaterialInstance() const { return ownsMaterial_; }

    ShadowCastingMode shadowCastingMode() const { return castShadows_; }
    void SetShadowCastingMode(ShadowCastingMode mode) { castShadows_ = mode; }
    bool receiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool receive) { receiveShadows_ = receive; }

    // The object's world matrix times the mesh size.
    Matrix4 localToWorldMatrix() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

  private:
    friend class RenderWorld;

    Mesh mesh_;
    size_t worldIndex_ = SIZE_MAX;  // its place in RenderWorld's list while live
    std::shared_ptr<Material> sharedMaterial_;
    bool ownsMaterial_ = false;
    ShadowCastingMode castShadows_ = ShadowCastingMode::On;
    bool receiveShadows_ = true;
};

class MeshRenderer final : public Renderer {
  public:
    using Renderer::Renderer;
};

// A renderer of an animated model. Models are procedural and posed by the front end from
// the object's Animator, so there is no skin to bake.
class SkinnedMeshRenderer final : public Renderer {
  public:
    using Renderer::Renderer;
    // Does nothing: there is no skinned pose to freeze.
    void BakeMesh() const {}
};

}  // namespace engine
