/*
 * Starts the game as a child process with its output sent to temporary files, polls until it ends,
 * then hands back the exit code and the captured text. The rest prepares and inspects what a run
 * uses: kv tables in SQLite, text files, and a folder per test whose headless runs go through
 * RunGame. Names of temporary files and folders join the process id with a static counter, so
 * parallel test processes and repeated runs do not collide. Problems are reported as gtest
 * failures.
 */
#include "e2e/game_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace e2e {
namespace {

int Count(const std::string& text, const std::vector<std::string>& fragments) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return CountLines(lines, fragments);
}

}  // namespace

int GameRun::CountOut(const std::vector<std::string>& fragments) const {
    return Count(out, fragments);
}
int GameRun::CountErr(const std::vector<std::string>& fragments) const {
    return Count(err, fragments);
}

// Fragments are plain substrings, in whatever order they stand in the line. A line counts once
// however often a fragment repeats, and an empty fragment list matches every line.
int CountLines(const std::vector<std::string>& lines, const std::vector<std::string>& fragments) {
    int n = 0;
    for (const auto& line : lines) {
        bool all = true;
        for (const auto& f : fragments)
            all = all && line.find(f) != std::string::npos;
        n += all ? 1 : 0;
    }
    return n;
}

GameRun RunGame(const std::vector<std::string>& args, const EnvChanges& env, double interruptAfter,
                double timeoutSeconds) {
    static int counter = 0;
    const std::string base =
        (std::filesystem::temp_directory_path() /
         ("zf-run-" + std::to_string(::getpid()) + "-" + std::to_string(++counter)))
            .string();
    const std::string outPath = base + ".out", errPath = base + ".err";

    // argStore and envStore own the strings that argv and envp point into, so they must be
    // complete before the pointers are taken and must live until the spawn.
    std::vector<std::string> argStore{ZF_GAME_BINARY};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // "A=b=c" gives the name "A". Inherited entries named in env are dropped here; the loop
        // below adds back those with a value, so a nullopt stays removed.
        const std::string name = entry.substr(0, entry.find('='));
        if (!env.count(name)) envStore.push_back(entry);
    }
    for (const auto& [name, value] : env) {
        if (value) envStore.push_back(name + "=" + *value);
    }
    std::vector<char*> envp;
    for (auto& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With /dev/null as stdin, a read in the child ends at once instead of waiting for a terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Files rather than pipes: the parent only polls, and a full pipe nobody reads would block the
    // child.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = -1;
    const int spawned =
        posix_spawn(&pid, argStore[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    GameRun run;
    // posix_spawn returns an error number and does not set errno. The run then keeps exitCode -1
    // and empty output.
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argStore[0];
        return run;
    }

    auto after = [](double seconds) {
        return std::chrono::steady_clock::now() +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                   std::chrono::duration<double>(seconds));
    };
    const auto deadline = after(timeoutSeconds);
    const auto interruptAt = after(interruptAfter);
    // Zero or less counts as already sent, so the loop never signals; otherwise this flag keeps
    // SIGINT to one.
    bool interrupted = interruptAfter <= 0;
    int status = 0;
    while (true) {
        // WNOHANG gives 0 while the child still runs, which lets the loop watch both times; the
        // child's pid means it has ended and been reaped.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (!interrupted && std::chrono::steady_clock::now() > interruptAt) {
            ::kill(pid, SIGINT);
            interrupted = true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ADD_FAILURE() << "the game ran past " << timeoutSeconds << " s and was killed";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // WEXITSTATUS has a meaning only after a normal exit. A child ended by a signal, SIGKILL above
    // included, gives -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read only after the child is reaped, when it can write no more.
    run.out = ReadText(outPath);
    run.err = ReadText(errPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return run;
}

std::ostream& operator<<(std::ostream& os, const SaveValue& v) {
    if (v.isInt) return os << v.integer;
    return os << '"' << v.text << '"';
}
// IntValue leaves text empty and TextValue leaves integer 0, so the defaulted == compares just the
// kind and the value in use.
SaveValue IntValue(int64_t v) {
    SaveValue s;
    s.isInt = true;
    s.integer = v;
    return s;
}
SaveValue TextValue(std::string v) {
    SaveValue s;
    s.text = std::move(v);
    return s;
}

std::map<std::string, SaveValue> ReadSave(const std::string& path) {
    std::map<std::string, SaveValue> rows;
    // A run may rightly leave no save, so a missing file is an empty result and not a test
    // failure.
    if (!std::filesystem::exists(path)) return rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(db);
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot read " << path << ": " << sqlite3_errmsg(db);
    } else {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            // The stored type decides, not the look of the value: a text "12" stays text and
            // differs from IntValue(12).
            if (sqlite3_column_type(stmt, 1) == SQLITE_INTEGER) {
                rows[key] = IntValue(sqlite3_column_int64(stmt, 1));
            } else {
                rows[key] = TextValue(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
            }
        }
    }
    // Finalize comes before close, because sqlite3_close refuses a connection with open
    // statements. After a failed prepare stmt is null, which finalize accepts.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

void WriteSave(const std::string& path, const std::map<std::string, SaveValue>& rows) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // ANY in a STRICT table stores a value with the type it was bound with, so integers and text
    // come back from ReadSave unchanged. The statement fails if kv already exists, and the ASSERT
    // then leaves this function, not the calling test.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) "
                           "STRICT, WITHOUT ROWID",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    for (const auto& [key, value] : rows) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO kv (key, value) VALUES (?, ?)", -1, &stmt, nullptr);
        // Bound parameters count from 1, while the result columns in ReadSave count from 0.
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (value.isInt) {
            sqlite3_bind_int64(stmt, 2, value.integer);
        } else {
            sqlite3_bind_text(stmt, 2, value.text.c_str(), -1, SQLITE_TRANSIENT);
        }
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
}

// A missing file reads as an empty string, the same as an empty file.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Needs a running test: current_test_info() is null outside one.
GameFolder::GameFolder() {
    static int made = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("zf-e2e-") + info->test_suite_name() + "-" + info->name() + "-" +
                       std::to_string(::getpid()) + "-" + std::to_string(++made);
    // Parameterized tests have '/' in their names, which would otherwise make nested folders.
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    root_ = (std::filesystem::temp_directory_path() / name).string();
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
}

GameFolder::~GameFolder() {
    std::error_code ec;
    // The error_code form does not throw on a file system error; an exception leaving a destructor
    // would end the test process.
    std::filesystem::remove_all(root_, ec);
}

std::string GameFolder::Write(const std::string& name, const std::string& text) const {
    const std::string path = Path(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // a caller passes the path to the game.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

GameRun GameFolder::RunHeadless(std::vector<std::string> args, const EnvChanges& env) const {
    args.insert(args.begin(), {"--headless", "--data-dir", data()});
    return RunGame(args, env);
}

}  // namespace e2e
