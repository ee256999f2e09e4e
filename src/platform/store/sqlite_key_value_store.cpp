#include "platform/store/sqlite_key_value_store.h"

#include <sqlite3.h>

#include <cctype>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include <unistd.h>

#include "platform/runtime/log.h"

namespace engine {
namespace {

// Whether the file (when it exists) and its folder can be written. Checked before SQLite
// opens anything, since opening a write-ahead-log database creates files beside it.
bool CanWrite(const std::string& path, std::string& why) {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) folder = ".";
    if (std::filesystem::exists(path, ec) && ::access(path.c_str(), W_OK) != 0) {
        why = "the file is read-only";
        return false;
    }
    if (std::filesystem::is_directory(folder, ec) && ::access(folder.c_str(), W_OK) != 0) {
        why = "its folder is read-only";
        return false;
    }
    return true;
}

// A file: URI for SQLite, with the characters a URI gives meaning to escaped.
std::string FileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

enum class Outcome {
    Ok,
    Corrupt,   // the file is not a readable store: move it aside and start afresh
    Unusable,  // the file cannot be opened or written: work from memory
};

constexpr const char* kCreateTable =
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO kv (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM kv WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM kv";

// Companion files SQLite keeps next to a database; they travel with it when it is moved aside,
// since a stale write-ahead log left beside a fresh file would be replayed into it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// One statement run once at open, finalized on every path.
class Query {
  public:
    Query(sqlite3* db, const char* sql) : rc_(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr)) {}
    ~Query() { sqlite3_finalize(stmt_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    int prepare_rc() const { return rc_; }
    int Step() { return sqlite3_step(stmt_); }
    sqlite3_stmt* get() const { return stmt_; }

    std::string_view Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        if (!text) return {};
        return {text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))};
    }
    int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

std::string LocalStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    return stamp;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() !=
           std::filesystem::file_type::not_found;
}

// Renames the file and its companions to the first free "<path>.corrupt-<stamp>[-n]".
bool MoveAside(const std::string& path, std::string& aside, std::string& error) {
    const std::string base = path + ".corrupt-" + LocalStamp();
    const auto taken = [](const std::string& name) {
        if (Exists(name)) return true;
        for (const char* suffix : kCompanions) {
            if (Exists(name + suffix)) return true;
        }
        return false;
    };
    aside = base;
    for (int n = 1; taken(aside); ++n)
        aside = fmt::format("{}-{}", base, n);

    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        error = fmt::format("renaming it to {} failed: {}", aside, ec.message());
        return false;
    }
    for (const char* suffix : kCompanions) {
        if (!Exists(path + suffix)) continue;
        std::filesystem::rename(path + suffix, aside + suffix, ec);
        if (ec) {
            error = fmt::format("renaming {}{} failed: {}", path, suffix, ec.message());
            return false;
        }
    }
    return true;
}

// SQL text compared as SQLite reads it: runs of blanks as one space, case aside.
std::string Normalized(std::string_view sql) {
    std::string out;
    for (const char c : sql) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!out.empty() && out.back() != ' ') out.push_back(' ');
        } else {
            out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

}  // namespace

struct SqliteKeyValueStore::Attempt {
    Outcome outcome = Outcome::Ok;
    std::string reason;

    bool ok() const { return outcome == Outcome::Ok; }
    static Attempt Corrupt(std::string reason) { return {Outcome::Corrupt, std::move(reason)}; }
    // Sorts an SQLite failure: damage means the file is no store, anything else (permissions,
    // I/O, locks, memory) means it cannot be used now but may well be fine.
    static Attempt Failed(sqlite3* db, int rc, std::string_view step) {
        const int primary = rc & 0xff;
        const Outcome outcome = (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
                                    ? Outcome::Corrupt
                                    : Outcome::Unusable;
        const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return {outcome, fmt::format("{}: {}", step, message)};
    }
};

SqliteKeyValueStore::SqliteKeyValueStore(std::string path) : path_(std::move(path)) {
    Open();
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    Close(true);
}

void SqliteKeyValueStore::Open() {
    std::string readOnly;
    if (!CanWrite(path_, readOnly)) {
        // Play on from what was saved; write nothing, not even a log file beside it.
        const Attempt read = ReadOnly();
        Log::Error(
            fmt::format("KeyValueStore: cannot write {} ({}); {}, changes are kept in "
                        "memory only",
                        path_, readOnly,
                        read.ok() ? "its values are read"
                                  : "its values cannot be read either (" + read.reason + ")"));
        return;
    }
    Attempt attempt = TryOpen();
    if (attempt.outcome == Outcome::Corrupt) {
        // Keep the file's bytes as they are: closing must not fold a write-ahead log into it.
        Close(false);
        mirror_.DeleteAll();
        std::string aside, error;
        if (!MoveAside(path_, aside, error)) {
            Log::Error(fmt::format(
                "KeyValueStore: {} is not a readable store ({}) and could not be moved aside "
                "({}); changes are kept in memory only",
                path_, attempt.reason, error));
            return;
        }
        Log::Warning(fmt::format(
            "KeyValueStore: {} is not a readable store ({}); moved it aside to {} and started a "
            "fresh store",
            path_, attempt.reason, aside));
        attempt = TryOpen();
    }
    if (!attempt.ok()) {
        Close(true);
        Log::Error(fmt::format("KeyValueStore: cannot use {} ({}); changes are kept in memory only",
                               path_, attempt.reason));
    }
}

SqliteKeyValueStore::Attempt SqliteKeyValueStore::ReadOnly() {
    // Without a write-ahead log beside it the file holds everything: read it as immutable,
    // which writes nothing. A log a crash left is taken in by a read-only open, where SQLite
    // can reach the log's index; else the file alone is read.
    Attempt attempt{Outcome::Unusable, "the file is missing"};
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) return attempt;
    const bool log = std::filesystem::exists(path_ + "-wal", ec);
    for (const char* query : {log ? "mode=ro" : "mode=ro&immutable=1", "mode=ro&immutable=1"}) {
        mirror_.DeleteAll();
        const int rc =
            sqlite3_open_v2(FileUri(path_, query).c_str(), &db_,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        bool empty = false;
        attempt = rc != SQLITE_OK ? Attempt::Failed(db_, rc, "open") : Validate(empty);
        if (attempt.ok() && !empty) attempt = LoadMirror();
        Close(false);
        if (attempt.ok()) return attempt;
    }
    mirror_.DeleteAll();
    return attempt;
}

SqliteKeyValueStore::Attempt SqliteKeyValueStore::TryOpen() {
    // One thread at a time uses the store, so SQLite's own locking is not needed.
    const int rc =
        sqlite3_open_v2(path_.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return Attempt::Failed(db_, rc, "open");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 1000);

    bool empty = false;
    Attempt attempt = Validate(empty);
    if (!attempt.ok()) return attempt;
    if (!empty) {
        attempt = LoadMirror();
        if (!attempt.ok()) return attempt;
    }
    return Configure(empty);
}

SqliteKeyValueStore::Attempt SqliteKeyValueStore::Validate(bool& empty) {
    // The first statement reads the header and the schema: "not a database" shows up here.
    {
        Query objects(db_, "SELECT count(*) FROM sqlite_schema");
        if (objects.prepare_rc() != SQLITE_OK) {
            return Attempt::Failed(db_, objects.prepare_rc(), "reading the schema");
        }
        const int rc = objects.Step();
        if (rc != SQLITE_ROW) return Attempt::Failed(db_, rc, "reading the schema");
        empty = objects.Int(0) == 0;
    }
    {
        Query check(db_, "PRAGMA quick_check(1)");
        if (check.prepare_rc() != SQLITE_OK) {
            return Attempt::Failed(db_, check.prepare_rc(), "quick check");
        }
        const int rc = check.Step();
        if (rc != SQLITE_ROW) return Attempt::Failed(db_, rc, "quick check");
        if (check.Text(0) != "ok") {
            // The report runs over several lines; the log takes one.
            std::string report(check.Text(0));
            for (std::size_t at; (at = report.find('\n')) != std::string::npos;) {
                report.replace(at, 1, "; ");
            }
            return Attempt::Corrupt("quick check: " + report);
        }
    }
    if (empty) return {};

    // Any other database, even a healthy one, is not ours to add a table to.
    {
        Query table(db_,
                    "SELECT type, ncol, wr, strict FROM pragma_table_list('kv') "
                    "WHERE schema = 'main'");
        if (table.prepare_rc() != SQLITE_OK) {
            return Attempt::Failed(db_, table.prepare_rc(), "reading the kv table");
        }
        const int rc = table.Step();
        if (rc == SQLITE_DONE) return Attempt::Corrupt("the database has no kv table");
        if (rc != SQLITE_ROW) return Attempt::Failed(db_, rc, "reading the kv table");
        if (table.Text(0) != "table" || table.Int(1) != 2 || table.Int(2) != 1 ||
            table.Int(3) != 1) {
            return Attempt::Corrupt("kv is not a STRICT, WITHOUT ROWID table of two columns");
        }
    }
    {
        struct Column {
            std::string_view name, type;
            int64_t not_null, primary_key;
        };
        static constexpr Column kColumns[] = {{"key", "TEXT", 1, 1}, {"value", "ANY", 1, 0}};
        Query columns(db_,
                      "SELECT lower(name), upper(type), \"notnull\", pk, hidden "
                      "FROM pragma_table_xinfo('kv') ORDER BY cid");
        if (columns.prepare_rc() != SQLITE_OK) {
            return Attempt::Failed(db_, columns.prepare_rc(), "reading the kv columns");
        }
        for (const Column& want : kColumns) {
            const int rc = columns.Step();
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
                return Attempt::Failed(db_, rc, "reading the kv columns");
            }
            if (rc == SQLITE_DONE || columns.Text(0) != want.name || columns.Text(1) != want.type ||
                columns.Int(2) != want.not_null || columns.Int(3) != want.primary_key ||
                columns.Int(4) != 0) {
                return Attempt::Corrupt(
                    "the kv columns are not (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL)");
            }
        }
    }
    // The right columns are not enough: a CHECK or a trigger makes writes fail or wipe the
    // table, and an index or view of someone else's is nothing this store wrote. A store holds
    // its one table, created exactly as here (SQLite's own sqlite_* tables aside).
    {
        Query objects(db_,
                      "SELECT type, name, coalesce(sql, '') FROM sqlite_schema "
                      "WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY type, name");
        if (objects.prepare_rc() != SQLITE_OK) {
            return Attempt::Failed(db_, objects.prepare_rc(), "reading the schema");
        }
        int rc;
        while ((rc = objects.Step()) == SQLITE_ROW) {
            if (objects.Text(0) != "table" || objects.Text(1) != "kv") {
                return Attempt::Corrupt(
                    fmt::format("the database holds a {} besides the kv table", objects.Text(0)));
            }
            if (Normalized(objects.Text(2)) != Normalized(kCreateTable)) {
                return Attempt::Corrupt("the kv table carries constraints of its own");
            }
        }
        if (rc != SQLITE_DONE) return Attempt::Failed(db_, rc, "reading the schema");
    }
    return {};
}

SqliteKeyValueStore::Attempt SqliteKeyValueStore::LoadMirror() {
    Query rows(db_, "SELECT key, value FROM kv");
    if (rows.prepare_rc() != SQLITE_OK) {
        return Attempt::Failed(db_, rows.prepare_rc(), "loading the values");
    }
    int ignored = 0;
    int rc;
    while ((rc = rows.Step()) == SQLITE_ROW) {
        const std::string_view key = rows.Text(0);
        switch (sqlite3_column_type(rows.get(), 1)) {
            case SQLITE_INTEGER: {
                const int64_t value = rows.Int(1);
                if (value < std::numeric_limits<int32_t>::min() ||
                    value > std::numeric_limits<int32_t>::max()) {
                    ++ignored;
                } else {
                    mirror_.SetInt(key, static_cast<int32_t>(value));
                }
                break;
            }
            case SQLITE_TEXT:
                mirror_.SetString(key, rows.Text(1));
                break;
            default:
                ++ignored;
                break;
        }
    }
    if (rc != SQLITE_DONE) return Attempt::Failed(db_, rc, "loading the values");
    if (ignored > 0) {
        // Written by something else; the keys read as missing until they are set again.
        Log::Warning(fmt::format(
            "KeyValueStore: {}: ignored {} values that are neither 32-bit integers nor text", path_,
            ignored));
    }
    return {};
}

SqliteKeyValueStore::Attempt SqliteKeyValueStore::Configure(bool create_table) {
    if (sqlite3_db_readonly(db_, "main") == 1) return {Outcome::Unusable, "the file is read-only"};
    {
        Query mode(db_, "PRAGMA journal_mode = WAL");
        if (mode.prepare_rc() != SQLITE_OK) {
            return Attempt::Failed(db_, mode.prepare_rc(), "setting the journal mode");
        }
        const int rc = mode.Step();
        if (rc != SQLITE_ROW) return Attempt::Failed(db_, rc, "setting the journal mode");
        if (mode.Text(0) != "wal") {
            // Commits still reach the file before a set returns; only their cost differs.
            Log::Warning(
                fmt::format("KeyValueStore: {}: write-ahead log unavailable, journal "
                            "mode stays {}",
                            path_, mode.Text(0)));
        }
    }
    int rc = sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Attempt::Failed(db_, rc, "setting synchronous");
    if (create_table) {
        rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Attempt::Failed(db_, rc, "creating the kv table");
    }
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {kUpsert, &upsert_}, {kDelete, &delete_}, {kDeleteAll, &delete_all_}};
    for (const auto& [sql, statement] : statements) {
        rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (rc != SQLITE_OK) return Attempt::Failed(db_, rc, "preparing the writes");
    }
    return {};
}

void SqliteKeyValueStore::Close(bool checkpoint) {
    for (sqlite3_stmt** statement : {&upsert_, &delete_, &delete_all_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (!db_) return;
    if (!checkpoint) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

namespace {

// Binds text without a copy: the caller's bytes outlive the step that reads them.
bool BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8) == SQLITE_OK;
}

// Steps a write whose parameters are bound, then resets it. Outside an explicit transaction the
// statement is its own transaction, committed before the step returns.
// True when the change was committed.
template <typename Describe>
bool Commit(sqlite3* db, sqlite3_stmt* statement, bool bound, const std::string& path,
            Describe describe) {
    const bool done = bound && sqlite3_step(statement) == SQLITE_DONE;
    if (!done) {
        Log::Error(fmt::format("KeyValueStore: could not {} in {}: {}", describe(), path,
                               sqlite3_errmsg(db)));
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return done;
}

}  // namespace

int32_t SqliteKeyValueStore::GetInt(std::string_view key, int32_t default_value) const {
    return mirror_.GetInt(key, default_value);
}

std::string SqliteKeyValueStore::GetString(std::string_view key,
                                           std::string_view default_value) const {
    return mirror_.GetString(key, default_value);
}

bool SqliteKeyValueStore::HasKey(std::string_view key) const {
    return mirror_.HasKey(key);
}

bool SqliteKeyValueStore::Saved(std::string_view key) const {
    return !unsaved_.contains(key);
}

void SqliteKeyValueStore::Committed(std::string_view key, bool done) {
    if (!done) {
        unsaved_.emplace(key);
        return;
    }
    ++commits_;
    if (const auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
}

void SqliteKeyValueStore::SetInt(std::string_view key, int32_t value) {
    if (db_ && mirror_.Holds(key, value) && Saved(key)) return;
    mirror_.SetInt(key, value);
    if (!db_) return;
    const bool bound =
        BindText(upsert_, 1, key) && sqlite3_bind_int(upsert_, 2, value) == SQLITE_OK;
    Committed(key,
              Commit(db_, upsert_, bound, path_, [&] { return fmt::format("save \"{}\"", key); }));
}

void SqliteKeyValueStore::SetString(std::string_view key, std::string_view value) {
    if (db_ && mirror_.Holds(key, value) && Saved(key)) return;
    mirror_.SetString(key, value);
    if (!db_) return;
    const bool bound = BindText(upsert_, 1, key) && BindText(upsert_, 2, value);
    Committed(key,
              Commit(db_, upsert_, bound, path_, [&] { return fmt::format("save \"{}\"", key); }));
}

void SqliteKeyValueStore::DeleteKey(std::string_view key) {
    mirror_.DeleteKey(key);
    if (!db_) return;
    const bool bound = BindText(delete_, 1, key);
    Committed(
        key, Commit(db_, delete_, bound, path_, [&] { return fmt::format("delete \"{}\"", key); }));
}

void SqliteKeyValueStore::DeleteAll() {
    mirror_.DeleteAll();
    if (!db_) return;
    if (Commit(db_, delete_all_, true, path_, [] { return std::string("delete every key"); })) {
        ++commits_;
        unsaved_.clear();
    }
}

}  // namespace engine
