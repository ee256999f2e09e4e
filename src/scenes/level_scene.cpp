#include "scenes/level_scene.h"

#include <fmt/format.h>

#include "platform/engine.h"

namespace scenes {

void BuildLevelScene(int buildIndex) {
    engine::GameObject::Create(fmt::format("Level{:02}", buildIndex - 2));
}

}  // namespace scenes
