// zoofight in a web page: the same game and window front end as the desktop, built with
// emscripten. The page (shell.html) mounts the save folder on IndexedDB, reads it in, and passes
// the command line (from its query string) to main. The browser owns the loop: each animation
// frame runs one frame of the game in real time. After a frame in which the save committed a
// change, the save folder is written back to IndexedDB, so a reload or a closed tab keeps every
// committed value.
//
// For the page and its tests, a few C functions (called through Module.ccall):
//   zf_state()              the script command `dump`'s JSON (frame, scene, active controls)
//   zf_pref_int(key, dflt)  an integer from the save
//   zf_control_point(name)  {"x":..,"y":..}: the centre of the active control, in CSS pixels
//                           from the canvas's top left, or null
//   zf_fps()                frames run in the last whole second
//   zf_step_ms()            mean milliseconds the game's step took in those frames (the rest of
//                           a frame is the browser's: compositing, the GPU process)
//   zf_focus(on)            the page was hidden or shown (the loop stops while it is hidden)
//   zf_autoplay_done()      1 once the bot of ?autoplay=N has played its levels
#include <emscripten/emscripten.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/autoplay.h"
#include "app/command_line.h"
#include "app/game_session.h"
#include "app/script_runner.h"
#include "frontend/sdl/sdl_url_opener.h"
#include "frontend/sdl/window.h"
#include "platform/runtime/runtime.h"
#include "platform/services/services.h"
#include "platform/store/prefs.h"
#include "platform/store/sqlite_key_value_store.h"
#include "platform/ui/event_system.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Page {
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<AutoplayBot> bot;  // ?autoplay=N: a bot plays N levels, then the player
    frontend::Window window;
    Clock::time_point last;
    Clock::time_point secondStart;
    int framesThisSecond = 0;
    double stepMsThisSecond = 0;
    int fps = 0;
    double stepMs = 0;  // mean milliseconds of a frame's step (game and draw calls) last second
    uint64_t syncedCommits = 0;
    std::string reply;  // what the last zf_* call returned, kept alive for the caller
};

Page* g_page = nullptr;

const engine::SqliteKeyValueStore* SaveFile() {
    return dynamic_cast<const engine::SqliteKeyValueStore*>(&engine::Prefs::store());
}

// The page writes the save folder back to IndexedDB (one write at a time, again when more
// changes came in meanwhile).
void SyncSaveWhenChanged() {
    const engine::SqliteKeyValueStore* save = SaveFile();
    if (!save || save->commits() == g_page->syncedCommits) return;
    g_page->syncedCommits = save->commits();
    EM_ASM({
        if (Module.zfSyncSave) Module.zfSyncSave();
    });
}

// Shows a reason the game cannot run in the page instead of the canvas.
void ShowFatal(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    EM_ASM(
        {
            if (Module.zfFatal) Module.zfFatal(UTF8ToString($0));
        },
        text.c_str());
}

// The page says when it is hidden or shown (zf_focus), as a phone says an app went to the
// background. SDL's focus events (a click into the address bar) are not that, and they would
// arrive only once the page is shown again, after the page's own.
int DropFocusEvents(void*, SDL_Event* event) {
    return event->type == SDL_WINDOWEVENT && (event->window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                                              event->window.event == SDL_WINDOWEVENT_FOCUS_LOST)
               ? 0
               : 1;
}

void Frame() {
    Page& page = *g_page;
    engine::Runtime& runtime = page.session->runtime();
    page.window.PumpEvents(runtime);
    if (page.bot && !page.bot->Tick()) {
        page.bot->PrintSummary();
        page.bot.reset();
    }
    if (!page.session->PerFrame()) {
        // Nothing the page sets ends a run (no script, no time limit); should the session end
        // all the same, the loop stops with the save written back.
        emscripten_cancel_main_loop();
        page.session->Finish();
        SyncSaveWhenChanged();
        page.window.Close();
        return;
    }
    const Clock::time_point now = Clock::now();
    float delta = std::chrono::duration<float>(now - page.last).count();
    page.last = now;
    if (!(delta > 0)) delta = 1e-4f;
    runtime.Step(std::min(delta, 1.0f / 3.0f));
    ++page.framesThisSecond;
    page.stepMsThisSecond += std::chrono::duration<double, std::milli>(Clock::now() - now).count();
    if (now - page.secondStart >= std::chrono::seconds(1)) {
        page.fps = page.framesThisSecond;
        page.stepMs = page.stepMsThisSecond / page.framesThisSecond;
        page.framesThisSecond = 0;
        page.stepMsThisSecond = 0;
        page.secondStart = now;
    }
    SyncSaveWhenChanged();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* zf_state() {
    if (!g_page) return "null";
    const std::string line = app::ScriptRunner::StateLine(g_page->session->runtime());
    g_page->reply = line.substr(line.find('{'));  // the JSON after "STATE "
    return g_page->reply.c_str();
}

EMSCRIPTEN_KEEPALIVE int zf_pref_int(const char* key, int fallback) {
    return engine::Prefs::store().GetInt(key, fallback);
}

EMSCRIPTEN_KEEPALIVE const char* zf_control_point(const char* name) {
    if (!g_page) return "null";
    const std::optional<engine::Rect> rect = engine::EventSystem::FindControlRect(name);
    if (!rect) return "null";
    const engine::Vector2 p = g_page->window.input().mapping().GameToWindow(rect->center());
    g_page->reply = "{\"x\":" + std::to_string(p.x) + ",\"y\":" + std::to_string(p.y) + "}";
    return g_page->reply.c_str();
}

EMSCRIPTEN_KEEPALIVE int zf_fps() {
    return g_page ? g_page->fps : 0;
}

EMSCRIPTEN_KEEPALIVE double zf_step_ms() {
    return g_page ? g_page->stepMs : 0;
}

EMSCRIPTEN_KEEPALIVE int zf_autoplay_done() {
    return g_page && !g_page->bot ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void zf_focus(int on) {
    if (!g_page) return;
    g_page->session->runtime().SendApplicationFocus(on != 0);
    SyncSaveWhenChanged();
}

}  // extern "C"

int main(int argc, char** argv) {
    const app::ParseOutcome parsed = app::ParseCommandLine(argc, argv);
    if (parsed.kind != app::ParseOutcome::Kind::Run) {
        ShowFatal(parsed.message);
        return 2;
    }
    std::string error;
    auto plan = app::PlanLaunch(parsed.options, &error);
    if (!plan) {
        ShowFatal(error);
        return 2;
    }
    static Page page;
    page.session = std::make_unique<app::GameSession>(std::move(*plan));
    if (!page.session->Start(app::FrontEnd::Window, &error)) {
        ShowFatal(error);
        return 2;
    }
    engine::Services::Get().SetUrlOpener(std::make_unique<frontend::SdlUrlOpener>());

    frontend::WindowOptions options;
    options.gles = true;  // WebGL 2
    options.modelMotion = false;
    if (!page.window.Open(options)) {
        ShowFatal("zoofight needs WebGL 2: " + page.window.error());
        return 2;
    }
    page.window.Attach(page.session->runtime());
    SDL_SetEventFilter(DropFocusEvents, nullptr);
    if (const app::Options& o = page.session->plan().options; o.autoplay > 0) {
        AutoplayBot::Skill skill = AutoplayBot::Skill::Regular();
        if (o.seed) skill.seed = *o.seed;
        page.bot = std::make_unique<AutoplayBot>(o.autoplay, skill);
    }
    page.last = page.secondStart = Clock::now();
    if (const engine::SqliteKeyValueStore* save = SaveFile()) {
        page.syncedCommits = save->commits();
        if (!save->persistent())
            EM_ASM({
                if (Module.zfNoSave) Module.zfNoSave();
            });
    }
    g_page = &page;
    // Returns at once: the browser calls Frame on every animation frame from here on.
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
