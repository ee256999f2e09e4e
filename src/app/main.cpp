// zoofight: the game's entry point. Reads the command line, checks every input before anything
// starts, then runs the game headless or in a window. Exit codes: 0 done, 2 a bad command line,
// settings, script or content (the reason on stderr), 3 a script step failed.
#include <csignal>
#include <cstdio>
#include <string>

#include "app/autoplay.h"
#include "app/command_line.h"
#include "app/game_session.h"

namespace {

void OnStopSignal(int) {
    app::GameSession::RequestStop();
}

int NotAvailableYet(const char* option) {
    std::fprintf(stderr, "zoofight: %s is not available yet\n", option);
    return 2;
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

// --autoplay N: a bot plays N levels as a player would, taking its turn before each frame of
// the fixed-step loop (as fast as the machine allows). It prints a line per level and a
// summary on stdout. Once the window front end is in, a run without --headless plays in the
// window the same way: RunWindow(..., [&] { return session.PerFrame() && bot.Tick(); }).
int RunAutoplay(app::GameSession& session, int levels) {
    if (!session.plan().options.headless && app::DisplayNamed())
        std::fprintf(stderr,
                     "zoofight: the window front end is not available yet; autoplay runs "
                     "headless\n");
    std::string error;
    if (!session.Start(app::FrontEnd::Headless, &error)) return StartFailed(error);
    AutoplayBot::Skill skill = AutoplayBot::Skill::Regular();
    if (const auto& seed = session.plan().options.seed) skill.seed = *seed;
    AutoplayBot bot(levels, skill);
    session.RunHeadless([&] { return bot.Tick(); });
    bot.PrintSummary();
    const int code = session.Finish();
    return code != 0 ? code : bot.exitCode();
}

// A window on a display. The window front end plugs in here:
//   if (!session.Start(app::FrontEnd::Window, &error)) return StartFailed(error);
//   frontend::WindowOptions window;              // screenshot: window.screenshotPath = file
//   auto r = frontend::RunWindow(session.runtime(), window, [&] { return session.PerFrame(); });
//   if (!r.ok) { report r.error; }  // no window: say so, fall back to RunHeadless
//   return session.Finish();
// Until then the game says so in one line and runs headless.
int RunWindowed(app::GameSession& session) {
    std::fprintf(stderr, "zoofight: the window front end is not available yet; running headless\n");
    return RunHeadless(session);
}

// --screenshot FILE: one rendered frame saved as a PNG; needs the window front end.
int RunScreenshot(app::GameSession&, const std::string& /*file*/) {
    return NotAvailableYet("--screenshot");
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

    std::string error;
    auto plan = app::PlanLaunch(options, &error);
    if (!plan) return StartFailed(error);

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    app::GameSession session(std::move(*plan));
    return RunGame(session);
}
