// The key-value store: a read from the mirror, a committed set through the store, and the same
// single-row upsert on a raw SQLite connection left at its defaults (rollback journal,
// synchronous FULL) for comparison. Files go to the system temporary folder (TMPDIR), so the
// set figures are those of that disk.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/sqlite_key_value_store.h"
#include "platform/store/store_test_support.h"

namespace {

using engine::SqliteKeyValueStore;
using engine::test::ScratchDir;

std::string TempBase() {
    return std::filesystem::temp_directory_path().string();
}

void BM_Store_Get(benchmark::State& state) {
    ScratchDir dir(TempBase());
    SqliteKeyValueStore store(dir.File("save.db"));
    std::vector<std::string> keys;
    for (int i = 0; i < 100; ++i) {
        keys.push_back("level_" + std::to_string(i) + "_stars");
        store.SetInt(keys.back(), i);
    }
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt(keys[next]));
        // Wraps by comparison instead of a division inside the timed loop: after index 99 comes 0.
        next = next + 1 == keys.size() ? 0 : next + 1;
    }
}
BENCHMARK(BM_Store_Get);

void BM_Store_Set(benchmark::State& state) {
    ScratchDir dir(TempBase());
    SqliteKeyValueStore store(dir.File("save.db"));
    // Stops here so that no set figure is reported without a file behind it.
    if (!store.persistent()) {
        state.SkipWithError("the store could not open its file");
        return;
    }
    // Incremented for each set, so consecutive writes carry different values.
    int32_t coins = 0;
    for (auto _ : state)
        store.SetInt("coins", ++coins);
    state.SetLabel("WAL, synchronous NORMAL");
}
BENCHMARK(BM_Store_Set);

// Returns the first column of the first row as text, or an empty string when the statement fails
// to prepare or gives no row. The text belongs to the statement, so it is copied before finalize;
// finalizing a null statement does nothing.
std::string Pragma(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    return result;
}

// The upsert is prepared once and run outside any explicit transaction, so each iteration commits
// on its own, as a single set would.
void BM_Store_SetSqliteDefaults(benchmark::State& state) {
    ScratchDir dir(TempBase());
    const std::string path = dir.File("save.db");
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(db,
                     "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) "
                     "STRICT, WITHOUT ROWID",
                     nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db,
                           "INSERT INTO kv (key, value) VALUES (?1, ?2) "
                           "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                           -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr) != SQLITE_OK) {
        // The message belongs to the connection, so it is read before the close. The upsert is
        // prepared last in the chain, so on this path there is no statement to finalize.
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    int32_t coins = 0;
    bool failed = false;
    for (auto _ : state) {
        // The literal outlives the statement, so SQLITE_STATIC lets SQLite use it without a copy;
        // 5 is its length in bytes.
        sqlite3_bind_text(upsert, 1, "coins", 5, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, ++coins);
        // Failures are only gathered here and reported after the loop.
        failed |= sqlite3_step(upsert) != SQLITE_DONE;
        // A stepped statement must be reset before its parameters can be bound again.
        sqlite3_reset(upsert);
    }
    if (failed) state.SkipWithError("an upsert failed");
    const char* kSynchronous[] = {"OFF", "NORMAL", "FULL", "EXTRA"};
    const int synchronous = std::stoi("0" + Pragma(db, "PRAGMA synchronous"));
    state.SetLabel("journal " + Pragma(db, "PRAGMA journal_mode") + ", synchronous " +
                   (synchronous >= 0 && synchronous < 4 ? kSynchronous[synchronous] : "?"));
    // sqlite3_close refuses a connection that still has open statements, so the upsert goes first.
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_Store_SetSqliteDefaults);

}  // namespace
