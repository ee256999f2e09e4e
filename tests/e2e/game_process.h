// Runs the real game binary (ZF_GAME_BINARY) as a child process and reads what it left: its
// exit code, stdout and stderr, and in a data folder save.db (through SQLite) and
// analytics.jsonl.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct GameRun {
    int exitCode = -1;  // -1: killed (it ran past the time limit or crashed)
    std::string out;
    std::string err;

    // Lines of out or err with every fragment in them.
    int CountOut(const std::vector<std::string>& fragments) const;
    int CountErr(const std::vector<std::string>& fragments) const;
};

// Environment changes for the child: a value sets the variable, nullopt removes it.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

// Runs the game with these arguments, killing it after `timeoutSeconds`. With
// `interruptAfter` > 0 it gets a SIGINT (Ctrl+C) after that many seconds.
GameRun RunGame(const std::vector<std::string>& args, const EnvChanges& env = {},
                double interruptAfter = 0, double timeoutSeconds = 60);

// One value of save.db.
struct SaveValue {
    bool isInt = false;
    int64_t integer = 0;
    std::string text;
    friend bool operator==(const SaveValue&, const SaveValue&) = default;
};
std::ostream& operator<<(std::ostream& os, const SaveValue& v);
SaveValue IntValue(int64_t v);
SaveValue TextValue(std::string v);

// Every row of the save's kv table; empty when the file is missing.
std::map<std::string, SaveValue> ReadSave(const std::string& path);
// Creates a save with these rows, as the game's store lays it out.
void WriteSave(const std::string& path, const std::map<std::string, SaveValue>& rows);

std::string ReadText(const std::string& path);
std::vector<std::string> ReadLines(const std::string& path);
int CountLines(const std::vector<std::string>& lines, const std::vector<std::string>& fragments);

// A fresh folder per test; `data()` is the game's data folder inside it, made by the game.
class GameFolder {
  public:
    GameFolder();
    ~GameFolder();
    std::string Path(const std::string& name) const { return root_ + "/" + name; }
    std::string Write(const std::string& name, const std::string& text) const;
    const std::string& root() const { return root_; }
    std::string data() const { return Path("data"); }
    std::string save() const { return Path("data/save.db"); }
    std::string analytics() const { return Path("data/analytics.jsonl"); }
    std::string gameLog() const { return Path("data/game.log"); }

    // --headless --data-dir data(), then args.
    GameRun RunHeadless(std::vector<std::string> args, const EnvChanges& env = {}) const;

  private:
    std::string root_;
};

}  // namespace e2e
