// The save file: a KeyValueStore kept in one SQLite database,
//   CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID;
// integers stored as INTEGER, strings as TEXT.
//
// Durability: the journal is WAL with synchronous NORMAL, and every set or delete is its own
// committed transaction, so once a call returns its change survives the process being killed
// (a power cut may lose the last few). Reads come from an in-memory mirror loaded at open.
// A set of the value the file already holds for that key commits nothing (many screens write
// back what they read each time they open).
//
// Never refuses to start. At open, a file that is not a readable store (not a database,
// truncated, failing its quick check, or without a `kv` table of the shape above) is renamed to
// "<path>.corrupt-yyyyMMdd-HHmmss" (local time; "-1", "-2"... added when that name is taken),
// its -wal/-shm/-journal companions with it, a warning naming the new name is logged, and a
// fresh store is started. When the file cannot be opened or written at all (a folder that is not
// writable, a read-only file, a path that is a folder), an error is logged and the store works
// from its mirror alone: persistent() turns false, what the file held is readable if it could be
// read, and later changes last until exit. A read-only file or folder is seen before SQLite
// opens anything, so nothing is created, moved or changed on disk: its values are read without
// writing (through a write-ahead log a crash left, where one can be read). A failed write is
// logged and the mirror keeps it.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "platform/store/key_value_store.h"
#include "platform/store/memory_key_value_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteKeyValueStore final : public KeyValueStore {
  public:
    // Opens the file, creating it (not its folder) when missing.
    explicit SqliteKeyValueStore(std::string path);
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    int32_t GetInt(std::string_view key, int32_t default_value = 0) const override;
    void SetInt(std::string_view key, int32_t value) override;
    std::string GetString(std::string_view key, std::string_view default_value = {}) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    // False when changes reach memory only (the file could not be opened or written).
    bool persistent() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }
    // Changes committed to the file so far: a front end that must copy the file elsewhere
    // after each committed write (the browser's) watches it.
    uint64_t commits() const { return commits_; }

  private:
    struct Attempt;

    void Open();
    Attempt TryOpen();
    Attempt ReadOnly();  // loads the mirror, writing nothing; the database is closed after
    Attempt Validate(bool& empty);
    Attempt LoadMirror();
    Attempt Configure(bool create_table);
    void Close(bool checkpoint);
    bool Saved(std::string_view key) const;           // the file holds what the mirror does
    void Committed(std::string_view key, bool done);  // books a change's outcome

    std::string path_;
    MemoryKeyValueStore mirror_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* delete_all_ = nullptr;
    uint64_t commits_ = 0;
    // Keys whose last change did not reach the file: the mirror holds a value the file lacks,
    // so setting that value again must still be written.
    std::set<std::string, std::less<>> unsaved_;
};

}  // namespace engine
