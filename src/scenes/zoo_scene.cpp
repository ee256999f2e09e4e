#include "scenes/zoo_scene.h"

#include "platform/engine.h"

namespace scenes {

void BuildZooScene() {
    engine::GameObject::Create("Zoo");
}

}  // namespace scenes
