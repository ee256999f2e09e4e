// Scenes by build index on the current runtime. LoadScene switches at the end of the frame;
// LoadSceneAsync returns an operation whose isDone turns true a frame later, the old scene
// living until then. A switch destroys every object not kept with DontDestroyOnLoad, builds
// the new scene and wakes it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/runtime.h"

namespace engine {

class SceneManager {
  public:
    static void AddScene(int buildIndex, std::string name, std::function<void()> build) {
        Runtime::Current().AddScene(buildIndex, std::move(name), std::move(build));
    }
    static void LoadScene(int buildIndex) { Runtime::Current().LoadScene(buildIndex); }
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex) {
        return Runtime::Current().LoadSceneAsync(buildIndex);
    }
    static const Scene& GetActiveScene() { return Runtime::Current().activeScene(); }
    static int sceneCountInBuildSettings() { return Runtime::Current().sceneCount(); }
};

}  // namespace engine
