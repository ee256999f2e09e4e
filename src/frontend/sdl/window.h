// The window front end: an SDL2 window with an OpenGL 3.3 core (or ES 3.0) context that
// shows the runtime's frames, feeds it input and mixes its audio.
//
//   frontend::WindowOptions options;            // 540 x 960 portrait by default
//   options.screenshotPath = "shot.png";        // optional: PNG of the last frame
//   frontend::RunResult r = frontend::RunWindow(runtime, options, [&] { return keepGoing; });
//
// Each frame: window events become input (in pixels of the letterboxed game viewport), then
// perFrame() runs (false ends the loop before the step), then the runtime steps with the
// real delta clamped to maxDelta; it draws in the runtime's render hook (scene, then UI, then
// the ad card), and the frame is presented with vsync. Screen::SetResolution always holds
// the viewport's size.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/sdl/ad_card.h"
#include "frontend/sdl/input_mapper.h"
#include "frontend/sdl/png_file.h"
#include "frontend/sdl/viewport.h"
#include "platform/runtime/math.h"

namespace engine {
class Runtime;
}

namespace frontend {

class FontLibrary;
class UiRenderer;
class SceneRenderer;
class AudioDevice;

struct WindowOptions {
    int width = 540;  // window size in points
    int height = 960;
    std::string title = "zoofight";
    bool resizable = true;
    bool vsync = true;
    bool hidden = false;          // no visible window (still renders)
    bool gles = false;            // an OpenGL ES 3.0 context instead of 3.3 core
    int msaaSamples = 4;          // 0 for none; falls back to none when refused
    bool msaaOnSoftware = false;  // software rasterisers (llvmpipe) get no MSAA unless set
    int aspectWidth = 9;          // the game viewport's aspect; the rest of the window shows bars
    int aspectHeight = 16;
    // Screen edges a phone's notch or rounded corners cover, in viewport pixels (left,
    // bottom, right, top); Screen::safeArea() is the viewport less these.
    float safeInsetLeft = 0, safeInsetBottom = 0, safeInsetRight = 0, safeInsetTop = 0;
    float maxDelta = 1.0f / 3.0f;  // the runtime never steps more than this
    bool audio = true;             // open an audio device (silently none when there is none)
    // Models move with their animator's state (see SceneRenderer::SetModelMotion): off for
    // scenes that pose their models' parts themselves.
    bool modelMotion = true;

    // When set, the last frame drawn is written there as a PNG (the game viewport only)
    // when the loop ends.
    std::string screenshotPath;
    // Ends the loop after this many frames (0: no limit).
    int64_t maxFrames = 0;
    // When above 0, every frame steps exactly this many seconds instead of the real delta,
    // and the loop runs as fast as the GL allows: for screenshots and recordings, so a
    // script's waits and a time limit are game-loop time however slow the renderer is.
    float fixedDelta = 0;
    // Frames per second the real-time loop keeps to at most, for displays where the swap
    // does not wait for vsync (a virtual display); 0 for no limit.
    int maxFps = 240;
    // What the ad card shows, polled every frame. Unset: the runtime's local ad network
    // (Services::localAds()), whose ad the close control closes and a click on it clicks.
    std::function<AdCardState()> adCard;
    // The card's close control was clicked (with adCard set).
    std::function<void()> onAdClose;
};

struct RunResult {
    bool ok = false;
    bool opened = false;  // the window opened (false: nothing ran; a caller may go headless)
    std::string error;    // why the window could not run, or the screenshot failed
    int64_t frames = 0;   // frames stepped
    bool closed = false;  // the user closed the window
};

// True when a window can be opened: a display is named (DISPLAY or WAYLAND_DISPLAY) and
// SDL's video starts.
bool DisplayAvailable();

// Runs the loop described above until the window closes, perFrame returns false or
// maxFrames frames have run.
RunResult RunWindow(engine::Runtime& runtime, const WindowOptions& options,
                    std::function<bool()> perFrame);

// The options of a run that ends in a PNG of its last frame (the command line's
// --screenshot): the default portrait window, fixed steps of 1/fps, no vsync, no audio. The
// run ends when perFrame says so (a script's end, a time limit); a caller with neither sets
// maxFrames, or the run lasts until the window is closed. On exit RunResult::ok is false
// with the reason when the PNG could not be written.
//
//   auto options = frontend::ScreenshotWindowOptions(file, fps);
//   frontend::RunResult r = frontend::RunWindow(runtime, options, [&] { return more(); });
WindowOptions ScreenshotWindowOptions(const std::string& path, int fps);

// The pieces of RunWindow, for programs that drive frames themselves (tests, benchmarks).
class Window {
  public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool Open(const WindowOptions& options);
    void Close();
    bool isOpen() const { return window_ != nullptr; }
    const std::string& error() const { return error_; }

    // Sets the runtime's render hook to this window's Render (cleared by Close).
    void Attach(engine::Runtime& runtime);
    // Reads pending events into the runtime's input; false once the window was closed.
    bool PumpEvents(engine::Runtime& runtime);
    // Draws the runtime's current frame: scene, UI, ad card. The render hook calls it.
    void Render(engine::Runtime& runtime);
    // The game viewport of the frame drawn last (call before Present).
    bool ReadViewport(RgbaImage& image);
    bool SaveScreenshot(const std::string& path);
    void Present();
    // Steps the attached runtime once with a delta (seconds), drawing through the hook.
    void StepFrame(engine::Runtime& runtime, float delta);

    const Viewport& viewport() const { return viewport_; }
    bool isGles() const { return gles_; }
    // CPU milliseconds of the last Render (scene + UI, with the GL driver's share).
    double lastRenderMs() const { return lastRenderMs_; }
    int lastUiDrawCalls() const;
    InputMapper& input() { return input_; }
    const AdCard& adCard() const { return adCard_; }

  private:
    void UpdateViewport();
    AdCardState CurrentAd(engine::Runtime& runtime) const;
    void AdPress(engine::Runtime& runtime, engine::Vector2 point);

    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool gles_ = false;
    Viewport viewport_;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    InputMapper input_;
    AdCard adCard_;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<AudioDevice> audio_;
    engine::Runtime* attached_ = nullptr;
    double lastRenderMs_ = 0;
    std::string error_;
};

}  // namespace frontend
