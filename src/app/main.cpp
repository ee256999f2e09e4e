// zoofight: the game's entry point. Reads the command line, checks every input before anything
// starts, then runs the game headless or in a window. Exit codes: 0 done, 2 a bad command line,
// settings, script or content (the reason on stderr), 3 a script step failed.
#include <csignal>
#include <cstdio>
#include <string>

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

// The one place where a run meets its front end and mode.
int RunGame(app::GameSession& session) {
    const app::Options& o = session.plan().options;
    std::string error;

    if (o.autoplay > 0) {
        // The autoplay bot plugs in here, after a headless Start:
        //   if (!session.Start(app::FrontEnd::Headless, &error)) { report; return 2; }
        //   app::RunAutoplay(session, o.autoplay); return session.Finish();
        return NotAvailableYet("--autoplay");
    }
    if (!o.screenshotFile.empty()) {
        // The window front end's screenshot plugs in here: a window Start, RunWindow with
        // options.screenshotPath = o.screenshotFile (and a frame limit), then Finish.
        return NotAvailableYet("--screenshot");
    }

    app::FrontEnd frontEnd = app::FrontEnd::Headless;
    if (!o.headless) {
        if (!app::DisplayNamed()) {
            std::fprintf(stderr,
                         "zoofight: no display (DISPLAY and WAYLAND_DISPLAY are unset); "
                         "running headless\n");
        } else {
            // The window front end plugs in here:
            //   session.Start(app::FrontEnd::Window, &error);
            //   frontend::RunWindow(session.runtime(), options, [&] { return session.PerFrame();
            //   }); return session.Finish();
            // falling back to headless when RunWindow cannot open a window.
            std::fprintf(stderr,
                         "zoofight: the window front end is not available yet; "
                         "running headless\n");
        }
    }

    if (!session.Start(frontEnd, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    session.RunHeadless();
    return session.Finish();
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
    if (!plan) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    app::GameSession session(std::move(*plan));
    return RunGame(session);
}
