/*
 * Carries parsed options through to a finished run. PlanLaunch reads and checks the input files
 * and returns either a plan or the joined list of problems; a GameSession built from that plan
 * sets up logs, save, random seed, clock, services and the first scene in Start. The frame loop
 * asks PerFrame before each frame whether to go on, and Finish takes things down in the reverse
 * order of need and gives the exit code. Logs, prefs, random and clock are process-wide state, so
 * the order inside Start and Finish matters. CheckContent stands apart and starts no game.
 */
#include "app/game_session.h"

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "content/content_check.h"
#include "core/game_config.h"
#include "platform/runtime/headless_driver.h"
#include "platform/runtime/random.h"
#include "platform/services/local_remote_config.h"
#include "platform/services/services.h"
#include "platform/store/prefs.h"
#include "platform/store/sqlite_key_value_store.h"
#include "scenes/save_notice.h"
#include "scenes/scene_registry.h"
#include "services/remote_settings.h"

namespace app {
namespace {

// Set by RequestStop and read by PerFrame. Nothing here sets it back to false, so a session
// started after a stop request ends before its first frame.
std::atomic<bool> gStopRequested{false};

// The console sink at its own level: game.log keeps info lines when the console shows fewer.
// `programOnly`: of the info lines, only the program's own ("zoofight: ...") pass.
class LevelledSink final : public engine::LogSink {
  public:
    LevelledSink(std::shared_ptr<engine::LogSink> inner, engine::LogLevel level, bool programOnly)
        : inner_(std::move(inner)), level_(level), programOnly_(programOnly) {}
    void Write(engine::LogLevel level, std::string_view text) override {
        if (level < level_ || level_ == engine::LogLevel::Off) return;
        // For example, an info line "zoofight: ads ..." passes while other info lines are dropped;
        // warnings and errors pass with any text. Lines meant for the default console must
        // therefore keep the prefix.
        if (programOnly_ && level < engine::LogLevel::Warning && !text.starts_with("zoofight: "))
            return;
        inner_->Write(level, text);
    }

  private:
    std::shared_ptr<engine::LogSink> inner_;
    engine::LogLevel level_;
    bool programOnly_;
};

// Shared by PlanLaunch, CheckContent and the start-up log line, so that they name the same file.
std::string SettingsPath(const Options& options) {
    return options.settingsFile.empty() ? GameConfig::defaultSettingsPath() : options.settingsFile;
}

// Splits a multi-line report into one problem per line, each with its own prefix. Empty text adds
// no problem.
void AddLines(std::vector<std::string>& problems, const std::string& prefix,
              const std::string& lines) {
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);)
        problems.push_back("zoofight: " + prefix + line);
}

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines)
        out += (out.empty() ? "" : "\n") + line;
    return out;
}

// Leaves *text alone when the file cannot be opened. An empty file counts as read and gives empty
// text.
bool ReadFile(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    *text = s.str();
    return true;
}

}  // namespace

// A constant, so that two replays with the same seed see the same date and time; changing it
// changes what such runs see.
engine::DateTime ReplayClockStart() {
    engine::DateTime start;
    engine::DateTime::FromParts(2025, 1, 1, 12, 0, 0, &start);
    return start;
}

// Tells only that a display is named, not that one answers. A variable set to nothing counts as
// unset.
bool DisplayNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

// Gathers problems from the inputs instead of stopping at the first, so one launch shows them
// together. *error is written only when nullopt is returned.
std::optional<LaunchPlan> PlanLaunch(const Options& options, std::string* error) {
    LaunchPlan plan;
    plan.options = options;
    std::vector<std::string> problems;

    engine::JsonErrors settingsErrors;
    if (auto settings = engine::LoadBuildSettings(SettingsPath(options), settingsErrors)) {
        plan.settings = *settings;
    } else {
        AddLines(problems, "", settingsErrors.Joined());
    }

    if (!options.ads.empty()) {
        std::string why;
        if (!engine::AdOptions::Parse(options.ads, &plan.ads, &why)) {
            problems.push_back("zoofight: " + why);  // the reason names --ads itself
        }
    }

    if (!options.remoteConfigFile.empty()) {
        engine::RemoteConfigFile file;
        std::string why;
        if (!engine::RemoteConfigFile::Load(options.remoteConfigFile, &file, &why)) {
            problems.push_back("zoofight: --remote-config: " + why);
        } else {
            const RemoteSettings::Findings found = RemoteSettings::Check(file);
            for (const std::string& e : found.errors) {
                problems.push_back(
                    fmt::format("zoofight: --remote-config: {}: {}", options.remoteConfigFile, e));
            }
            // Warnings don't block the launch. They wait in the plan because the log sinks are
            // added only in Start, which then writes them out.
            for (const std::string& w : found.warnings) {
                plan.warnings.push_back(
                    fmt::format("zoofight: --remote-config: {}: {}", options.remoteConfigFile, w));
            }
        }
    }

    if (!options.scriptFile.empty()) {
        std::string source;
        if (!ReadFile(options.scriptFile, &source)) {
            problems.push_back(
                fmt::format("zoofight: --script: cannot read {}", options.scriptFile));
        } else {
            ScriptParseResult parsed = ParseScript(source);
            for (const auto& e : parsed.errors)
                problems.push_back(fmt::format("zoofight: {}: {}", options.scriptFile, e));
            plan.script = std::move(parsed.commands);
            // Kept apart from the command list: a script without commands still gets a runner.
            plan.hasScript = true;
        }
    }

    engine::JsonErrors contentErrors;
    // Content is checked on every launch, so a broken content file refuses the start instead of
    // surfacing in the middle of a run.
    content::CheckAllContent(GameConfig::contentDir(), contentErrors);
    AddLines(problems, "", contentErrors.Joined());

    if (!problems.empty()) {
        *error = Join(problems);
        return std::nullopt;
    }
    return plan;
}

int CheckContent(const Options& options, std::FILE* out, std::FILE* err) {
    engine::JsonErrors errors;
    // The settings themselves are dropped; only the errors they leave in the shared list count
    // here.
    engine::LoadBuildSettings(SettingsPath(options), errors);
    // The count covers the content files alone, which is why the message names the build settings
    // separately.
    const int files = content::CheckAllContent(GameConfig::contentDir(), errors);
    if (errors.empty()) {
        std::fprintf(out, "zoofight: content OK (%d content file%s and the build settings)\n",
                     files, files == 1 ? "" : "s");
        return 0;
    }
    for (const auto& e : errors.list())
        std::fprintf(err, "zoofight: %s\n", e.ToString().c_str());
    std::fprintf(err, "zoofight: %zu problem%s found\n", errors.size(),
                 errors.size() == 1 ? "" : "s");
    return 2;
}

GameSession::GameSession(LaunchPlan plan) : plan_(std::move(plan)) {}

// Finishes a session its owner left running. The sinks go last because Finish still logs, and they
// are null when Start failed at the data folder.
GameSession::~GameSession() {
    if (!finished_ && runtime_) Finish();
    if (console_) engine::Log::RemoveSink(console_);
    if (file_) engine::Log::RemoveSink(file_);
}

void GameSession::RequestStop() {
    gStopRequested = true;
}

// Must return true before RunHeadless is called, since that uses runtime_ directly. The data
// folder is the one thing that makes it return false; a log or save that can't be written only
// warns.
bool GameSession::Start(FrontEnd frontEnd, std::string* error) {
    frontEnd_ = frontEnd;
    const Options& o = plan_.options;
    const bool headless = frontEnd == FrontEnd::Headless;

    std::error_code ec;
    // An existing folder is no error. The second test catches a path that exists as something else
    // without ec being set.
    std::filesystem::create_directories(o.dataDir, ec);
    if (ec || !std::filesystem::is_directory(o.dataDir)) {
        *error = fmt::format("zoofight: cannot create the data folder {}: {}", o.dataDir,
                             ec ? ec.message() : "a file of that name is in the way");
        return false;
    }
    const std::filesystem::path dir(o.dataDir);

    // Logs: the console at --log-level, game.log from info up (debug when asked for).
    engine::Log::SetLevel(std::min(o.logLevel, engine::LogLevel::Info));
    console_ = std::make_shared<LevelledSink>(std::make_shared<engine::ConsoleLogSink>(),
                                              o.logLevel, !o.logLevelGiven);
    engine::Log::AddSink(console_);
    // Opened after the console sink is in place, so that a failure here can be seen there.
    file_ = std::make_shared<engine::FileLogSink>((dir / "game.log").string());
    if (file_->ok()) {
        engine::Log::AddSink(file_);
    } else {
        engine::Log::Warning(fmt::format("cannot write {}; logging to the console only",
                                         (dir / "game.log").string()));
        // A null file_ is how Report and the destructor know there is no log file.
        file_.reset();
    }

    // The save: a bad file is moved aside by the store itself, never a reason to stop.
    store_ = std::make_unique<engine::SqliteKeyValueStore>((dir / "save.db").string());
    // Prefs gets a plain pointer while store_ keeps ownership, so Finish has to detach it before
    // the store is freed.
    engine::Prefs::SetStore(store_.get());

    uint64_t seed = 0;
    if (o.seed) {
        seed = *o.seed;
    } else {
        std::random_device device;
        // The device gives 32 bits a call, so two calls fill the 64-bit seed. The seed is logged
        // below so that the run can be repeated.
        seed = (uint64_t{device()} << 32) | device();
    }
    engine::Random::InitState(seed);
    // A fixed-step run with a seed replays exactly: headless, or a --screenshot window.
    const bool replay = (headless || !o.screenshotFile.empty()) && o.seed.has_value();
    if (replay) {
        engine::Clock::UseManualTime(ReplayClockStart());
    } else {
        engine::Clock::UseSystemTime();
    }
    engine::Clock::SetOffset(o.clockOffset);

    GameConfig::SetSettings(plan_.settings);

    runtime_ = std::make_unique<engine::Runtime>();
    engine::LocalServiceOptions services;
    services.ads = plan_.ads;
    services.analyticsPath = (dir / "analytics.jsonl").string();
    services.remoteConfig.path = o.remoteConfigFile;
    engine::Services::Get().InstallLocal(services);

    engine::Log::Info(
        fmt::format("zoofight: {}, seed {}{}, local clock {}{}, data folder {}",
                    headless ? fmt::format("headless at {} fps", o.fps) : std::string("window"),
                    seed, o.seed ? "" : fmt::format(" (replay with --seed {})", seed),
                    engine::Clock::Now().ToString(), replay ? " (manual)" : "", o.dataDir));
    engine::Log::Info(
        fmt::format("zoofight: build settings {} (attribution {}, test mode {})", SettingsPath(o),
                    engine::AttributionEnvironmentName(plan_.settings.attributionEnvironment),
                    plan_.settings.testMode ? "on" : "off"));
    engine::Log::Info("zoofight: ads " + plan_.ads.ToString());
    for (const std::string& warning : plan_.warnings)
        engine::Log::Warning(warning);

    // Scenes are registered before one is loaded by name, and the store, clock, settings and
    // services above are set up before the boot scene comes in.
    scenes::RegisterScenes(*runtime_);
    runtime_->LoadSceneNow(scenes::kBootScene);
    if (!store_->persistent()) {
        // The store has logged the technical reason; the player hears it once, plainly.
        engine::Log::Warning(fmt::format(
            "zoofight: {} cannot be written: the game plays on from the saved progress, but "
            "nothing from this run will be kept",
            (dir / "save.db").string()));
        scenes::ShowUnsavedProgressNotice();
    }
    // Without a script runner_ stays null, which PerFrame, RunHeadless and Finish test for.
    if (plan_.hasScript) runner_ = std::make_unique<ScriptRunner>(*runtime_, plan_.script);
    return true;
}

// False ends the run. A stop request and the time limit come before the script, so on the frame
// where either applies no further script step is run.
bool GameSession::PerFrame() {
    if (gStopRequested) return false;
    const double quitAfter = plan_.options.quitAfter;
    if (quitAfter > 0 && ScriptRunner::Reached(runtime_->time().unscaledTime, quitAfter))
        return false;
    if (runner_) return runner_->BeforeFrame();
    return true;
}

void GameSession::RunHeadless(const std::function<bool()>& alsoPerFrame) {
    engine::HeadlessDriver driver(*runtime_, static_cast<float>(plan_.options.fps));
    // The loop keeps to real time only when no script, time limit or callback drives it; otherwise
    // frames run as fast as they can be computed.
    const bool realTime = !runner_ && plan_.options.quitAfter <= 0 && !alsoPerFrame;
    // The cast cuts off the fraction: with nanosecond ticks, 60 fps gives 16666666 ns a frame.
    const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / plan_.options.fps));
    auto next = std::chrono::steady_clock::now();
    // The callback is not asked once PerFrame has said stop.
    while (PerFrame() && (!alsoPerFrame || alsoPerFrame())) {
        driver.RunFrames(1);
        if (realTime) {
            // Steps from the previous deadline, not from now, so sleep errors don't add up. After
            // a slow frame the deadline may already have passed; the sleep then returns at once
            // and the loop catches up.
            next += frame;
            std::this_thread::sleep_until(next);
        }
    }
}

// Writes to stderr and the file directly, past the log level and the console sink, so a failure
// shows even with --log-level off.
void GameSession::Report(engine::LogLevel level, const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    if (file_) file_->Write(level, text);
}

int GameSession::Finish() {
    // A second call, or one without a runtime, does nothing and returns 0, so the caller must keep
    // the code from the first call.
    if (finished_ || !runtime_) return 0;
    finished_ = true;
    int code = 0;
    const engine::TimeState& time = runtime_->time();
    if (runner_ && runner_->state() == ScriptRunner::State::Failed) {
        Report(engine::LogLevel::Error, "zoofight: script step failed: " + runner_->failure());
        // A failed script step is the only case here that changes the exit code.
        code = 3;
    } else if (runner_ && runner_->state() == ScriptRunner::State::Running) {
        // The script was cut short, for example by --quit-after. That is logged but is no failure,
        // and current() may be null.
        const ScriptCommand* step = runner_->current();
        engine::Log::Info(fmt::format("zoofight: the run ended with the script at line {}: {}",
                                      step ? step->line : 0, step ? step->text : ""));
    }
    // Rounds to milliseconds before printing: 12.34567 becomes 12.346.
    engine::Log::Info(fmt::format("zoofight: stopped after {} frames ({:g} s of game loop)",
                                  time.frameCount, std::round(time.unscaledTime * 1000) / 1000));
    // The runner was handed the runtime, so it goes first.
    runner_.reset();
    runtime_.reset();  // every object's OnDisable/OnDestroy runs while the save is still open
    // Detached before the store is freed, so Prefs is never left pointing at a dead one.
    engine::Prefs::SetStore(nullptr);
    store_.reset();
    return code;
}

}  // namespace app
