// The monkey: `zoofight --monkey N [--seed S]` plays N minutes of game loop, headless, with
// random but plausible input on whatever scene is up (taps on and off the controls it shows,
// swipes, drags, pinches, the back key, focus changes, clock steps), from a set of prepared
// saves and under random ad faults, and checks the game's invariants after every frame.
//
// It runs episodes: each starts a fresh game session in a folder of its own from one prepared
// save (in turn), with a seed and ad options drawn from the monkey's seed, and plays until the
// episode's time is up. When the screen has not changed for a while it presses what a player
// would press to move on (the back key, a close or skip button, any control, a swipe). Every
// input is a line of the automation script language, so the first broken invariant leaves a
// folder with the start save and the script that replays it:
//
//   monkey: invariant broken: at most one panel covers the screen (BonusLevelPanel, ...)
//   monkey: seed 7, episode 3 (save "level-20 bonus offer"), frame 1234
//   monkey: replay: cp DIR/start.db D/save.db && zoofight --headless --seed ... --script ...
//
// and then exit code 1. Otherwise it prints its figures (frames, episodes, saves, scenes
// visited, invariants checked) and returns 0.
//
// Prepared saves and invariants are data: a new part of the game adds one line to each list
// in monkey.cpp.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/command_line.h"
#include "platform/runtime/runtime.h"
#include "platform/store/key_value_store.h"

namespace app {

// A save to start an episode from: key and value as the game stores them.
struct MonkeySave {
    std::string name;
    std::vector<std::pair<std::string, std::variant<int32_t, std::string>>> values;
};

// What an invariant looks at after a frame.
struct MonkeyView {
    engine::Runtime& runtime;
    const engine::KeyValueStore& save;  // read raw: the game's own readers mend bad values
    int32_t highestLevel;               // the highest LevelID this episode has reached
    double unchangedSeconds;            // game-loop seconds the screen has looked the same
    const MonkeySave& start;            // the save the episode started from
};

// One rule of the game; `broken` returns what is wrong, or "" while it holds.
struct MonkeyInvariant {
    std::string name;
    std::function<std::string(const MonkeyView&)> broken;
};

const std::vector<MonkeySave>& MonkeySaves();
const std::vector<MonkeyInvariant>& MonkeyInvariants();

struct MonkeyOptions {
    double minutes = 1;  // of game loop, over all episodes
    uint64_t seed = 1;
    double episodeSeconds = 180;   // at most; a short run shares its time among the saves
    std::string settingsFile;      // as --settings
    std::string remoteConfigFile;  // as --remote-config
    std::string workDir;           // episode folders go here; empty: a fresh temporary folder
    std::FILE* out = stdout;       // figures and the report of a broken invariant
    // Instead of MonkeySaves() and MonkeyInvariants() (tests); null: those.
    const std::vector<MonkeySave>* saves = nullptr;
    const std::vector<MonkeyInvariant>* invariants = nullptr;
};

struct MonkeyResult {
    int64_t frames = 0;
    int episodes = 0;
    std::set<std::string> saves;             // names of the saves started from
    std::set<int> scenes;                    // build indexes seen
    int64_t checks = 0;                      // invariant checks made (one per invariant per frame)
    size_t invariants = 0;                   // how many were checked
    std::map<std::string, int64_t> actions;  // script commands sent, by command word
    bool broken = false;
    std::string invariant, detail;  // the first broken one
    int64_t frame = 0;              // its frame, counted in its episode
    std::string replayDir;          // start.db and replay.script of that episode
    std::string replayCommand;
    uint64_t replaySeed = 0;  // that episode's --seed and --ads
    std::string replayAds;
    int exitCode = 0;  // 0 all held, 1 an invariant broke, 2 an episode could not start
};

MonkeyResult RunMonkey(const MonkeyOptions& options);

// --monkey N: runs it with the command line's options and prints the outcome; the exit code.
int RunMonkeyFromCommandLine(const Options& options);

}  // namespace app
