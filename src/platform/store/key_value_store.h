// Persistent settings and progress: 32-bit integers and strings by key. Integers and strings
// share one key space: setting either kind replaces whatever the key held, and reading a key as
// the other kind gives the caller's default. Backends: MemoryKeyValueStore (tests) and
// SqliteKeyValueStore (the save file).
//
// Calls come from one thread at a time (the main loop); reads never touch the disk. A backend
// never throws for a failed write: it logs the failure and keeps the value in memory, so the
// game goes on. The SQLite backend also keeps working from memory alone when its file cannot be
// opened or written at all (it logs an error once); what is set then lasts only until exit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;

    // The integer under the key; the default when the key is missing or holds a string.
    virtual int32_t GetInt(std::string_view key, int32_t default_value = 0) const = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;

    // The string under the key; the default when the key is missing or holds an integer.
    virtual std::string GetString(std::string_view key,
                                  std::string_view default_value = {}) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    // True when the key holds a value of either kind.
    virtual bool HasKey(std::string_view key) const = 0;
    // Removing a missing key is not an error.
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
};

}  // namespace engine
