// The SQLite backend beyond the shared contract: the file it writes, durability across a kill,
// bad files moved aside, and working from memory when the file cannot be used.
#include "platform/store/sqlite_key_value_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/store_test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

// Compared as text with what SQLite recorded for the table, so even a change of spacing here
// matters. Tests also use it to build files by hand that have the right table.
constexpr const char* kSchema =
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID";

// Runs SQL on a raw connection; `keep_wal` leaves the write-ahead log unmerged at close.
void RawSql(const std::string& path, const std::string& sql, bool keep_wal = false) {
    // A failed ASSERT leaves only this helper, not the calling test; callers that depend on the
    // result must check for themselves.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << " in " << sql;
    // The message is allocated by SQLite and must be released with its own function, which accepts
    // null when there was no error.
    sqlite3_free(error);
    // Normally the last connection to close merges the log into the database and deletes it.
    // Turning that off leaves the "-wal" file behind, as a crash would.
    if (keep_wal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
}

// Single-row, single-column query on a raw connection, as text.
std::string RawQuery(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // Kept when opening, preparing or stepping fails, or when there is no row, so a failed query
    // shows up as a mismatch in the caller's comparison.
    std::string result = "<error>";
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            // Copied into a string here because the column's text is no longer valid once the
            // statement is finalized.
            result = text ? text : "<null>";
        }
        sqlite3_finalize(stmt);
    }
    // Closed even after a failed open, since SQLite usually hands out a handle in that case too.
    sqlite3_close(db);
    return result;
}

// The same seed gives the same bytes on every run, so a failing case can be repeated.
std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(rng());
    return bytes;
}

// True for "<name>.corrupt-yyyyMMdd-HHmmss", optionally followed by "-n".
bool IsAsideName(std::string_view file, std::string_view name) {
    const std::string prefix = std::string(name) + ".corrupt-";
    if (file.substr(0, prefix.size()) != prefix) return false;
    file.remove_prefix(prefix.size());
    // Both helpers cut what they matched off the front of the view. For
    // "save.db.corrupt-00000000-000000-2" the prefix goes first, then 8 digits, a dash, 6 digits,
    // a dash, and "2" is left for the final check.
    const auto digits = [&](std::size_t count) {
        if (file.size() < count) return false;
        for (std::size_t i = 0; i < count; ++i) {
            if (file[i] < '0' || file[i] > '9') return false;
        }
        file.remove_prefix(count);
        return true;
    };
    const auto dash = [&] {
        if (file.empty() || file[0] != '-') return false;
        file.remove_prefix(1);
        return true;
    };
    if (!digits(8) || !dash() || !digits(6)) return false;
    if (file.empty()) return true;
    if (!dash() || file.empty()) return false;
    // Everything left must be digits. This also rejects a moved companion ending in "-wal", so
    // that it is not counted as a second file moved aside.
    return digits(file.size());
}

// Files in the folder that hold a file moved aside.
std::vector<std::string> AsideFiles(const std::string& dir, const std::string& name) {
    std::vector<std::string> found;
    // Looks only at the folder itself, not below it.
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (IsAsideName(entry.path().filename().string(), name)) {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

// Every path under the folder.
std::set<std::string> Listing(const std::string& dir) {
    // A sorted set, so two listings compare equal whatever order the file system returns entries
    // in.
    std::set<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        paths.insert(entry.path().string());
    }
    return paths;
}

class SqliteStoreTest : public ::testing::Test {
  protected:
    // Must be declared before path_, whose initializer uses it.
    test::ScratchDir dir_{::testing::TempDir()};
    std::string path_ = dir_.File("save.db");
    test::LogCapture log_;
};

TEST_F(SqliteStoreTest, WritesOneStrictKvTableInWalMode) {
    {
        // The inner block closes the store before the raw connection looks at the file.
        SqliteKeyValueStore store(path_);
        store.SetInt("coins", 12);
        store.SetString("name", "12");
    }
    EXPECT_EQ(RawQuery(path_, "SELECT sql FROM sqlite_schema WHERE name = 'kv'"), kSchema);
    // The table must be the only schema entry: no extra tables, indexes or triggers.
    EXPECT_EQ(RawQuery(path_, "SELECT count(*) FROM sqlite_schema"), "1");
    EXPECT_EQ(RawQuery(path_, "PRAGMA journal_mode"), "wal");
    // 12 and "12" must keep their types in the file, or reading them back by type would confuse
    // them.
    EXPECT_EQ(RawQuery(path_, "SELECT typeof(value) FROM kv WHERE key = 'coins'"), "integer");
    EXPECT_EQ(RawQuery(path_, "SELECT typeof(value) FROM kv WHERE key = 'name'"), "text");
    EXPECT_TRUE(log_.sink().lines().empty());
}

// The browser copies the file out after each committed change: the count must move with
// every change that reached the file, and only with those.
TEST_F(SqliteStoreTest, CommitsCountTheChangesThatReachedTheFile) {
    SqliteKeyValueStore store(path_);
    EXPECT_EQ(store.commits(), 0u) << "opening commits nothing the player changed";
    store.SetInt("coins", 1);
    store.SetString("name", "n");
    store.DeleteKey("coins");
    store.DeleteAll();
    // Two sets, one delete and one DeleteAll, which still had "name" to remove, make 4.
    EXPECT_EQ(store.commits(), 4u);

    // The folder does not exist, so this store lives in memory and its changes must not be
    // counted.
    SqliteKeyValueStore memoryOnly(dir_.File("missing/save.db"));
    ASSERT_FALSE(memoryOnly.persistent());
    memoryOnly.SetInt("coins", 1);
    EXPECT_EQ(memoryOnly.commits(), 0u);
}

// Screens write back what they read whenever they open; only a change is worth a commit. A
// value that never reached the file (another writer held it) is written when it is set again.
TEST_F(SqliteStoreTest, SettingTheValueTheFileHoldsCommitsNothing) {
    {
        SqliteKeyValueStore store(path_);
        store.SetInt("coins", 5);
        store.SetString("name", "n");
    }
    SqliteKeyValueStore store(path_);
    store.SetInt("coins", 5);
    store.SetString("name", "n");
    EXPECT_EQ(store.commits(), 0u) << "the values read at open are the file's";
    store.SetString("coins", "5");
    store.SetInt("name", 0);
    EXPECT_EQ(store.commits(), 2u) << "the same digits of another type are a change";
    EXPECT_EQ(RawQuery(path_, "SELECT typeof(value) FROM kv WHERE key = 'coins'"), "text");

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // Takes the write lock at once, without waiting for a first write, so the store's next commit
    // cannot get through.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetInt("coins", 6);  // waits for the lock, gives up, keeps 6 in memory
    EXPECT_EQ(store.commits(), 2u);
    EXPECT_EQ(store.GetInt("coins"), 6);
    EXPECT_EQ(log_.sink().lines().size(), 1u);
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    // Memory already holds 6 but the file still has the text "5". Comparing with memory alone
    // would skip this write and lose the value.
    store.SetInt("coins", 6);
    EXPECT_EQ(store.commits(), 3u);
    EXPECT_EQ(RawQuery(path_, "SELECT value FROM kv WHERE key = 'coins'"), "6");
    store.SetInt("coins", 6);
    // Now the file holds 6 as well, so setting it again adds nothing to the count.
    EXPECT_EQ(store.commits(), 3u);
}

TEST_F(SqliteStoreTest, ChangesSurviveAKillRightAfterTheCallsReturn) {
    {
        // Closed before the fork below: an SQLite connection must not be carried into a child
        // process.
        SqliteKeyValueStore store(path_);
        store.SetInt("deleted", 1);
        store.SetString("replaced", "old");
    }
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        SqliteKeyValueStore store(path_);
        store.SetInt("coins", 1234);
        store.SetString("replaced", "new");
        store.DeleteKey("deleted");
        const char done = 'x';
        // The byte tells the parent that all three changes have returned. _exit ends the child
        // without running the test program's exit handlers a second time.
        if (!store.persistent() || write(ready[1], &done, 1) != 1) _exit(1);
        // Waits to be killed, so the store's destructor never runs and cannot help the data reach
        // the file.
        for (;;)
            pause();
    }
    // With the parent's copy of the write end closed, the read below gets end of file if the child
    // dies early, instead of blocking forever.
    close(ready[1]);
    char done = 0;
    const ssize_t got = read(ready[0], &done, 1);
    close(ready[0]);
    // Done before the checks that can leave the test, so that no child is left waiting.
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(got, 1) << "the child did not finish its writes";
    // Confirms that the child was killed and did not exit by itself.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    SqliteKeyValueStore store(path_);
    EXPECT_EQ(store.GetInt("coins"), 1234);
    EXPECT_EQ(store.GetString("replaced"), "new");
    EXPECT_FALSE(store.HasKey("deleted"));
    EXPECT_TRUE(log_.sink().lines().empty());
}

// One way to spoil a save file: make writes the file at the given path, and companions lists
// suffixes such as "-wal".
struct BadFile {
    const char* name;
    std::function<void(const std::string& path)> make;
    std::vector<std::string> companions;  // files beside it that must move with it, byte for byte
};

// A healthy store spanning many pages, for damaging.
void MakeBigStore(const std::string& path) {
    SqliteKeyValueStore store(path);
    // 400 values of 200 bytes are about 80,000 bytes, well over the 8 pages of 4096 bytes that the
    // damaging cases require.
    for (int i = 0; i < 400; ++i)
        store.SetString("key" + std::to_string(i), std::string(200, 'v'));
}

const BadFile kBadFiles[] = {
    {"random bytes", [](const std::string& p) { WriteBytes(p, RandomBytes(8192, 1)); }, {}},
    {"random bytes beside a write-ahead log",
     [](const std::string& p) {
         WriteBytes(p, RandomBytes(4096, 2));
         WriteBytes(p + "-wal", RandomBytes(1000, 3));
     },
     {"-wal"}},
    {"a truncated database",
     [](const std::string& p) {
         MakeBigStore(p);
         const std::string bytes = ReadBytes(p);
         ASSERT_GT(bytes.size(), 8 * 4096u);
         // Half the file is cut away while the header still describes the full size.
         WriteBytes(p, bytes.substr(0, bytes.size() / 2));
     },
     {}},
    {"a damaged page",
     [](const std::string& p) {
         MakeBigStore(p);
         std::string bytes = ReadBytes(p);
         const std::size_t page = 4096;
         ASSERT_GT(bytes.size(), 8 * page);
         // Overwrites bytes 20480 to 24575, the sixth page. The header on the first page stays
         // good, so the file still looks like a database at first sight.
         bytes.replace(5 * page, page, RandomBytes(page, 4));
         WriteBytes(p, bytes);
     },
     {}},
    {"a free-page count that only the quick check finds wrong",
     [](const std::string& p) {
         MakeBigStore(p);
         {
             SqliteKeyValueStore store(p);
             // Removing 390 of the 400 rows empties whole pages, which SQLite keeps in the file as
             // free pages.
             for (int i = 10; i < 400; ++i)
                 store.DeleteKey("key" + std::to_string(i));
         }
         std::string bytes = ReadBytes(p);
         ASSERT_EQ(RawQuery(p, "SELECT count(*) FROM kv"), "10");
         // Makes sure that there are real free pages, so the altered count contradicts an actual
         // list.
         ASSERT_GT(std::stoi(RawQuery(p, "PRAGMA freelist_count")), 3);
         // The count fills bytes 36 to 39, so byte 39 is its lowest. The remaining ten rows are
         // left untouched.
         bytes[39] = static_cast<char>(bytes[39] + 3);  // the header's big-endian free-page count
         WriteBytes(p, bytes);
     },
     {}},
    {"a database without a kv table",
     [](const std::string& p) { RawSql(p, "CREATE TABLE scores (k TEXT, v INTEGER)"); },
     {}},
    // Without STRICT, ANY columns turn the text "12" into the number 12.
    {"a kv table that is not STRICT",
     [](const std::string& p) {
         // The row matters: the test later checks that "coins" is missing, so reading values out
         // of a rejected table would be noticed.
         RawSql(p,
                "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) "
                "WITHOUT ROWID; INSERT INTO kv VALUES ('coins', 5)");
     },
     {}},
    {"a kv table with a rowid",
     [](const std::string& p) {
         RawSql(p, "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT");
     },
     {}},
    {"a kv table with other columns",
     [](const std::string& p) {
         RawSql(p,
                "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
                "STRICT, WITHOUT ROWID");
     },
     {}},
    // The right table with something that changes what a write does.
    {"a kv table whose trigger refuses every insert",
     [](const std::string& p) {
         // The table's own definition is exactly right here, so checking that text alone would
         // accept the file.
         RawSql(p,
                std::string(kSchema) +
                    "; INSERT INTO kv VALUES ('coins', 5); CREATE TRIGGER no BEFORE INSERT ON kv "
                    "BEGIN SELECT RAISE(ABORT, 'no'); END");
     },
     {}},
    {"a kv table whose trigger wipes it on an update",
     [](const std::string& p) {
         // Inserts work as usual; only changing an existing value would empty the table.
         RawSql(p, std::string(kSchema) +
                       "; INSERT INTO kv VALUES ('coins', 5); CREATE TRIGGER wipe AFTER UPDATE ON "
                       "kv BEGIN DELETE FROM kv; END");
     },
     {}},
    {"a kv table with a CHECK of its own",
     [](const std::string& p) {
         // With this rule every integer would be refused while text is accepted.
         RawSql(p,
                "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL "
                "CHECK (typeof(value) = 'text')) STRICT, WITHOUT ROWID");
     },
     {}},
    {"a kv table beside another table",
     [](const std::string& p) {
         RawSql(p, std::string(kSchema) + "; CREATE TABLE log (line TEXT)");
     },
     {}},
    {"a kv view",
     [](const std::string& p) { RawSql(p, "CREATE VIEW kv AS SELECT 'coins' AS key, 5 AS value"); },
     {}},
    {"a wrong kv table still in its write-ahead log",
     [](const std::string& p) {
         // The table's pages are still only in the log, so the wrong table can be seen only by
         // reading the log too, and both files have to move together.
         RawSql(p,
                "PRAGMA journal_mode = WAL; CREATE TABLE kv (key TEXT, value TEXT);"
                "INSERT INTO kv VALUES ('coins', 'five')",
                /*keep_wal=*/true);
         ASSERT_TRUE(fs::exists(p + "-wal"));
     },
     {"-wal"}},
};

TEST_F(SqliteStoreTest, ABadFileIsMovedAsideAndAFreshStoreStarts) {
    for (const BadFile& bad : kBadFiles) {
        SCOPED_TRACE(bad.name);
        // Each case gets its own folder, so files moved aside by one are not counted in the next.
        test::ScratchDir dir(dir_.path());
        const std::string path = dir.File("save.db");
        bad.make(path);
        // A failed ASSERT inside make returns only from that function; without this the test would
        // go on with a half-made file.
        if (::testing::Test::HasFatalFailure()) return;
        // Read before the store opens the file, to prove afterwards that moving it changed no
        // byte.
        const std::string old_bytes = ReadBytes(path);
        std::vector<std::string> old_companions;
        for (const auto& suffix : bad.companions)
            old_companions.push_back(ReadBytes(path + suffix));
        // Some cases use a store to build their file; only lines logged from here on count.
        log_.sink().Clear();

        {
            SqliteKeyValueStore store(path);
            EXPECT_TRUE(store.persistent());
            // "coins" and "key1" are keys that some of the bad files held; nothing may be carried
            // over from them.
            EXPECT_FALSE(store.HasKey("coins"));
            EXPECT_FALSE(store.HasKey("key1"));
            store.SetInt("fresh", 1);
        }

        const auto aside = AsideFiles(dir.path(), "save.db");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), old_bytes);
        for (std::size_t i = 0; i < bad.companions.size(); ++i) {
            // A companion keeps its suffix behind the new name, so the pair still belongs
            // together.
            EXPECT_EQ(ReadBytes(aside[0] + bad.companions[i]), old_companions[i])
                << bad.companions[i];
        }
        EXPECT_TRUE(log_.sink().Contains(LogLevel::Warning, aside[0]));
        ASSERT_EQ(log_.sink().lines().size(), 1u);
        EXPECT_EQ(log_.sink().lines()[0].text.find('\n'), std::string::npos) << "one line";

        log_.sink().Clear();
        SqliteKeyValueStore reopened(path);
        EXPECT_EQ(reopened.GetInt("fresh"), 1);
        EXPECT_TRUE(log_.sink().lines().empty()) << "the fresh store is whole";
        // Still one: opening the fresh store again must not move it aside.
        EXPECT_EQ(AsideFiles(dir.path(), "save.db").size(), 1u);
    }
}

TEST_F(SqliteStoreTest, ASecondBadFileDoesNotReplaceTheFirstOneMovedAside) {
    const std::string first = RandomBytes(3000, 5), second = RandomBytes(3000, 6);
    WriteBytes(path_, first);
    { SqliteKeyValueStore store(path_); }
    // Overwrites the fresh store that took the first file's place. Both moves can fall within the
    // same second and want the same name; the "-n" ending keeps them apart.
    WriteBytes(path_, second);
    { SqliteKeyValueStore store(path_); }

    std::vector<std::string> kept;
    for (const auto& file : AsideFiles(dir_.path(), "save.db"))
        kept.push_back(ReadBytes(file));
    // Order is left open because a directory is read in no fixed order.
    EXPECT_THAT(kept, ::testing::UnorderedElementsAre(first, second));
}

TEST_F(SqliteStoreTest, ValuesOfOtherTypesInTheFileReadAsMissing) {
    // 5000000000 is a valid SQLite integer but lies beyond the 32-bit maximum of 2147483647; the
    // other two are neither integer nor text.
    RawSql(path_, std::string(kSchema) +
                      "; INSERT INTO kv VALUES ('ok', 7), ('wide', 5000000000), ('real', 1.5), "
                      "('blob', x'00ff')");
    {
        SqliteKeyValueStore store(path_);
        EXPECT_EQ(store.GetInt("ok"), 7);
        for (const char* key : {"wide", "real", "blob"}) {
            EXPECT_FALSE(store.HasKey(key)) << key;
            EXPECT_EQ(store.GetInt(key, -1), -1) << key;
        }
        EXPECT_TRUE(log_.sink().Contains(LogLevel::Warning, "ignored 3 values"));
        // An ignored key can be used again: the new value replaces the row that was not readable.
        store.SetInt("wide", 8);
    }
    // Odd values alone do not condemn the file; only a wrong structure or damage does.
    EXPECT_TRUE(AsideFiles(dir_.path(), "save.db").empty());
    SqliteKeyValueStore reopened(path_);
    EXPECT_EQ(reopened.GetInt("wide"), 8);
}

TEST_F(SqliteStoreTest, AFileThatCannotBeOpenedLeavesAStoreInMemory) {
    const struct {
        const char* name;
        std::string path;
        std::function<void()> make;
    } cases[] = {
        {"missing folder", dir_.File("missing/save.db"), [] {}},
        {"folder in the way", dir_.File("folder"),
         [&] { fs::create_directory(dir_.File("folder")); }},
        {"file where a folder should be", dir_.File("plain/save.db"),
         [&] { WriteBytes(dir_.File("plain"), "not a folder"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        // Taken after make, so the obstacle itself is part of the expected listing.
        const auto before = Listing(dir_.path());
        log_.sink().Clear();

        SqliteKeyValueStore store(c.path);
        EXPECT_FALSE(store.persistent());
        EXPECT_TRUE(log_.sink().Contains(LogLevel::Error, c.path));
        store.SetInt("coins", 3);
        store.SetString("name", "n");
        EXPECT_EQ(store.GetInt("coins"), 3);
        EXPECT_EQ(store.GetString("name"), "n");
        store.DeleteKey("coins");
        EXPECT_FALSE(store.HasKey("coins"));
        // Later changes must stay quiet; a store in memory does not report each write it cannot
        // make.
        EXPECT_EQ(log_.sink().lines().size(), 1u) << "only the error at open";
        EXPECT_EQ(Listing(dir_.path()), before) << "nothing created or moved aside";
    }
}

// Runs `body` as a user whom file permissions bind: as is for an ordinary user; for the
// superuser, in a child process that has given up its rights (nobody).
void AsUnprivilegedUser(const std::function<void()>& body) {
    // Permission bits do not hold back the superuser, so under that account a chmod would not
    // block any write.
    if (geteuid() != 0) {
        body();
        return;
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, because once the user is changed the process may no longer change
        // its group. Exit code 77 tells this failure apart from failed checks, which give 1.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(77);
        body();
        // The child has its own copy of the test state, so its failures reach the parent only
        // through the exit code.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the checks failed as an unprivileged user (see above)";
}

// A save that cannot be written is played from: its values are read, changes live in memory,
// and nothing on disk is created, moved or changed.
TEST_F(SqliteStoreTest, AFileThatCannotBeWrittenIsReadAndLeftAsItWas) {
    const struct {
        const char* name;
        bool in_folder;  // lock the folder rather than the file
        bool crashed;    // the last run left its changes in the write-ahead log
    } cases[] = {{"read-only file", false, false},
                 {"read-only folder", true, false},
                 {"read-only folder after a crash", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AsUnprivilegedUser([&] {
            test::ScratchDir dir;  // under the shared temporary folder, reachable for anyone
            const std::string path = dir.File("save.db");
            const std::string locked = c.in_folder ? dir.path() : path;
            {
                SqliteKeyValueStore store(path);
                store.SetInt("coins", 5);
            }
            // The update stays in the log: the main file still says 5 while the log says 7.
            if (c.crashed) RawSql(path, "UPDATE kv SET value = 7 WHERE key = 'coins'", true);
            // After a crash the right answer is 7, so a store that read the main file and passed
            // over the log would give 5 and fail.
            const int saved = c.crashed ? 7 : 5;
            const std::set<std::string> listing = Listing(dir.path());
            const std::string before = ReadBytes(path);
            // 0555 forbids creating files in the folder, including those SQLite wants beside a
            // database in WAL mode; 0444 forbids writing to the file itself.
            ASSERT_EQ(chmod(locked.c_str(), c.in_folder ? 0555 : 0444), 0);
            log_.sink().Clear();
            {
                SqliteKeyValueStore store(path);
                EXPECT_FALSE(store.persistent());
                EXPECT_TRUE(log_.sink().Contains(LogLevel::Error, path));
                EXPECT_EQ(store.GetInt("coins"), saved) << "the saved progress is played";
                store.SetInt("coins", 6);
                EXPECT_EQ(store.GetInt("coins"), 6);
            }
            EXPECT_EQ(Listing(dir.path()), listing) << "nothing created beside it";
            EXPECT_EQ(ReadBytes(path), before);
            // Gives the rights back, so the file can be opened normally and the scratch folder can
            // be removed.
            ASSERT_EQ(chmod(locked.c_str(), c.in_folder ? 0755 : 0644), 0);
            SqliteKeyValueStore store(path);
            // The 6 set above lived only in memory, so the saved value is found again.
            EXPECT_EQ(store.GetInt("coins"), saved);
        });
    }
}

}  // namespace
}  // namespace engine
