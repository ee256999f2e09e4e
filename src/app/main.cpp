// zoofight: starts the runtime and runs frames. For now a headless loop over an empty scene.
#include <cstdio>

#include "platform/engine.h"
#include "platform/runtime/headless_driver.h"

int main() {
    engine::Log::AddSink(std::make_shared<engine::ConsoleLogSink>());
    engine::Runtime runtime;
    runtime.AddScene(0, "Empty", [] {});
    runtime.LoadSceneNow(0);
    engine::HeadlessDriver driver(runtime, 60);
    driver.RunSeconds(1.0);
    std::printf("zoofight: ran %lld frames headless\n",
                static_cast<long long>(engine::Time::frameCount()));
    return 0;
}
