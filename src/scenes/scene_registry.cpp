/*
 * Gives the runtime a number, a name and a build function for each scene.
 */
#include "scenes/scene_registry.h"

#include <fmt/format.h>

#include "scenes/boot_scene.h"
#include "scenes/level_scene.h"
#include "scenes/zoo_scene.h"

namespace scenes {

void RegisterScenes(engine::Runtime& runtime) {
    runtime.AddScene(kBootScene, "Loading", [] { BuildBootScene(); });
    runtime.AddScene(kZooScene, "Zoo", [] { BuildZooScene(); });
    for (int i = 0; i < kLevelSceneCount; ++i) {
        // A new constant in each pass, captured by value, so every level's function keeps its own
        // index.
        const int index = kFirstLevelScene + i;
        runtime.AddScene(index, fmt::format("Level{:02}", i), [index] { BuildLevelScene(index); });
    }
}

}  // namespace scenes
