/*
 * Lists a light with the current RenderWorld while it is enabled, and reads its direction from the
 * transform.
 */
#include "platform/render/light.h"

#include "platform/render/render_world.h"
#include "platform/runtime/transform.h"

namespace engine {

Vector3 Light::direction() const {
    return transform().forward();
}

void Light::OnEnable() {
    RenderWorld::Current().Add(*this);
}

void Light::OnDisable() {
    RenderWorld::Current().Remove(*this);
}

}  // namespace engine
