// AutoplayReport: the `--report FILE` of an autoplay run, for balance tuning. One JSON object a
// line, flushed line by line (a run cut short leaves whole lines): a "level" line for every
// level the bot finished, in play order, and a last "summary" line. The format is stable; new
// keys may be added, none is renamed or removed (README.md, "The autoplay report").
//
// It is fed from outside the bot, once per bot turn (Observe), and reads what the game itself
// holds, so new kinds of levels and places show up without a change here:
// - the level's kind: "run" when the level's fighter is steered (`IsNewControll`), else "duel";
// - coins: the save's balance, compared turn by turn; each change is earned or spent where the
//   player was when the frame ended: the zoo scene (build index 1), the workshop or the
//   collection shop panels of a level scene, else the level itself; coins claimed from the idle
//   chest are the zoo's wherever the chest was opened. So coins paid anywhere,
//   by any panel, are counted once, and a line's coinsAfter is always coinsBefore + earned -
//   spent and the next line's coinsBefore;
// - videos: the rewarded ads the ad network displayed (their placements), boosters: the ones
//   the level's boosters panel sold.
// The span of a line runs from the end of the previous line (the first: the first level scene)
// to the moment the bot counts the level as finished, so nothing falls between two lines.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "platform/engine.h"

class AutoplayReport {
  public:
    enum class Place { Level, Shop, Workshop, Zoo };
    static constexpr int kPlaces = 4;
    static const char* PlaceName(Place place);

    // What the summary names the run by.
    struct Run {
        std::string profile;  // "Regular", "Novice"
        uint64_t seed = 0;
        bool seeded = false;  // false: no --seed was given (the log names the drawn one)
    };

    // Each line goes to `write`, without its newline.
    AutoplayReport(Run run, std::function<void(const std::string&)> write);

    // One look after a bot turn: the coin balance, where the player is, the level scene's
    // facts, the ad on screen; then a line for every result the bot added since.
    void Observe(const std::vector<AutoplayBot::LevelResult>& results);
    // The summary line; `exitCode` is the bot's (1: the game stopped answering).
    void Finish(const std::vector<AutoplayBot::LevelResult>& results, int exitCode);

    // Where the player is now (exposed for tests).
    static Place CurrentPlace();

  private:
    using PlaceCoins = std::array<int64_t, kPlaces>;
    // What one level scene showed, refreshed every turn while it is up.
    struct SceneFacts {
        engine::Ref<engine::Object> scene;  // its GameManager
        int32_t level = 0;
        bool run = false;
        int32_t fighterId = -1;
        std::string fighterName;
        int32_t fighterLevel = 0;
        bool fighterHybrid = false;
        bool boosterCoin = false, boosterHP = false, boosterATK = false;
    };
    // Coins and videos since the last line.
    struct Span {
        int64_t coinsBefore = 0;
        PlaceCoins earned{};
        PlaceCoins spent{};
        std::vector<std::string> videos;
    };

    void ObserveCoins();
    void ObserveScene();
    void ObserveAd();
    void WriteLevel(const AutoplayBot::LevelResult& result);
    const SceneFacts* FactsFor(int32_t level) const;
    static nlohmann::ordered_json ByPlace(const PlaceCoins& coins);
    void Write(const nlohmann::ordered_json& line);

    Run run_;
    std::function<void(const std::string&)> write_;
    bool started_ = false;  // the first level (or zoo) scene has been seen
    int64_t coins_ = 0;     // the balance at the last look
    int64_t claimed_ = 0;   // the chest's claims up to the last look
    Span span_;
    Span total_;
    std::deque<SceneFacts> scenes_;  // the newest last; a few are kept
    bool adShowing_ = false;
    size_t written_ = 0;  // results already written
};

// A line writer over a file opened for writing (truncated). When it cannot be opened, or a
// write fails, `error` says why (the first reason) and nothing more is written.
class ReportFile {
  public:
    explicit ReportFile(const std::string& path);
    ~ReportFile();
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;
    void WriteLine(const std::string& line);
    // Closes the file; false (and `error`) when it could not be opened or written in full.
    bool Close();
    const std::string& error() const { return error_; }

  private:
    std::FILE* file_ = nullptr;
    std::string error_;
};
