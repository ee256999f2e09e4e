/*
 * Keeps integers and strings in one hash map of variants, so the latest set decides a key's type.
 * Reads look the key up, then test the held type, and treat a mismatch like a missing key. The
 * Holds overloads let SqliteKeyValueStore skip writes that would change nothing.
 */
#include "platform/store/memory_key_value_store.h"

namespace engine {

int32_t MemoryKeyValueStore::GetInt(std::string_view key, int32_t default_value) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return default_value;
    // Null when the key holds a string, where std::get would throw: a key set to "5" gives the
    // default, not 5.
    const int32_t* value = std::get_if<int32_t>(&it->second);
    return value ? *value : default_value;
}

void MemoryKeyValueStore::SetInt(std::string_view key, int32_t value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
    } else {
        it->second = value;
    }
}

std::string MemoryKeyValueStore::GetString(std::string_view key,
                                           std::string_view default_value) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::string(default_value);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(default_value);
}

void MemoryKeyValueStore::SetString(std::string_view key, std::string_view value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::string(value));
    } else if (std::string* held = std::get_if<std::string>(&it->second)) {
        held->assign(value);  // reuses the held buffer
    } else {
        // The key held an integer; assigning switches the variant to a string.
        it->second = std::string(value);
    }
}

bool MemoryKeyValueStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void MemoryKeyValueStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    // Erasing by iterator avoids building a std::string from the key.
    if (it != values_.end()) values_.erase(it);
}

// A missing key matches nothing, not even 0, which GetInt would return for it by default; so the
// SQLite store still writes a first 0.
bool MemoryKeyValueStore::Holds(std::string_view key, int32_t value) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return false;
    const int32_t* held = std::get_if<int32_t>(&it->second);
    return held && *held == value;
}

bool MemoryKeyValueStore::Holds(std::string_view key, std::string_view value) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return false;
    const std::string* held = std::get_if<std::string>(&it->second);
    return held && *held == value;
}

void MemoryKeyValueStore::DeleteAll() {
    values_.clear();
}

}  // namespace engine
