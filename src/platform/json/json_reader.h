// A typed cursor over a parsed JSON document. Game code walks a content file into its structs
// with it; every problem goes to a JsonErrors with the file, the JSON pointer and what was
// expected, and the read returns a default so the walk goes on and finds the next problem.
//
//   JsonReader level(json, "content/levels/07.json", errors);
//   for (const JsonReader& enemy : level.Field("enemies").Array()) {
//       info.HP = enemy.Field("HP").Int(1, 100000);
//       info.speed = enemy.Field("speed").FloatOr(1.0f);
//       enemy.RejectUnknownKeys({"HP", "speed"});
//   }
//
// Rules:
// - Int, Float, Bool, String, OneOf, Array and Object are required: a missing value is an error.
//   The ...Or forms are optional: a missing value gives the fallback. A value that is there but
//   of the wrong type or out of range is an error either way.
// - A missing parent is reported once, at the parent ("/look: missing, expected an object"),
//   and only when something below it is required.
// - Below a value of the wrong type nothing more is reported: reads return defaults.
// - Int takes JSON integers only (5.0 is "a number"); Float takes any number.
// - Messages of type errors never quote the value; range and one-of errors do, so a caller
//   reading a secret checks its shape itself and reports through Error().
//
// The reader points into the document: keep the nlohmann::json alive while readers are used.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json/json_errors.h"

namespace engine {

// "an integer", "a number", "a boolean", "a string", "an array", "an object" or "null".
const char* JsonTypeWord(const nlohmann::json& value);

// The JSON pointer of key or index under path, with "~" and "/" escaped.
std::string JsonPointerChild(std::string_view path, std::string_view key);
std::string JsonPointerChild(std::string_view path, size_t index);

class JsonReader {
  public:
    // A reader of the whole document; path "".
    JsonReader(const nlohmann::json& root, std::string file, JsonErrors& errors);

    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }
    // The value is there (it may still be of any type).
    bool present() const { return state_ == State::Present; }
    // This is an object that has the key.
    bool Has(std::string_view key) const;
    // The raw value, or null when not present.
    const nlohmann::json* node() const { return present() ? node_ : nullptr; }

    // Children. On a present value of another type these report "expected an object" (or
    // "an array") once and give a reader whose reads are silent defaults.
    JsonReader Field(std::string_view key) const;
    JsonReader Index(size_t index) const;

    int32_t Int() const { return Int(kIntMin, kIntMax); }
    int32_t Int(int32_t min, int32_t max) const;
    int32_t IntOr(int32_t fallback) const { return IntOr(fallback, kIntMin, kIntMax); }
    int32_t IntOr(int32_t fallback, int32_t min, int32_t max) const;

    float Float() const { return Float(kFloatMin, kFloatMax); }
    float Float(float min, float max) const;
    float FloatOr(float fallback) const { return FloatOr(fallback, kFloatMin, kFloatMax); }
    float FloatOr(float fallback, float min, float max) const;

    bool Bool() const;
    bool BoolOr(bool fallback) const;

    std::string String() const;
    std::string StringOr(std::string_view fallback) const;

    // The index of the word the string equals; 0 after an error.
    size_t OneOf(std::initializer_list<std::string_view> words) const;

    // The items, each with its own path. Empty after an error. The count form also checks the
    // number of items.
    std::vector<JsonReader> Array() const;
    std::vector<JsonReader> Array(size_t minCount, size_t maxCount) const;
    std::vector<JsonReader> ArrayOrEmpty() const;

    // True when this is an object; otherwise reports it (a missing one only when required).
    bool Object() const;

    // Reports every key of this object that is not among allowed, at the key's own path, in
    // key order (the document keeps its keys sorted).
    void RejectUnknownKeys(std::initializer_list<std::string_view> allowed) const;

    // Records a problem of the caller's own at this path.
    void Error(std::string_view message) const;

    static constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
    static constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
    static constexpr float kFloatMin = std::numeric_limits<float>::lowest();
    static constexpr float kFloatMax = std::numeric_limits<float>::max();

  private:
    enum class State {
        Present,  // node_ is the value
        Missing,  // not in the document
        Silent,   // under a value of the wrong type, already reported
    };

    JsonReader(const JsonReader& parent, std::string path);
    template <class Find>
    JsonReader Child(std::string childPath, const char* container, bool isContainer,
                     Find find) const;

    // Reports a required value that is missing: at this path, or at the missing ancestor.
    void ReportMissing(const char* expected) const;
    // True when present and of the kind; otherwise reports as required or optional says.
    bool Check(bool ofKind, const char* expected, bool required) const;
    int32_t ReadInt(int32_t fallback, int32_t min, int32_t max, bool required) const;
    float ReadFloat(float fallback, float min, float max, bool required) const;
    std::vector<JsonReader> ReadArray(size_t minCount, size_t maxCount, bool required) const;

    const nlohmann::json* node_ = nullptr;
    std::string file_;
    std::string path_;
    JsonErrors* errors_ = nullptr;
    State state_ = State::Present;
    // For a missing value below a missing ancestor: the ancestor's path and what it had to be.
    std::string missingPath_;
    const char* missingExpected_ = nullptr;
};

}  // namespace engine
