// A store that lives in memory only: the backend of tests, and the read mirror of the file
// backend. Strings may hold any bytes, zeros included.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "platform/store/key_value_store.h"

namespace engine {

class MemoryKeyValueStore final : public KeyValueStore {
  public:
    using Value = std::variant<int32_t, std::string>;

    int32_t GetInt(std::string_view key, int32_t default_value = 0) const override;
    void SetInt(std::string_view key, int32_t value) override;
    std::string GetString(std::string_view key, std::string_view default_value = {}) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    std::size_t size() const { return values_.size(); }
    // Whether the key holds exactly this value, of this type.
    bool Holds(std::string_view key, int32_t value) const;
    bool Holds(std::string_view key, std::string_view value) const;

  private:
    // Lets lookups take a string_view without building a std::string per read.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const {
            return std::hash<std::string_view>{}(key);
        }
    };

    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
};

}  // namespace engine
