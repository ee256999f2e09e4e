// Runs every tests/e2e/*.script with the real game, headless, against a fresh data folder,
// and checks what its "#>" lines expect. Those lines are comments to the game:
//
//   #> args ARG...              more arguments (after --headless --data-dir DIR --script FILE;
//                               with --autoplay the file is not passed as a script: the bot
//                               drives the run and the file holds only these lines)
//   #> start-save KEY VALUE     put into save.db before the run; VALUE is 12 or "text"
//   #> exit CODE                the exit code (0 unless given)
//   #> save KEY VALUE           save.db holds KEY with this value afterwards
//   #> no-save KEY              save.db does not hold KEY
//   #> save-or-absent KEY VALUE save.db holds KEY with this value, or not at all
//   #> analytics N FRAGMENT...  exactly N lines of analytics.jsonl hold every fragment
//   #> analytics-lines N        analytics.jsonl has N lines
//   #> stdout N FRAGMENT...     exactly N lines of stdout hold every fragment
//   #> stderr N FRAGMENT...     the same for stderr
//   #> no-data-folder           the game did not even make its data folder
//   #> replay                   a second run (same start save) gives the same save,
//                               analytics.jsonl and stdout
// Fragments are separated by " | "; one fragment may hold spaces.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/game_process.h"

namespace e2e {
namespace {

std::vector<std::string> ScriptFiles() {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(ZF_SOURCE_DIR "/tests/e2e", ec)) {
        if (entry.path().extension() == ".script") files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

struct Expectations {
    std::vector<std::string> args;
    std::map<std::string, SaveValue> startSave;
    int exitCode = 0;
    std::vector<std::pair<std::string, SaveValue>> save;
    std::vector<std::string> noSave;
    std::vector<std::pair<std::string, SaveValue>> saveOrAbsent;
    struct Count {
        std::string where;  // analytics, stdout, stderr
        int n;
        std::vector<std::string> fragments;
        int line;
    };
    std::vector<Count> counts;
    int analyticsLines = -1;
    bool noDataFolder = false;
    bool replay = false;
};

SaveValue ParseValue(const std::string& text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        return TextValue(text.substr(1, text.size() - 2));
    }
    return IntValue(std::stoll(text));
}

Expectations ReadExpectations(const std::string& file) {
    Expectations e;
    std::istringstream in(ReadText(file));
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (line.rfind("#>", 0) != 0) continue;
        std::istringstream words(line.substr(2));
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        const std::string where = file + ":" + std::to_string(lineNo);
        if (w.empty()) {
            ADD_FAILURE() << where << ": empty expectation";
            continue;
        }
        const std::string& kind = w[0];
        if (kind == "args") {
            e.args.insert(e.args.end(), w.begin() + 1, w.end());
        } else if (kind == "start-save" && w.size() == 3) {
            e.startSave[w[1]] = ParseValue(w[2]);
        } else if (kind == "exit" && w.size() == 2) {
            e.exitCode = std::stoi(w[1]);
        } else if (kind == "save" && w.size() == 3) {
            e.save.emplace_back(w[1], ParseValue(w[2]));
        } else if (kind == "save-or-absent" && w.size() == 3) {
            e.saveOrAbsent.emplace_back(w[1], ParseValue(w[2]));
        } else if (kind == "no-save" && w.size() == 2) {
            e.noSave.push_back(w[1]);
        } else if ((kind == "analytics" || kind == "stdout" || kind == "stderr") && w.size() >= 3) {
            // The text after the count, as written.
            std::string rest =
                line.substr(line.find(w[1], line.find(kind) + kind.size()) + w[1].size());
            rest = rest.substr(rest.find_first_not_of(' '));
            std::vector<std::string> fragments;
            for (size_t at = 0;;) {
                const size_t bar = rest.find(" | ", at);
                fragments.push_back(rest.substr(at, bar == std::string::npos ? bar : bar - at));
                if (bar == std::string::npos) break;
                at = bar + 3;
            }
            e.counts.push_back({kind, std::stoi(w[1]), fragments, lineNo});
        } else if (kind == "analytics-lines" && w.size() == 2) {
            e.analyticsLines = std::stoi(w[1]);
        } else if (kind == "no-data-folder" && w.size() == 1) {
            e.noDataFolder = true;
        } else if (kind == "replay" && w.size() == 1) {
            e.replay = true;
        } else {
            ADD_FAILURE() << where << ": not an expectation: " << line;
        }
    }
    return e;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class ScriptE2eTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ScriptE2eTest, RunsAsItsExpectationsSay) {
    const std::string script = GetParam();
    const Expectations e = ReadExpectations(script);
    GameFolder folder;
    auto run = [&](const GameFolder& f) {
        if (!e.startSave.empty()) WriteSave(f.save(), e.startSave);
        const bool bot = std::find(e.args.begin(), e.args.end(), "--autoplay") != e.args.end();
        std::vector<std::string> args;
        if (!bot) args = {"--script", script};
        args.insert(args.end(), e.args.begin(), e.args.end());
        return f.RunHeadless(args);
    };
    const GameRun r = run(folder);
    SCOPED_TRACE("stderr:\n" + r.err + "stdout:\n" + r.out);
    EXPECT_EQ(r.exitCode, e.exitCode);

    if (e.noDataFolder) {
        EXPECT_FALSE(std::filesystem::exists(folder.data()));
    }
    const auto save = ReadSave(folder.save());
    for (const auto& [key, value] : e.save) {
        const auto it = save.find(key);
        if (it == save.end()) {
            ADD_FAILURE() << "save.db has no " << key;
        } else {
            EXPECT_EQ(it->second, value) << key;
        }
    }
    for (const auto& [key, value] : e.saveOrAbsent) {
        if (const auto it = save.find(key); it != save.end()) {
            EXPECT_EQ(it->second, value) << key;
        }
    }
    for (const auto& key : e.noSave)
        EXPECT_EQ(save.count(key), 0u) << key << " is in save.db";

    const auto analytics = ReadLines(folder.analytics());
    if (e.analyticsLines >= 0) {
        EXPECT_EQ(static_cast<int>(analytics.size()), e.analyticsLines);
    }
    for (const auto& c : e.counts) {
        const std::vector<std::string> lines = c.where == "analytics" ? analytics
                                               : c.where == "stdout"  ? SplitLines(r.out)
                                                                      : SplitLines(r.err);
        EXPECT_EQ(CountLines(lines, c.fragments), c.n)
            << c.where << " lines with " << ::testing::PrintToString(c.fragments) << " (line "
            << c.line << ")";
    }

    if (e.replay) {
        GameFolder again;
        const GameRun second = run(again);
        EXPECT_EQ(second.exitCode, r.exitCode);
        EXPECT_EQ(ReadSave(again.save()), save) << "the replay's save differs";
        EXPECT_EQ(ReadText(again.analytics()), ReadText(folder.analytics()))
            << "the replay's analytics.jsonl differs";
        EXPECT_EQ(second.out, r.out) << "the replay's stdout differs";
    }
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = std::filesystem::path(info.param).stem().string();
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptE2eTest, ::testing::ValuesIn(ScriptFiles()), TestName);

}  // namespace
}  // namespace e2e
