// Frame time of the window front end at 540 x 960: the runtime step with the render hook
// (scene and canvas drawn), up to the finished frame (glFinish, so the GPU's share counts;
// under Xvfb that is Mesa's llvmpipe on the CPU). Needs a display: run it as
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/zoofight_bench --benchmark_filter=Window
// Without one each case reports an error and measures nothing.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>

#include "frontend/arena_scene.h"
#include "frontend/sdl/window.h"
#include "frontend/ui_scene.h"
#include "platform/engine.h"
#include "platform/render/render_world.h"

namespace {

// Empty: clear and present only; no shadows: the scene with its light's shadows off.
enum Content { kCanvasOnly = 0, kSceneOnly = 1, kSceneAndCanvas = 2, kEmpty = 3, kNoShadows = 4 };

void BM_WindowFrame(benchmark::State& state) {
    if (!frontend::DisplayAvailable()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    auto runtime = std::make_unique<engine::Runtime>();
    frontend::Window window;
    frontend::WindowOptions options;
    options.vsync = false;
    options.audio = false;
    options.msaaSamples = static_cast<int>(state.range(1));
    options.msaaOnSoftware = true;  // measure what it would cost
    if (!window.Open(options)) {
        state.SkipWithError(window.error().c_str());
        return;
    }
    const auto content = static_cast<Content>(state.range(0));
    frontend::testing::ArenaScene arena;
    frontend::testing::MenuScene menu;
    if (content == kSceneOnly || content == kSceneAndCanvas || content == kNoShadows)
        frontend::testing::BuildArena(arena, content == kSceneAndCanvas);
    if (content == kNoShadows)
        engine::GameObject::Find("Sun")->GetComponent<engine::Light>()->SetShadows(
            engine::LightShadows::None);
    if (content == kCanvasOnly) frontend::testing::BuildMenu(menu);
    window.Attach(*runtime);
    for (int i = 0; i < 10; ++i) {  // warm up: shaders, text textures
        window.PumpEvents(*runtime);
        runtime->Step(1.0f / 60);
        glFinish();
        window.Present();
    }
    double renderMs = 0;
    for (auto _ : state) {
        window.PumpEvents(*runtime);
        runtime->Step(1.0f / 60);
        glFinish();
        renderMs += window.lastRenderMs();
        window.Present();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["render_ms"] = renderMs / frames;
    state.counters["renderers"] =
        static_cast<double>(engine::RenderWorld::Current().renderers().size());
    state.counters["ui_draw_calls"] = window.lastUiDrawCalls();
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    window.Close();
}
BENCHMARK(BM_WindowFrame)
    ->ArgNames({"content", "msaa"})
    ->Args({kEmpty, 0})
    ->Args({kCanvasOnly, 0})
    ->Args({kSceneOnly, 0})
    ->Args({kNoShadows, 0})
    ->Args({kSceneAndCanvas, 0})
    ->Args({kSceneAndCanvas, 4})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
