// zoofight: the game's entry point. Reads the command line, checks every input before anything
// starts, then runs the game headless or in a window. Exit codes: 0 done, 2 a bad command line,
// settings, script or content (the reason on stderr), 3 a script step failed, 1 the autoplay
// bot found the game stuck or the monkey found an invariant broken.
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "app/autoplay.h"
#include "app/autoplay_report.h"
#include "app/command_line.h"
#include "app/game_session.h"
#include "app/monkey.h"
#include "frontend/sdl/sdl_url_opener.h"
#include "frontend/sdl/window.h"
#include "platform/services/services.h"

namespace {

void OnStopSignal(int) {
    app::GameSession::RequestStop();
}

int StartFailed(const std::string& error) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
}

// The fixed-step loop without a window: scripts, tests, replays.
int RunHeadless(app::GameSession& session) {
    std::string error;
    if (!session.Start(app::FrontEnd::Headless, &error)) return StartFailed(error);
    session.RunHeadless();
    return session.Finish();
}

// Starts a window run: the services get the desktop's address opener.
bool StartWindowed(app::GameSession& session, std::string* error) {
    if (!session.Start(app::FrontEnd::Window, error)) return false;
    engine::Services::Get().SetUrlOpener(std::make_unique<frontend::SdlUrlOpener>());
    return true;
}

// The game's models pose their own parts from their animators, so the renderer draws them as
// they stand (its hit flash stays).
frontend::WindowOptions GameWindow(frontend::WindowOptions options = {}) {
    options.modelMotion = false;
    return options;
}

// Runs the window until perFrame says stop or the player closes it. When no window opens the
// run goes on headless, saying why in one line.
void RunInWindow(app::GameSession& session, const frontend::WindowOptions& options,
                 const std::function<bool()>& alsoPerFrame) {
    const frontend::RunResult r = frontend::RunWindow(session.runtime(), options, [&] {
        return session.PerFrame() && (!alsoPerFrame || alsoPerFrame());
    });
    if (!r.opened) {
        std::fprintf(stderr, "zoofight: no window (%s); running headless\n", r.error.c_str());
        session.RunHeadless(alsoPerFrame);
    } else if (!r.ok) {
        std::fprintf(stderr, "zoofight: %s\n", r.error.c_str());
    }
}

// --autoplay N: a bot plays N levels as a player would, taking its turn before each frame. It
// prints a line per level and a summary on stdout, and with --report the report's JSON lines.
// Headless, frames run at the fixed step as fast as the machine allows; on a display, in the
// window in real time. A report file that cannot be written ends the run with exit code 2.
int RunAutoplay(app::GameSession& session, int levels) {
    const app::Options& o = session.plan().options;
    const bool windowed = !o.headless && app::DisplayNamed();
    std::unique_ptr<ReportFile> file;
    if (!o.reportFile.empty()) {
        file = std::make_unique<ReportFile>(o.reportFile);
        if (!file->error().empty())
            return StartFailed("zoofight: --report " + o.reportFile + ": " + file->error());
    }
    std::string error;
    if (!(windowed ? StartWindowed(session, &error)
                   : session.Start(app::FrontEnd::Headless, &error)))
        return StartFailed(error);
    const bool novice = o.autoplaySkill == "novice";
    AutoplayBot::Skill skill =
        novice ? AutoplayBot::Skill::Novice() : AutoplayBot::Skill::Regular();
    if (o.seed) skill.seed = *o.seed;
    AutoplayBot bot(levels, skill);
    AutoplayReport report({novice ? "Novice" : "Regular", o.seed.value_or(0), o.seed.has_value()},
                          [&](const std::string& line) { file->WriteLine(line); });
    auto turn = [&] {
        const bool more = bot.Tick();
        if (file) report.Observe(bot.results());
        return more;
    };
    if (windowed)
        RunInWindow(session, GameWindow(), turn);
    else
        session.RunHeadless(turn);
    bot.PrintSummary();
    if (file) report.Finish(bot.results(), bot.exitCode());
    const int code = session.Finish();
    if (file && !file->Close())
        return StartFailed("zoofight: --report " + o.reportFile + ": " + file->error());
    return code != 0 ? code : bot.exitCode();
}

// A window on a display, in real time.
int RunWindowed(app::GameSession& session) {
    std::string error;
    if (!StartWindowed(session, &error)) return StartFailed(error);
    RunInWindow(session, GameWindow(), {});
    return session.Finish();
}

// --screenshot FILE: runs in a window at the fixed step of --fps until the script ends or
// --quit-after has passed (with neither, one second of game loop), then saves the last frame
// as a PNG. No window, or a file that cannot be written, ends the run with exit code 2.
int RunScreenshot(app::GameSession& session, const std::string& file) {
    const app::Options& o = session.plan().options;
    std::string error;
    if (!StartWindowed(session, &error)) return StartFailed(error);
    frontend::WindowOptions options = GameWindow(frontend::ScreenshotWindowOptions(file, o.fps));
    if (!session.script() && o.quitAfter <= 0) options.maxFrames = o.fps;
    const frontend::RunResult r =
        frontend::RunWindow(session.runtime(), options, [&] { return session.PerFrame(); });
    const int code = session.Finish();
    if (!r.ok) {
        std::fprintf(stderr, "zoofight: --screenshot %s: %s\n", file.c_str(),
                     r.error.empty() ? "no window could be opened" : r.error.c_str());
        return 2;
    }
    return code;
}

// The one place where a run meets its front end and mode.
int RunGame(app::GameSession& session) {
    const app::Options& o = session.plan().options;
    if (o.autoplay > 0) return RunAutoplay(session, o.autoplay);
    if (!o.screenshotFile.empty()) return RunScreenshot(session, o.screenshotFile);
    if (o.headless) return RunHeadless(session);
    if (!app::DisplayNamed()) {
        std::fprintf(stderr,
                     "zoofight: no display (DISPLAY and WAYLAND_DISPLAY are unset); "
                     "running headless\n");
        return RunHeadless(session);
    }
    return RunWindowed(session);
}

}  // namespace

int main(int argc, char** argv) {
    const app::ParseOutcome parsed = app::ParseCommandLine(argc, argv);
    if (parsed.kind == app::ParseOutcome::Kind::Help) {
        std::fputs(parsed.message.c_str(), stdout);
        return 0;
    }
    if (parsed.kind == app::ParseOutcome::Kind::Error) {
        std::fprintf(stderr, "zoofight: %s\nRun zoofight --help for the options.\n",
                     parsed.message.c_str());
        return 2;
    }
    const app::Options& options = parsed.options;

    if (options.checkContent) return app::CheckContent(options, stdout, stderr);
    if (options.monkey > 0) return app::RunMonkeyFromCommandLine(options);

    std::string error;
    auto plan = app::PlanLaunch(options, &error);
    if (!plan) return StartFailed(error);

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    app::GameSession session(std::move(*plan));
    return RunGame(session);
}
