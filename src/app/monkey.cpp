/*
 * Plays the game headless with pseudo-random input and checks a list of invariants after each
 * frame, to find states the game should not reach. RunMonkey plays episodes until a budget of
 * frames is used up, each from a prepared save with its own seed and ad settings. The session's
 * loop calls Episode::Turn before a frame: it notes what the screen shows, checks the frame just
 * run and hands the next input to a ScriptRunner as script lines. Those lines are recorded, so
 * when an invariant breaks, the episode's folder holds a start save and a script that replay it.
 */
#include "app/monkey.h"

#include <fmt/format.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/game_session.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "content/zoo_content.h"
#include "core/player_pref_manager.h"
#include "panels/tutorial_manager.h"
#include "platform/runtime/screen.h"
#include "platform/runtime/time.h"
#include "platform/store/prefs.h"
#include "platform/store/sqlite_key_value_store.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "ui/canvas_manager.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using P = PlayerPrefManager;

// One value serves as the session's step and for turning seconds into frames, so a "wait 0.5" is
// 30 frames. ReplayCommand passes no --fps, so the command line's default has to be this same rate
// for a replay to match.
constexpr int kFps = 60;
// The screen has looked the same this long: the monkey starts pressing what a player would
// press to move on.
constexpr double kNudgeSeconds = 15;
// ... and this long, despite that: the player has no way on.
constexpr double kWayOnSeconds = 240;

// Stored as the game stores it: data version 6 keeps a save from being wiped as an old one.
constexpr int32_t kDataVersion = 6;

int32_t Raw(const MonkeyView& v, const std::string& key, int32_t fallback = 0) {
    return v.save.GetInt(key, fallback);
}

// Whether the key still holds what the episode's start save put there: a damaged value of a
// prepared save is the save's, not the game's, until the game writes the key.
bool AsStarted(const MonkeyView& v, const std::string& key, int32_t value) {
    // The comparison is by value and type: a start save with PLAYER_COIN_KEY at -100 is excused
    // while the store reads -100, and a later -50 counts against the game.
    for (const auto& [k, stored] : v.start.values) {
        if (k == key)
            return std::get_if<int32_t>(&stored) && *std::get_if<int32_t>(&stored) == value;
    }
    // A key the start save did not set was written by the game, so a bad value in it is never
    // excused.
    return false;
}

// The first of `keys` whose stored value is below `min`, as "KEY = value"; "" when none.
std::string BelowAny(const MonkeyView& v, const std::vector<std::string>& keys, int32_t min) {
    for (const std::string& key : keys) {
        // A key that is not stored has no value to judge; read with the fallback of 0 it would
        // look broken for any min above 0.
        if (!v.save.HasKey(key)) continue;
        const int32_t value = Raw(v, key);
        if (value < min && !AsStarted(v, key, value)) return fmt::format("{} = {}", key, value);
    }
    return "";
}

// Whether the object's rectangle covers the screen and it shows something there that takes
// the pointer: a shade or an opaque panel, not a clear hit area like the start panel's.
bool CoversTheScreen(const engine::GameObject& go) {
    // An object with a plain Transform has no rectangle on the screen, so the cast gives null and
    // it covers nothing.
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&go.transform());
    if (!rect) return false;
    const auto* image = go.GetComponent<engine::Image>();
    if (!image || !image->enabled() || !image->raycastTarget() || image->color().a < 0.05f)
        return false;
    const engine::Rect r = rect->screenRect();
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // One pixel of slack on each side absorbs rounding in the layout: on a screen 1080 wide, a
    // rectangle from 0.5 to 1079.5 still covers it.
    return r.x <= 1 && r.y <= 1 && r.x + r.width >= w - 1 && r.y + r.height >= h - 1;
}

bool Shown(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeInHierarchy();
}

// A tutorial's shade guides the player through the screen under it with stand-ins of its
// buttons: an overlay of that screen, not a panel of its own.
bool IsTutorialShade(const engine::GameObject& go) {
    // Compares identity, not names, so another object with the same name as a shade is still taken
    // for a panel.
    const auto is = [&go](const engine::Ref<engine::GameObject>& r) { return r.get() == &go; };
    const TutorialManager* t = TutorialManager::Instance();
    const CanvasManager* c = CanvasManager::Instance();
    return (t && (is(t->_tutorialControl) || is(t->_tutorialHybrid) || is(t->_tutorialZooShop))) ||
           (c && is(c->_tutorialNewCotrolPanel));
}

// Panels that wait for their own answer before anything else may happen: nothing may shade
// them, or their buttons are out of reach.
const std::vector<std::string> kAnswerFirstPanels = {"BonusLevelPanel"};

struct Covering {
    std::vector<std::string> panels, shades;
};

// The screen-covering panels and tutorial shades, outermost only: one inside another counts
// as part of it.
void FindCovering(const engine::Transform& t, Covering& found) {
    const engine::GameObject& go = t.gameObject();
    // An inactive object hides its whole subtree, so the branch can be dropped here without
    // looking at its children.
    if (!go.activeInHierarchy()) return;
    if (CoversTheScreen(go)) {
        (IsTutorialShade(go) ? found.shades : found.panels).push_back(go.name());
        // Ending the branch here also means that a shade nested inside a covering panel is not
        // listed, and two covering children of one covering panel count once.
        return;
    }
    for (const engine::Transform* child : t.children())
        FindCovering(*child, found);
}

// Walks the whole scene on each call and keeps nothing between calls, so the answer is that of the
// frame just run.
Covering CoveringNow(const engine::Runtime& rt) {
    Covering found;
    for (const engine::Transform* root : rt.roots())
        FindCovering(*root, found);
    return found;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

// splitmix64: the monkey's own choices, apart from the game's random sequence.
class Choices {
  public:
    // Any seed will do, 0 too, since Next adds its constant before it mixes.
    explicit Choices(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        // The state only moves by a fixed step and the mixing works on a copy, so the sequence
        // depends on nothing but the seed. Unsigned overflow wraps, which the generator relies on.
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // The top 53 bits fill a double's precision exactly; scaled by 2^-53 they give 0 up to 1 -
    // 2^-53, so a result of 1 cannot come out.
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    double Range(double a, double b) { return a + (b - a) * Unit(); }
    size_t Index(size_t n) { return n == 0 ? 0 : static_cast<size_t>(Next() % n); }
    template <class T>
    const T& Pick(const std::vector<T>& list) {
        // The list must not be empty: Index(0) returns 0, which is no element of an empty list.
        // The result refers into the list, so the list has to outlive it.
        return list[Index(list.size())];
    }

  private:
    uint64_t state_;
};

// Controls a player presses to leave a screen, most likely first.
const std::vector<std::string> kMoveOnControls = {
    "BtnNoThank",          "BtnClose",
    "BtnBoosterClose",     "BtnWinPanel_NoThankGetAnimal",
    "BtnWinPanel_Collect", "BtnLosePanel_Replay",
    "BtnZooShop_Close",    "BtnHybirdClaim",
    "BtnZooPanelClaim",    "TutorialNewControlpanel",
    "StartPanel",
};

// Ad networks of every temper: always there, flaky, failing to show, absent.
const std::vector<std::string> kAdTempers = {
    "fill=1,latency=0.1,duration=1,fail_display=0",
    "fill=1,latency=0.5,duration=3,fail_display=1",
    "fill=0.5,latency=1,duration=2,fail_display=0.5",
    "fill=0,latency=0.5,duration=3,fail_display=0",
    "fill=1,latency=2,duration=0.5,fail_display=0.2",
};

// Fixed notation keeps exponents out of script lines: 3.2e9 becomes "3200000000.000". The first
// run plays the rounded text too, so the replay loses nothing to rounding.
std::string Num(double v) {
    return fmt::format("{:.3f}", v);
}

// One episode: a game session from one save, fed a script line at a time.
class Episode {
  public:
    // The save and the invariants are kept by reference and must outlive the episode. The length
    // is cut to whole frames, 20 s being 1200. The xor gives the monkey's choices another starting
    // state than the seed handed to the game.
    Episode(const MonkeySave& save, const std::vector<MonkeyInvariant>& invariants, uint64_t seed,
            std::string ads, std::string dir, double seconds)
        : save_(save),
          invariants_(invariants),
          seed_(seed),
          ads_(std::move(ads)),
          dir_(std::move(dir)),
          frames_(static_cast<int64_t>(seconds * kFps)),
          choices_(seed ^ 0x5deece66dull) {}

    // False with the reason when the session cannot start.
    bool Run(const MonkeyOptions& options, MonkeyResult& result, std::string* error) {
        std::error_code ec;
        fs::create_directories(dir_, ec);
        // The save has to be in place before the session starts, because the session opens save.db
        // in its data folder.
        WriteSave();
        // The game changes save.db as it runs, so the start state is copied now; ReplayCommand
        // starts from start.db.
        fs::copy_file(dir_ + "/save.db", dir_ + "/start.db", fs::copy_options::overwrite_existing,
                      ec);
        Options o;
        o.headless = true;
        o.fps = kFps;
        // A seed also gives the session its manual clock, which moves with the game loop. Without
        // it the recorded lines would meet other times of day in a replay.
        o.seed = seed_;
        o.dataDir = dir_;
        o.settingsFile = options.settingsFile;
        o.remoteConfigFile = options.remoteConfigFile;
        o.ads = ads_;
        o.logLevel = engine::LogLevel::Off;  // game.log in the episode's folder keeps it all
        auto plan = PlanLaunch(o, error);
        if (!plan) return false;
        GameSession session(std::move(*plan));
        if (!session.Start(FrontEnd::Headless, error)) return false;
        // The pointer is good only while the session lives. Turn and the methods it calls use it,
        // and it is cleared again before the session goes out of scope.
        runtime_ = &session.runtime();
        // The plan has no script of its own, so the input comes from Turn alone, and Turn's false
        // ends the loop.
        session.RunHeadless([&] { return Turn(result); });
        session.Finish();
        runtime_ = nullptr;
        return true;
    }

    // Run returns true for a broken episode as well, since false means it could not start. The
    // stored name is the mark, so an invariant needs a name that is not empty.
    bool broken() const { return !invariant_.empty(); }
    const std::string& invariant() const { return invariant_; }
    const std::string& detail() const { return detail_; }
    int64_t frame() const { return frame_; }
    // The script that replays the episode up to the frame it stopped at: a wait under way is
    // cut where it stood (a gesture under way is left whole).
    std::vector<std::string> ReplayLines() const {
        // Works on a copy, so asking for the lines leaves the record as it is.
        std::vector<std::string> lines = lines_;
        if (!lines.empty() && lines.back().starts_with("wait ")) {
            // A "wait 2.000" begun at frame 100 with the break found at frame 130 is written as
            // "wait 0.500", so the replay does not run past the broken state.
            lines.back() =
                fmt::format("wait {}", Num(static_cast<double>(frame_ - lineStartFrame_) / kFps));
        }
        return lines;
    }

  private:
    void WriteSave() {
        // The store is local so that it is gone when this returns, before Run copies the file and
        // the session opens it.
        engine::SqliteKeyValueStore store(dir_ + "/save.db");
        for (const auto& [key, value] : save_.values) {
            if (const int32_t* i = std::get_if<int32_t>(&value)) {
                store.SetInt(key, *i);
            } else {
                store.SetString(key, std::get<std::string>(value));
            }
        }
    }

    // Before each frame: checks the frame just run, then feeds the next one's input.
    bool Turn(MonkeyResult& result) {
        engine::Runtime& rt = *runtime_;
        result.scenes.insert(rt.activeScene().buildIndex);
        // Read once per turn, so the signature and the choice of what to click rest on the same
        // list.
        const std::vector<std::string> controls = engine::EventSystem::InteractableControlNames();
        // Has to come before Check, whose view carries the unchanged time and the highest level
        // updated here.
        Observe(rt, controls);
        // At frame 0 nothing has run yet, so there is nothing to check. The check stands before
        // the length test so that the last frame is checked as well: with 1200 frames, turn 1201
        // checks frame 1200 and then stops.
        if (frame_ > 0 && !Check(result)) return false;
        if (frame_ >= frames_) return false;
        Feed(controls, result);
        ++frame_;
        ++result.frames;
        return true;
    }

    // Whether the screen changed: the scene, the controls it offers, the level.
    void Observe(engine::Runtime& rt, const std::vector<std::string>& controls) {
        // The signature reads like "1|3|BtnClose,BtnPlay,". Movement and coins are not part of it,
        // so a screen counts as unchanged while the same controls are on offer in the same order,
        // whatever goes on behind them.
        std::string signature = fmt::format("{}|{}|", rt.activeScene().buildIndex,
                                            engine::Prefs::store().GetInt(P::LEVEL_ID_KEY, 0));
        for (const std::string& c : controls)
            signature += c + ",";
        if (signature == signature_) {
            // One frame's worth of game time, so 900 unchanged frames make the 15 s after which
            // NextLine starts to nudge.
            unchanged_ += 1.0 / kFps;
        } else {
            signature_ = std::move(signature);
            unchanged_ = 0;
            // A new screen starts the round of MoveOn from its first try.
            moveOnStep_ = 0;
        }
        // Starts at 0 and never falls during an episode, so a save with a negative level leaves it
        // at 0.
        highestLevel_ = std::max(highestLevel_, engine::Prefs::store().GetInt(P::LEVEL_ID_KEY, 0));
    }

    bool Check(MonkeyResult& result) {
        const MonkeyView view{*runtime_, engine::Prefs::store(), highestLevel_, unchanged_, save_};
        for (const MonkeyInvariant& inv : invariants_) {
            ++result.checks;
            // An empty text means the invariant holds. The first one that does not ends the check,
            // so those after it in the list are neither counted nor reported for this frame.
            std::string what = inv.broken(view);
            if (!what.empty()) {
                invariant_ = inv.name;
                detail_ = std::move(what);
                return false;
            }
        }
        return true;
    }

    // Runs script lines until one needs this frame, so every frame gets its input from a line
    // and the lines alone replay the episode.
    void Feed(const std::vector<std::string>& controls, MonkeyResult& result) {
        // Here i counts the passes made for this one frame. After eight, the line is a fixed wait
        // of three frames; without that, lines that take no frame could follow each other without
        // end.
        for (int i = 0;; ++i) {
            if (!runner_ || runner_->state() != ScriptRunner::State::Running) {
                // A run of lines that take no frame ends with a short wait, which does.
                Start(i < 8 ? NextLine(controls) : "wait 0.05", result);
            }
            // True means the line uses this frame. Otherwise the runner is done or failed, and the
            // next pass starts another line for the same frame.
            if (runner_->BeforeFrame()) return;
            // A line the runner refused (a click on a covered or shared name) pressed nothing;
            // the replay keeps it as a comment, so it replays what the monkey really did.
            if (runner_->state() == ScriptRunner::State::Failed && !lines_.empty())
                lines_.back() = "# refused: " + lines_.back();
        }
    }

    void Start(const std::string& line, MonkeyResult& result) {
        ScriptParseResult parsed = ParseScript(line);
        // A line the parser rejects becomes a wait of six frames, so a runner is given at least
        // one command.
        if (!parsed.ok() || parsed.commands.empty()) parsed = ParseScript("wait 0.1");
        // Records the parsed command's text, not the line asked for, so the script shows the
        // fallback when that is what ran. It must be read before the commands are moved into the
        // runner below.
        lines_.push_back(parsed.commands.front().text);
        lineStartFrame_ = frame_;
        // Counts by first word: "swipe up 0.3 0.1" goes under "swipe". Without a space, find gives
        // npos and the whole line is the word, as for "back".
        ++result.actions[line.substr(0, line.find(' '))];
        runner_ = std::make_unique<ScriptRunner>(*runtime_, std::move(parsed.commands));
    }

    static bool Scriptable(const std::string& name) {
        // A script line is split at spaces and # begins a comment, so such a name could not be
        // clicked by a script. The parameter is an unsigned char because isspace is undefined for
        // negative values, which bytes outside ASCII may have.
        return !name.empty() && std::none_of(name.begin(), name.end(), [](unsigned char c) {
            return std::isspace(c) || c == '#';
        });
    }

    std::string ClickOne(const std::vector<std::string>& controls) {
        std::vector<std::string> usable;
        for (const std::string& c : controls)
            if (Scriptable(c)) usable.push_back(c);
        // With nothing to click the answer is "", and the callers take that as a cue to do
        // something else.
        if (usable.empty()) return "";
        return "click " + choices_.Pick(usable);
    }

    std::string NextLine(const std::vector<std::string>& controls) {
        if (runtime_->holding()) return "wait 0.25";  // a full-screen ad: nothing is in reach
        // Losing the focus is paired with getting it back on the next line chosen, so the game
        // does not stay in the background for the rest of the episode.
        if (focusOffPending_) {
            focusOffPending_ = false;
            return "focus on";
        }
        // After 15 s without change, about six lines in ten try to move on and the others stay
        // random, so odd input still reaches a stuck screen.
        if (unchanged_ > kNudgeSeconds && choices_.Unit() < 0.6) {
            if (std::string line = MoveOn(controls); !line.empty()) return line;
        }
        // One draw picks the action, and the limits below are running totals: 34% click, 14% tap,
        // 18% swipe, 5% drag, 3% pinch, 3% back, 2% focus, 2% clock and 19% wait. A click that
        // finds no control falls through to the tap, since its r is below 0.48 too.
        const double r = choices_.Unit();
        if (r < 0.34) {
            if (std::string line = ClickOne(controls); !line.empty()) return line;
        }
        if (r < 0.48) return fmt::format("tap {} {}", Num(choices_.Unit()), Num(choices_.Unit()));
        if (r < 0.66) {
            static const std::vector<std::string> dirs = {"up", "down", "left", "right"};
            return fmt::format("swipe {} {} {}", choices_.Pick(dirs),
                               Num(choices_.Range(0.05, 0.5)), Num(choices_.Range(0.03, 0.4)));
        }
        if (r < 0.71) {
            return fmt::format("drag {} {} {} {} {}", Num(choices_.Unit()), Num(choices_.Unit()),
                               Num(choices_.Unit()), Num(choices_.Unit()),
                               Num(choices_.Range(0.05, 1)));
        }
        if (r < 0.74) {
            return fmt::format("pinch {} {} {}", Num(choices_.Range(0.05, 0.9)),
                               Num(choices_.Range(0.05, 0.9)), Num(choices_.Range(0.1, 0.8)));
        }
        if (r < 0.77) return "back";
        if (r < 0.79) {
            focusOffPending_ = true;
            return "focus off";
        }
        if (r < 0.81) {
            // Steps back and forth, from half a minute to one too large for a signed 32-bit
            // integer, to try the game's time arithmetic with a clock that jumps.
            static const std::vector<double> steps = {-100000, -3600, -60, 30, 3600, 100000, 3.2e9};
            const double s = choices_.Pick(steps);
            // The sign is written for both directions and the number without it, as in "clock
            // -3600.000" and "clock +30.000".
            return fmt::format("clock {}{}", s < 0 ? "-" : "+", Num(std::abs(s)));
        }
        return fmt::format("wait {}", Num(choices_.Range(0.02, 2.0)));
    }

    // What a player does on a screen that does not move: the back key, a button that leaves,
    // any button, the swipes a hint asks for, a tap in the middle.
    std::string MoveOn(const std::vector<std::string>& controls) {
        // The counter moves on even when a step finds nothing to press, so the next try is a
        // different one. After the sixth the round starts again.
        switch (moveOnStep_++ % 6) {
            case 0:
                return "back";
            case 1:
                // The order of this list decides, not the order on the screen: when BtnClose and
                // StartPanel are both on offer, BtnClose is pressed.
                for (const std::string& name : kMoveOnControls) {
                    if (std::find(controls.begin(), controls.end(), name) != controls.end())
                        return "click " + name;
                }
                return ClickOne(controls);
            case 2:
                return ClickOne(controls);
            case 3:
                return "swipe up 0.3 0.1";
            case 4:
                return "swipe down 0.3 0.1";
            default:
                return "tap 0.5 0.5";
        }
    }

    const MonkeySave& save_;
    const std::vector<MonkeyInvariant>& invariants_;
    uint64_t seed_;
    std::string ads_;
    std::string dir_;
    int64_t frames_;
    Choices choices_;
    engine::Runtime* runtime_ = nullptr;
    std::unique_ptr<ScriptRunner> runner_;
    std::vector<std::string> lines_;
    // Frames fed so far. When Turn begins, that many frames have run, so it is also the number of
    // the frame being checked.
    int64_t frame_ = 0;
    int64_t lineStartFrame_ = 0;
    std::string signature_;
    double unchanged_ = 0;
    int moveOnStep_ = 0;
    int32_t highestLevel_ = 0;
    bool focusOffPending_ = false;
    std::string invariant_, detail_;
};

std::string FreshWorkDir() {
    // mkdtemp writes the unique ending over the X's in place, so it needs a string of its own that
    // may be changed. If it fails, a fixed name in the same place is used.
    std::string pattern = (fs::temp_directory_path() / "zoofight-monkey-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return (fs::temp_directory_path() / "zoofight-monkey").string();
    return pattern;
}

// This program, so the replay line can be pasted as it stands.
std::string GameBinary() {
    std::error_code ec;
    // The link exists on Linux. Where it cannot be read, the plain name is returned, and the shell
    // has to find the program on its path.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("zoofight") : self.string();
}

std::string ReplayCommand(const MonkeyOptions& options, const std::string& dir, uint64_t seed,
                          const std::string& ads) {
    std::string extra;
    // The files the run was given change how the game behaves, so the replay must name them too.
    if (!options.settingsFile.empty()) extra += " --settings " + options.settingsFile;
    if (!options.remoteConfigFile.empty()) extra += " --remote-config " + options.remoteConfigFile;
    // The replay folder is made anew from start.db each time, so pasting the command twice starts
    // from the same save twice.
    return fmt::format(
        "rm -rf {0}/replay && mkdir {0}/replay && cp {0}/start.db {0}/replay/save.db && "
        "{4} --headless --seed {1} --ads {2}{3} --data-dir {0}/replay --script "
        "{0}/replay.script",
        dir, seed, ads, extra, GameBinary());
}

// Episodes of the asked length, shorter in a short run so that it still starts from every
// save (20 s at least: boot takes a few).
double EpisodeSeconds(const MonkeyOptions& options, size_t saves) {
    // With 11 saves, 5 minutes give each about 27 s. With 2 minutes the share is 11 s and the
    // floor of 20 s applies, which leaves room for six episodes. The max with 1 keeps an empty
    // list from dividing by zero.
    const double share = options.minutes * 60 / static_cast<double>(std::max<size_t>(saves, 1));
    return std::min(options.episodeSeconds, std::max(20.0, share));
}

}  // namespace

const std::vector<MonkeySave>& MonkeySaves() {
    using S = MonkeySave;
    // Built once, and episodes hold references into it. Clock texts count from the seeded clock's
    // start at noon: 11:55:00 is five minutes earlier, 04:00:00 eight hours. The limit values sit
    // at or just under 2147483647, the level 4 below it and the coins 47, so a few more wins or
    // coins reach the edge.
    static const std::vector<MonkeySave> saves = {
        S{"fresh", {}},
        S{"mid control tutorial", {{"CHECK_DATA_VER_KEY", kDataVersion}, {"LEVEL_ID_KEY", 1}}},
        S{"hybrid tutorial due",
          {{"CHECK_DATA_VER_KEY", kDataVersion},
           {"LEVEL_ID_KEY", 3},
           {"COMPLETED_TUTORIAL_CONTROL_KEY", 1},
           {"ID_CHAR_UNLOCK_KEY_01KEY", 1},
           {"ID_CHAR_UNLOCK_KEY_02KEY", 1},
           {"ID_CHAR_UNLOCK_KEY_03KEY", 1},
           {"PLAYER_COIN_KEY", 400}}},
        S{"world 2 with the shop open",
          {{"CHECK_DATA_VER_KEY", kDataVersion},
           {"LEVEL_ID_KEY", 8},
           {"COMPLETED_TUTORIAL_CONTROL_KEY", 1},
           {"COMPLETED_TUTORIAL_HYBRID_KEY", 1},
           {"COMPLETED_TUTORIAL_ZOO_KEY", 1},
           {"COMPLETED_CLEAR_LEVEL_3", 1},
           {"ID_CHAR_UNLOCK_KEY_01KEY", 1},
           {"ID_CHAR_UNLOCK_KEY_04KEY", 1},
           {"PLAYER_COIN_KEY", 6000}}},
        S{"world 4 with the zoo",
          {{"CHECK_DATA_VER_KEY", kDataVersion},
           {"LEVEL_ID_KEY", 19},
           {"COMPLETED_TUTORIAL_CONTROL_KEY", 1},
           {"COMPLETED_TUTORIAL_HYBRID_KEY", 1},
           {"COMPLETED_TUTORIAL_ZOO_KEY", 1},
           {"COMPLETED_CLEAR_LEVEL_3", 1},
           {"TUT_LAND_COMPLETED_KEY", 1},
           {"CHECK_RATE_SUCCESS_KEY", 1},
           {"COIN_IDLE_KEY", 300},
           {"PLAYER_COIN_KEY", 25000}}},
        S{"level-20 bonus offer with the collection tutorial due",
          {{"CHECK_DATA_VER_KEY", kDataVersion},
           {"LEVEL_ID_KEY", 20},
           {"COMPLETED_TUTORIAL_CONTROL_KEY", 1},
           {"COMPLETED_TUTORIAL_HYBRID_KEY", 1},
           {"COMPLETED_TUTORIAL_ZOO_KEY", 0},
           {"PLAYER_COIN_KEY", 5000}}},
        S{"counters at the 32-bit limits",
          {{"CHECK_DATA_VER_KEY", kDataVersion},
           {"LEVEL_ID_KEY", 2147483643},
           {"COMPLETED_TUTORIAL_CONTROL_KEY", 1},
           {"COMPLETED_TUTORIAL_HYBRID_KEY", 1},
           {"COMPLETED_TUTORIAL_ZOO_KEY", 1},
           {"PLAYER_COIN_KEY", 2147483600},
           {"UNLOCK_RANDOM_COUNT_KEY", 2147483647},
           {"ANIMALS_UNLOCK_COUNT_KEY", 2147483647},
           {"ID_CHAR_LEVEL_KEY00KEY", 2147483647},
           {"MISSITION_PROCESS_KEY_00KEY", 2147483647},
           {"MISSITION_PROCESS_KEY_01KEY", 2147483647},
           {"MISSITION_PROCESS_KEY_03KEY", 2147483647},
           {"NUM_OF_PLAY_LEVEL_KEY_2147483643KEY", 2147483647}}},
        S{"times in the future and impossible values",
          {{"CHECK_DATA_VER_KEY", kDataVersion},
           {"LEVEL_ID_KEY", -5},
           {"PLAYER_COIN_KEY", -100},
           {"ID_CHAR_LEVEL_KEY00KEY", 0},
           {"COMPLETED_TUTORIAL_CONTROL_KEY", 1},
           {"COMPLETED_TUTORIAL_HYBRID_KEY", 1},
           {"COMPLETED_TUTORIAL_ZOO_KEY", 1},
           {"TIME_UNLOCK_BTN_ADD_COIN_KEY", std::string("01/01/2035 12:00:00")},
           {"TIME_GAME_OFFLINE_KEY", std::string("01/01/2035 12:00:00")}}},
        S{"first run with the runner tutorial due",
          {{"CHECK_DATA_VER_KEY", kDataVersion},
           {"LEVEL_ID_KEY", 2},
           {"COMPLETED_TUTORIAL_CONTROL_KEY", 1},
           {"PLAYER_COIN_KEY", 150}}},
        S{"zoo hint due with the first-land tutorial ahead",
          {{"CHECK_DATA_VER_KEY", kDataVersion},
           {"LEVEL_ID_KEY", 3},
           {"COMPLETED_TUTORIAL_CONTROL_KEY", 1},
           {"COMPLETED_TUTORIAL_HYBRID_KEY", 1},
           {"PLAYER_COIN_KEY", 330}}},
        S{"world 3 with a plot levelling up and a full chest",
          {{"CHECK_DATA_VER_KEY", kDataVersion},
           {"LEVEL_ID_KEY", 14},
           {"COMPLETED_TUTORIAL_CONTROL_KEY", 1},
           {"COMPLETED_TUTORIAL_HYBRID_KEY", 1},
           {"COMPLETED_TUTORIAL_ZOO_KEY", 1},
           {"COMPLETED_CLEAR_LEVEL_3", 1},
           {"TUT_LAND_COMPLETED_KEY", 1},
           {P::KeyWithId(P::LAND_LEVEL_KEY_, 0), 2},
           {P::KeyWithId(P::LAND_LEVEL_KEY_, 1), 1},
           {P::KeyWithId(P::LAND_IS_LEVELUPING_KEY_, 1), 1},
           {P::KeyWithId(P::LAND_LEVEL_UP_TIME_COUNTDOWN_KEY_, 1), 600},
           {P::KeyWithId(P::LAND_LEVEL_UP_TIME_KEY_, 1), std::string("01/01/2025 11:55:00")},
           {"TIME_GAME_OFFLINE_KEY", std::string("01/01/2025 04:00:00")},
           {"PLAYER_COIN_KEY", 4000}}},
    };
    return saves;
}

const std::vector<MonkeyInvariant>& MonkeyInvariants() {
    // Each entry returns "" while it holds, or else what is wrong. They run after every frame and
    // keep no state of their own, so one list serves all episodes; whatever needs a history comes
    // in through the view.
    static const std::vector<MonkeyInvariant> invariants = {
        {"coins and the idle chest are never negative",
         [](const MonkeyView& v) {
             return BelowAny(v, {P::PLAYER_COIN_KEY, P::COIN_IDLE_KEY, P::COIN_IDLE_OLINE_KEY}, 0);
         }},
        {"counters are never negative",
         [](const MonkeyView& v) {
             std::vector<std::string> keys = {P::UNLOCK_RANDOM_COUNT_KEY,
                                              P::ANIMALS_UNLOCK_COUNT_KEY, P::CHEST_FILL_COUNT_KEY};
             for (int32_t id = 0; id < 4; ++id)
                 keys.push_back(P::KeyWithId(P::MISSITION_PROCESS_KEY_, id));
             for (int32_t id = 0; id < content::ZooContent::kLandCount; ++id) {
                 keys.push_back(P::KeyWithId(P::LAND_LEVEL_KEY_, id));
                 keys.push_back(P::KeyWithId(P::LAND_LEVEL_UP_TIME_COUNTDOWN_KEY_, id));
             }
             // The play count is looked at for the current level alone, since the key is made from
             // the stored level.
             keys.push_back(P::KeyWithId(P::NUM_OF_PLAY_LEVEL_KEY_, Raw(v, P::LEVEL_ID_KEY)));
             return BelowAny(v, keys, 0);
         }},
        {"LevelID is never below the first level of a world it has reached",
         [](const MonkeyView& v) -> std::string {
             const int32_t level = Raw(v, P::LEVEL_ID_KEY);
             // Whole division finds the first level of a world of six: with level 8 reached the
             // floor is 6, so falling back to 6 is allowed and 5 is reported.
             const int32_t floor = v.highestLevel / 6 * 6;
             if (!v.save.HasKey(P::LEVEL_ID_KEY) || level >= floor ||
                 AsStarted(v, P::LEVEL_ID_KEY, level))
                 return "";
             return fmt::format("LEVEL_ID_KEY = {} after level {} was reached", level,
                                v.highestLevel);
         }},
        {"at most one panel covers the screen",
         [](const MonkeyView& v) -> std::string {
             const Covering c = CoveringNow(v.runtime);
             // Shades are left out of the count, because a tutorial shade belongs to the screen
             // under it.
             if (c.panels.size() <= 1) return "";
             return "covering the screen together: " + Joined(c.panels);
         }},
        {"no tutorial shades a panel that waits for its answer",
         [](const MonkeyView& v) -> std::string {
             const Covering c = CoveringNow(v.runtime);
             if (c.shades.empty()) return "";
             for (const std::string& p : c.panels) {
                 if (std::find(kAnswerFirstPanels.begin(), kAnswerFirstPanels.end(), p) !=
                     kAnswerFirstPanels.end())
                     return fmt::format("{} over {}", Joined(c.shades), p);
             }
             return "";
         }},
        {"time stands still only under a tutorial hint",
         [](const MonkeyView&) -> std::string {
             // Slowed time passes; a scale of exactly 0 is what needs a hint on the screen.
             if (engine::Time::timeScale() != 0) return "";
             const TutorialManager* t = TutorialManager::Instance();
             const CanvasManager* c = CanvasManager::Instance();
             // Of the four shades IsTutorialShade knows, just these two excuse stopped time; the
             // hybrid and zoo shop ones do not.
             if ((t && Shown(t->_tutorialControl)) || (c && Shown(c->_tutorialNewCotrolPanel)))
                 return "";
             return "time scale 0 with no tutorial hint shown";
         }},
        {"every screen has a way on",
         [](const MonkeyView& v) -> std::string {
             // Nudging starts after 15 s, so a screen gets 225 s of it before it is called stuck.
             // Episodes of 240 s or less cannot break this one.
             if (v.unchangedSeconds <= kWayOnSeconds) return "";
             return fmt::format(
                 "scene {} showed the same controls for {:.0f} s while the monkey pressed "
                 "what a player would press to move on",
                 v.runtime.activeScene().buildIndex, v.unchangedSeconds);
         }},
    };
    return invariants;
}

MonkeyResult RunMonkey(const MonkeyOptions& options) {
    MonkeyResult result;
    const std::string work = options.workDir.empty() ? FreshWorkDir() : options.workDir;
    const auto& saves = options.saves ? *options.saves : MonkeySaves();
    // The budget is in frames of game loop, not real time: one minute is 3600 frames, however fast
    // the machine runs them.
    const int64_t budget = static_cast<int64_t>(options.minutes * 60 * kFps);
    const auto& invariants = options.invariants ? *options.invariants : MonkeyInvariants();
    Choices choices(options.seed);
    for (int n = 0; result.frames < budget; ++n) {
        // Goes round the saves in order, so the list must hold at least one.
        const MonkeySave& save = saves[static_cast<size_t>(n) % saves.size()];
        // Each episode takes exactly two draws, this and the ads, so episode n gets the same pair
        // for the same monkey seed. The shift clears the top bit, which lets the seed fit a signed
        // 64-bit integer too.
        const uint64_t seed = choices.Next() >> 1;
        const std::string ads = choices.Pick(kAdTempers);
        const std::string dir = fmt::format("{}/episode-{}", work, n + 1);
        // The last episode is cut to what is left of the budget: 500 remaining frames make it 8.3
        // s long.
        const double seconds = std::min(EpisodeSeconds(options, saves.size()),
                                        static_cast<double>(budget - result.frames) / kFps);
        Episode episode(save, invariants, seed, ads, dir, seconds);
        std::string error;
        // A session that cannot start ends the whole run with code 2, since the settings files it
        // may have stumbled over are the same for the next episode.
        if (!episode.Run(options, result, &error)) {
            result.exitCode = 2;
            result.detail = error;
            return result;
        }
        ++result.episodes;
        result.invariants = invariants.size();
        result.saves.insert(save.name);
        // The first break ends the run and its folder stays, because the replay command reads
        // start.db and replay.script from it.
        if (episode.broken()) {
            result.broken = true;
            result.exitCode = 1;
            result.invariant = episode.invariant();
            result.detail = fmt::format("{} (seed {}, episode {}, save \"{}\", ads {})",
                                        episode.detail(), options.seed, n + 1, save.name, ads);
            result.frame = episode.frame();
            result.replayDir = dir;
            std::ofstream script(dir + "/replay.script");
            script << fmt::format(
                "# monkey seed {}, episode {}, save \"{}\": \"{}\" broke at frame {}\n",
                options.seed, n + 1, save.name, episode.invariant(), episode.frame());
            for (const std::string& line : episode.ReplayLines())
                script << line << "\n";
            // Ends the replay by printing the game's state, so what broke can be read from stdout.
            script << "dump\n";
            result.replayCommand = ReplayCommand(options, dir, seed, ads);
            result.replaySeed = seed;
            result.replayAds = ads;
            return result;
        }
        std::error_code ec;
        fs::remove_all(dir, ec);  // a passing episode leaves nothing behind
    }
    if (options.workDir.empty()) {
        std::error_code ec;
        // Plain remove deletes a folder only when it is empty, so anything still in it survives. A
        // folder named by the caller is left alone.
        fs::remove(work, ec);
    }
    return result;
}

int RunMonkeyFromCommandLine(const Options& o) {
    MonkeyOptions options;
    options.minutes = o.monkey;
    // Without --seed the seed is 1, not a random one, so two plain runs make the same choices.
    options.seed = o.seed.value_or(1);
    options.settingsFile = o.settingsFile;
    options.remoteConfigFile = o.remoteConfigFile;
    const MonkeyResult r = RunMonkey(options);
    std::FILE* out = options.out;
    // No episode could start, so there is no summary to print; the reason goes to stderr, as for a
    // bad command line.
    if (r.exitCode == 2) {
        std::fprintf(stderr, "%s\n", r.detail.c_str());
        return 2;
    }
    std::string scenes;
    for (int s : r.scenes)
        scenes += (scenes.empty() ? "" : " ") + std::to_string(s);
    std::string actions;
    for (const auto& [word, count] : r.actions)
        actions += fmt::format("{}{} {}", actions.empty() ? "" : ", ", count, word);
    std::fprintf(out,
                 "monkey: seed %llu, %lld frames (%.1f min of game loop), %d episodes from %zu "
                 "saves, scenes visited: %s, %lld invariant checks of %zu invariants\n"
                 "monkey: input: %s\n",
                 static_cast<unsigned long long>(options.seed), static_cast<long long>(r.frames),
                 static_cast<double>(r.frames) / kFps / 60, r.episodes, r.saves.size(),
                 scenes.c_str(), static_cast<long long>(r.checks), r.invariants, actions.c_str());
    if (!r.broken) {
        std::fprintf(out, "monkey: every invariant held\n");
        return 0;
    }
    std::fprintf(out,
                 "monkey: invariant broken: %s: %s\nmonkey: at frame %lld of the episode; start "
                 "save and script in %s\nmonkey: replay: %s\n",
                 r.invariant.c_str(), r.detail.c_str(), static_cast<long long>(r.frame),
                 r.replayDir.c_str(), r.replayCommand.c_str());
    return 1;
}

}  // namespace app
