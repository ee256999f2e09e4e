/*
 * Lists a renderer in the current RenderWorld while it is enabled, and gives it a private material
 * on demand.
 */
#include "platform/render/renderer.h"

#include "platform/render/render_world.h"
#include "platform/runtime/transform.h"

namespace engine {

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterial_ = std::move(material);
    // Marks the new material as shared again, so the next material() call clones it instead of
    // handing out the caller's object.
    ownsMaterial_ = false;
}

const std::shared_ptr<Material>& Renderer::material() {
    if (!ownsMaterial_) {
        sharedMaterial_ = sharedMaterial_ ? sharedMaterial_->Clone() : Material::Create()->Clone();
        ownsMaterial_ = true;
    }
    return sharedMaterial_;
}

Matrix4 Renderer::localToWorldMatrix() const {
    return transform().localToWorldMatrix() * mesh_.sizeMatrix();
}

void Renderer::OnEnable() {
    RenderWorld::Current().Add(*this);
}

void Renderer::OnDisable() {
    RenderWorld::Current().Remove(*this);
}

}  // namespace engine
