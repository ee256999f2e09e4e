/*
 * Opens an SDL window with its GL context, builds the renderers and audio on it, and drives a
 * runtime frame by frame. RunWindow shows the order: Open, Attach, then events, step and present
 * until something ends the loop. Drawing is reached through the render hook that Attach sets, and
 * Render puts scene, canvas and ad card into one viewport. UpdateViewport keeps that viewport, the
 * input mapping and the engine's screen size in agreement. Close undoes everything and also serves
 * as the clean-up for a failed Open.
 */
#include "frontend/sdl/window.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "frontend/sdl/audio_device.h"
#include "frontend/sdl/font_library.h"
#include "frontend/sdl/gl_program.h"
#include "frontend/sdl/scene_renderer.h"
#include "frontend/sdl/ui_renderer.h"
#include "platform/runtime/log.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/screen.h"
#include "platform/ui/canvas_system.h"

namespace frontend {
namespace {

// The bars round the game viewport, and the game area before anything is drawn.
constexpr float kBarColor[3] = {0.09f, 0.07f, 0.16f};

// A variable that is set but empty counts as missing.
bool HasDisplayVariable() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// SDL's video stays up from the first window (or display check) to the end of the process:
// quitting it unloads the GL driver, and drivers keep a little memory that is then reported
// as leaked; a process opens windows rarely, so nothing is lost by keeping it.
bool StartVideo() {
    // Runs once per process, and a failure is remembered too: later calls return the same false
    // without trying again.
    static const bool started = [] {
        // Touches arrive as touches, not also as made-up mouse events.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        // The reverse as well: the mouse makes no touch events, so one press is not handled twice.
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        // Asks X11 window managers to keep their compositor running while the window is open.
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }();
    return started;
}

// Looks for the names of Mesa's CPU rasterisers. It asks the current context, so it must run after
// one has been created.
bool IsSoftwareGl() {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer) return false;
    const std::string r(renderer);
    return r.find("llvmpipe") != std::string::npos || r.find("softpipe") != std::string::npos ||
           r.find("swrast") != std::string::npos;
}

}  // namespace

// The variables are tested first, so without a display SDL is not started at all.
bool DisplayAvailable() {
    return HasDisplayVariable() && StartVideo();
}

Window::Window() = default;

Window::~Window() {
    Close();
}

bool Window::Open(const WindowOptions& options) {
    // Reopening starts from nothing: an earlier window, its context and its renderers go first.
    Close();
    options_ = options;
    if (!StartVideo()) {
        error_ = std::string("SDL video: ") + SDL_GetError();
        return false;
    }

    // SDL reads these when it creates the window and context, so they must be set before both. The
    // reset drops what a previous attempt asked for.
    auto attributes = [&](int samples) {
        SDL_GL_ResetAttributes();
        if (options.gles) {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        } else {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        }
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    };
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // ES cannot read back a multisampled window, and screenshots need that.
    const int samples = options.gles ? 0 : options.msaaSamples;
    // Tries the wanted sample count, then none: 4 gives attempts 4 and 0, while 0 gives a single
    // attempt.
    for (int attempt = samples; attempt >= 0; attempt = attempt > 0 ? 0 : -1) {
        attributes(attempt);
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
        if (window_) {
            context_ = SDL_GL_CreateContext(window_);
            // A software rasteriser pays for every sample on the CPU: it gets none.
            if (context_ && attempt > 0 && options.msaaOnSoftware == false && IsSoftwareGl()) {
                // Dropping the context sends the loop round again without samples. The window goes
                // as well, because its pixel format was chosen at creation.
                SDL_GL_DeleteContext(context_);
                context_ = nullptr;
            }
            if (context_) break;
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
    }
    if (!window_ || !context_) {
        // The SDL error is read before Close, whose own SDL calls could replace it.
        error_ = std::string("OpenGL context: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    // Taken from the context in use rather than from the request; ReadViewport relies on gles_
    // later.
    gles_ = CurrentGlDialect() == GlDialect::Es30;
    const GlDialect dialect = gles_ ? GlDialect::Es30 : GlDialect::Desktop33;
    engine::Log::Info(std::string("window: ") +
                      reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    // Fonts come before the UI renderer, which is initialised with them. On each failure below the
    // message is copied out before Close destroys the object that holds it.
    fonts_ = std::make_unique<FontLibrary>();
    if (!fonts_->Open()) {
        error_ = fonts_->error();
        Close();
        return false;
    }
    scene_ = std::make_unique<SceneRenderer>();
    if (!scene_->Init(dialect)) {
        error_ = scene_->error();
        Close();
        return false;
    }
    scene_->SetModelMotion(options.modelMotion);
    ui_ = std::make_unique<UiRenderer>();
    if (!ui_->Init(dialect, *fonts_)) {
        error_ = ui_->error();
        Close();
        return false;
    }
    // The resolver keeps a bare pointer to the scene renderer. That holds because Close destroys
    // ui_ before scene_.
    SceneRenderer* scene = scene_.get();
    ui_->SetTextureResolver(
        [scene](const engine::TextureRef& ref) { return scene->TextureFor(ref); });
    // The device object exists even with audio off, and a failed open is ignored: the window then
    // simply runs without sound.
    audio_ = std::make_unique<AudioDevice>();
    if (options.audio) audio_->Open();

    // The DPI is passed on only if SDL reports a positive one; otherwise the engine keeps its
    // current value.
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 &&
        ddpi > 0)
        engine::Screen::SetDpi(ddpi);
    UpdateViewport();
    return true;
}

// Works on a closed or half-opened window, since each step checks what exists. The hook goes first
// because it holds this window's address, so an attached runtime must still be alive here.
void Window::Close() {
    if (attached_) {
        attached_->SetRenderHook(nullptr);
        attached_ = nullptr;
    }
    audio_.reset();
    // The renderers are destroyed with their own context current, so GL calls they make while
    // cleaning up reach the right one; only then may the context go.
    if (context_ && window_) SDL_GL_MakeCurrent(window_, context_);
    ui_.reset();
    scene_.reset();
    fonts_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
}

// Runs at the end of Open and after each resize. The window size is in points and the drawable
// size in pixels: on a 2x display, 540 x 960 points are 1080 x 1920 pixels.
void Window::UpdateViewport() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    viewport_ = LetterboxViewport(drawableWidth_, drawableHeight_, options_.aspectWidth,
                                  options_.aspectHeight);
    ViewportMapping mapping;
    mapping.viewport = viewport_;
    mapping.windowWidth = ww;
    mapping.windowHeight = wh;
    mapping.drawableWidth = drawableWidth_;
    mapping.drawableHeight = drawableHeight_;
    input_.SetMapping(mapping);
    // The game sees the viewport as its whole screen; the bars are not part of it.
    engine::Screen::SetResolution(viewport_.width, viewport_.height);
    const float l = options_.safeInsetLeft, b = options_.safeInsetBottom;
    const float r = options_.safeInsetRight, t = options_.safeInsetTop;
    // Insets are in viewport pixels: 30 at the bottom and 60 at the top of a 1920-high viewport
    // leave a height of 1830 starting at y = 30. With no inset, the safe area is not set here.
    if (l > 0 || b > 0 || r > 0 || t > 0) {
        engine::Screen::SetSafeArea({l, b, static_cast<float>(viewport_.width) - l - r,
                                     static_cast<float>(viewport_.height) - b - t});
    }
}

// The hook captures both the window and the runtime by address, so neither may move or die before
// Close removes it.
void Window::Attach(engine::Runtime& runtime) {
    attached_ = &runtime;
    runtime.SetRenderHook([this, &runtime] { Render(runtime); });
}

// A callback in the options replaces the ad state of the runtime's services; AdPress makes the
// same choice.
AdCardState Window::CurrentAd(engine::Runtime& runtime) const {
    return options_.adCard ? options_.adCard() : AdCardFromServices(runtime);
}

// The point is in game pixels and is tested against the card that Render built last. The close
// control is tested first, so it wins where it overlaps the ad. Clicks on the ad itself count only
// for ads from the services.
void Window::AdPress(engine::Runtime& runtime, engine::Vector2 point) {
    if (adCard_.HitsClose(point)) {
        if (options_.adCard) {
            if (options_.onAdClose) options_.onAdClose();
        } else {
            CloseServicesAd(runtime);
        }
    } else if (adCard_.HitsAd(point) && !options_.adCard) {
        ClickServicesAd(runtime);
    }
}

bool Window::PumpEvents(engine::Runtime& runtime) {
    bool open = true;
    SDL_Event event;
    // Read once for the whole batch: after a press closes the ad, the remaining pointer events of
    // this call are still kept from the game.
    const AdCardState ad = CurrentAd(runtime);
    while (SDL_PollEvent(&event)) {
        // The queue is still drained after a quit, so later events in it are handled before the
        // caller stops.
        if (event.type == SDL_QUIT) open = false;
        if (event.type == SDL_WINDOWEVENT) {
            switch (event.window.event) {
                // SDL can send both for one resize; running the update twice gives the same
                // result.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    UpdateViewport();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    runtime.SendApplicationFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    runtime.SendApplicationFocus(false);
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    open = false;
                    break;
                default:
                    break;
            }
        }
        // While an ad covers the screen, the game gets no pointer and no back key; only the
        // card's close control acts.
        if (ad.showing && (event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN ||
                           event.type == SDL_MOUSEBUTTONUP || event.type == SDL_MOUSEMOTION ||
                           event.type == SDL_FINGERDOWN || event.type == SDL_FINGERUP ||
                           event.type == SDL_FINGERMOTION)) {
            // Acts on release, not on press. Mouse events that SDL derives from touches are
            // skipped, since the finger event already counts.
            if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT &&
                event.button.which != SDL_TOUCH_MOUSEID) {
                AdPress(runtime, input_.mapping().WindowToGame(static_cast<float>(event.button.x),
                                                               static_cast<float>(event.button.y)));
            } else if (event.type == SDL_FINGERUP) {
                AdPress(runtime,
                        input_.mapping().NormalizedToGame(event.tfinger.x, event.tfinger.y));
            }
            continue;
        }
        // Key releases get here even under an ad, so a key held when the ad appeared does not stay
        // down.
        input_.Handle(event, runtime.input());
    }
    return open;
}

void Window::Render(engine::Runtime& runtime) {
    if (!window_) return;
    // Measures the time spent here on the CPU. The GPU may still be working afterwards, and the
    // swap in Present is not included.
    const auto start = std::chrono::steady_clock::now();
    SDL_GL_MakeCurrent(window_, context_);
    // The bars: the whole drawable, then the game viewport on top.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawableWidth_, drawableHeight_);
    glClearColor(kBarColor[0], kBarColor[1], kBarColor[2], 1);
    glClear(GL_COLOR_BUFFER_BIT);
    scene_->Render(viewport_);  // leaves the viewport and scissor on the game's area
    ui_->Draw(engine::CanvasSystem::current().BuildDrawList(), viewport_.width, viewport_.height);
    // Built every frame (empty when no ad shows), so presses test the card on screen.
    const auto& card = adCard_.Build(CurrentAd(runtime), viewport_.width, viewport_.height,
                                     static_cast<float>(runtime.time().realtimeSinceStartup));
    // Drawn after the canvas, so the card covers the game's UI; EndFrame follows once both are in.
    if (!card.empty()) ui_->DrawItems(card, viewport_.width, viewport_.height);
    ui_->EndFrame();
    glDisable(GL_SCISSOR_TEST);
    if (audio_) audio_->Update(runtime);
    lastRenderMs_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Zero before Open and after Close, when there is no UI renderer.
int Window::lastUiDrawCalls() const {
    return ui_ ? ui_->lastDrawCalls() : 0;
}

// Reads the back buffer, so it belongs after Render and before Present. Only the viewport is
// copied, without the bars.
bool Window::ReadViewport(RgbaImage& image) {
    if (!window_) return false;
    image.width = viewport_.width;
    image.height = viewport_.height;
    std::vector<uint8_t> rows(static_cast<size_t>(image.width) * image.height * 4);
    // Rows must be tightly packed to match the stride of width * 4 used below.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!gles_) glReadBuffer(GL_BACK);
    glReadPixels(viewport_.x, viewport_.y, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                 rows.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL rows run bottom first; PNG rows top first. The window has no alpha to keep.
    image.pixels.resize(rows.size());
    // Copies whole rows in reverse: with a height of 4, output row 0 takes GL row 3.
    const size_t stride = static_cast<size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        std::copy_n(rows.data() + static_cast<size_t>(image.height - 1 - y) * stride, stride,
                    image.pixels.data() + static_cast<size_t>(y) * stride);
    }
    // Every fourth byte, from index 3, is alpha; making it opaque keeps blending leftovers out of
    // the picture.
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255;
    return true;
}

bool Window::SaveScreenshot(const std::string& path) {
    RgbaImage image;
    if (!ReadViewport(image)) {
        error_ = "could not read the frame back";
        return false;
    }
    std::string why;
    if (!WritePng(path, image, &why)) {
        error_ = why;
        return false;
    }
    return true;
}

void Window::Present() {
    if (window_) SDL_GL_SwapWindow(window_);
}

// One step for callers with their own loop. It attaches on first use, but neither reads events nor
// presents.
void Window::StepFrame(engine::Runtime& runtime, float delta) {
    if (attached_ != &runtime) Attach(runtime);
    runtime.Step(delta);
}

RunResult RunWindow(engine::Runtime& runtime, const WindowOptions& options,
                    std::function<bool()> perFrame) {
    RunResult result;
    Window window;
    if (!window.Open(options)) {
        result.error = window.error();
        return result;
    }
    result.opened = true;
    window.Attach(runtime);
    using Clock = std::chrono::steady_clock;
    // With a fixed delta, game time no longer follows the clock, so the frame cap is off and
    // frames run as fast as they can.
    const bool fixed = options.fixedDelta > 0;
    // A maxFps of 60 gives about 16.7 ms. Zero means no cap, because elapsed time is never below
    // it.
    const auto minFrame = options.maxFps > 0 && !fixed
                              ? std::chrono::duration_cast<Clock::duration>(
                                    std::chrono::duration<double>(1.0 / options.maxFps))
                              : Clock::duration::zero();
    // Two clocks: last measures the game's delta including the sleep, while frameStart measures
    // only the work to be topped up by sleeping.
    auto last = Clock::now();
    auto frameStart = last;
    while (true) {
        if (!window.PumpEvents(runtime)) {
            result.closed = true;
            break;
        }
        // Ending through perFrame leaves result.closed false, which tells it apart from the user
        // closing the window.
        if (perFrame && !perFrame()) break;
        float delta = options.fixedDelta;
        if (!fixed) {
            const auto now = Clock::now();
            delta = std::chrono::duration<float>(now - last).count();
            last = now;
            // Two equal clock readings would give a zero step; the game always gets a positive
            // one.
            if (!(delta > 0)) delta = 1e-4f;
            // After a stall, such as a dragged window, the game advances by at most maxDelta
            // instead of leaping ahead.
            delta = std::min(delta, options.maxDelta);
        }
        runtime.Step(delta);
        ++result.frames;
        window.Present();
        if (options.maxFrames > 0 && result.frames >= options.maxFrames) break;
        // A swap that did not wait for the display would spin a core at thousands of frames
        // a second; sleep off the rest of the frame instead.
        const auto spent = Clock::now() - frameStart;
        // The rest is cut to whole milliseconds: 11.7 ms left becomes a sleep of 11, so the cap
        // can be exceeded slightly.
        if (spent < minFrame) {
            SDL_Delay(static_cast<Uint32>(
                std::chrono::duration_cast<std::chrono::milliseconds>(minFrame - spent).count()));
        }
        // Restarted after the sleep, so a slow frame is not made up for by shortening later ones.
        frameStart = Clock::now();
    }
    // Every way out of the loop counts as success; only a failed screenshot can still change that.
    result.ok = true;
    if (!options.screenshotPath.empty()) {
        // Drawn afresh: after a present the back buffer holds nothing reliable.
        window.Render(runtime);
        if (!window.SaveScreenshot(options.screenshotPath)) {
            result.ok = false;
            result.error = "screenshot: " + window.error();
        }
    }
    window.Close();
    return result;
}

// Each frame advances the game by exactly 1 / fps, whatever the machine's speed: 30 gives about
// 0.033 s. An fps below 1 is treated as 1, which avoids dividing by zero.
WindowOptions ScreenshotWindowOptions(const std::string& path, int fps) {
    WindowOptions options;
    options.screenshotPath = path;
    options.fixedDelta = 1.0f / static_cast<float>(std::max(fps, 1));
    options.vsync = false;
    options.audio = false;
    return options;
}

}  // namespace frontend
