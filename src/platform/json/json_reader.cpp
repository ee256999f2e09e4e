/*
 * Reads typed values out of a parsed JSON document and reports problems to a shared JsonErrors,
 * returning a fallback so the caller can go on and find more. A reader has a path and a state:
 * Present, Missing or Silent. Field and Index go through Child, which settles the new reader's
 * state; the typed reads go through Check, which decides whether the node may be used. Readers
 * point into the document and at the error list, so both must outlive them.
 */
#include "platform/json/json_reader.h"

#include <algorithm>

#include <fmt/format.h>

namespace engine {
namespace {

// "an integer from 1 to 5", "an integer of at least 0", "a number of at most 2.5", or the bare
// noun with `unbounded` when both limits are the type's own.
template <class T>
std::string RangeWords(const char* noun, T min, T max, T lowest, T highest, const char* unbounded) {
    // Tested first, so each one-sided form below is reached only when the limit it names is a real
    // one.
    if (min <= lowest && max >= highest) return fmt::format("{}{}", noun, unbounded);
    if (max >= highest) return fmt::format("{} of at least {}", noun, min);
    if (min <= lowest) return fmt::format("{} of at most {}", noun, max);
    return fmt::format("{} from {} to {}", noun, min, max);
}

std::string CountWords(size_t count) {
    return fmt::format("{} {}", count, count == 1 ? "item" : "items");
}

// Uses the JSON writer for the quotes and escapes. The replace handler substitutes invalid UTF-8,
// where the default one would throw while an error is being worded.
std::string Quoted(std::string_view text) {
    return nlohmann::json(std::string(text))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

const char* JsonTypeWord(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        // A literal such as 2.0 is stored as a float, so ReadInt refuses it with "expected an
        // integer, found a number".
        case nlohmann::json::value_t::number_float:
            return "a number";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "a value";
    }
}

// Escapes the key as a JSON pointer needs: "a/b" under /x gives /x/a~1b. Working character by
// character keeps the ~ of a fresh escape from being escaped again.
std::string JsonPointerChild(std::string_view path, std::string_view key) {
    std::string out(path);
    out += '/';
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

std::string JsonPointerChild(std::string_view path, size_t index) {
    return fmt::format("{}/{}", path, index);
}

JsonReader::JsonReader(const nlohmann::json& root, std::string file, JsonErrors& errors)
    : node_(&root), file_(std::move(file)), errors_(&errors) {}

// Takes the file and error list from the parent but not its node; Child sets that only when the
// value exists.
JsonReader::JsonReader(const JsonReader& parent, std::string path)
    : file_(parent.file_), path_(std::move(path)), errors_(parent.errors_) {}

// True also for a key whose value is null. Adds no error when this node is absent or not an
// object.
bool JsonReader::Has(std::string_view key) const {
    return present() && node_->is_object() && node_->contains(key);
}

// A child reader at `childPath`. `container` is the word for what this node must be ("an
// object"); `find` returns the child node of a present container, or null when it is absent.
template <class Find>
JsonReader JsonReader::Child(std::string childPath, const char* container, bool isContainer,
                             Find find) const {
    JsonReader child(*this, std::move(childPath));
    switch (state_) {
        // The problem above was already reported, so the silence is handed down and one mistake
        // gives one error.
        case State::Silent:
            child.state_ = State::Silent;
            break;
        case State::Missing:
            child.state_ = State::Missing;
            // Hands down the topmost missing container. If /a is absent, a required read of /a/b/c
            // reports "/a: missing, expected an object", and JsonErrors drops the repeats from its
            // other fields.
            child.missingPath_ = missingExpected_ ? missingPath_ : path_;
            child.missingExpected_ = missingExpected_ ? missingExpected_ : container;
            break;
        case State::Present:
            if (!isContainer) {
                // The error goes to this node's path, not the child's, because this node has the
                // wrong type.
                Error(fmt::format("expected {}, found {}", container, JsonTypeWord(*node_)));
                child.state_ = State::Silent;
            } else if (const nlohmann::json* node = find()) {
                child.node_ = node;
            } else {
                // Not an error yet: an optional read will take its fallback, and a required one
                // reports the absence through Check.
                child.state_ = State::Missing;
            }
            break;
    }
    return child;
}

JsonReader JsonReader::Field(std::string_view key) const {
    // The state is tested first because node_ can be used only when Present. Child calls the
    // lambda only when this is true, so the lambda needs no test of its own.
    const bool isObject = state_ == State::Present && node_->is_object();
    return Child(JsonPointerChild(path_, key), "an object", isObject,
                 [&]() -> const nlohmann::json* {
                     auto it = node_->find(key);
                     return it != node_->end() ? &*it : nullptr;
                 });
}

JsonReader JsonReader::Index(size_t index) const {
    const bool isArray = state_ == State::Present && node_->is_array();
    return Child(JsonPointerChild(path_, index), "an array", isArray,
                 [&]() -> const nlohmann::json* {
                     // An index past the end gives a missing reader, just as an absent key does.
                     return index < node_->size() ? &(*node_)[index] : nullptr;
                 });
}

void JsonReader::Error(std::string_view message) const {
    errors_->Add(file_, path_, message);
}

void JsonReader::ReportMissing(const char* expected) const {
    // Set when a container above is what is missing; the error then names that container and its
    // type instead of this value.
    if (missingExpected_) {
        errors_->Add(file_, missingPath_, fmt::format("missing, expected {}", missingExpected_));
    } else {
        Error(fmt::format("missing, expected {}", expected));
    }
}

// True only for a present node of the right kind, so callers may use node_ after it. With required
// false only absence is excused: a wrong type, an explicit null included, is still reported.
// Callers put present() first in ofKind, as that argument is evaluated before the state is looked
// at here.
bool JsonReader::Check(bool ofKind, const char* expected, bool required) const {
    switch (state_) {
        case State::Silent:
            return false;
        case State::Missing:
            if (required) ReportMissing(expected);
            return false;
        case State::Present:
            if (!ofKind)
                Error(fmt::format("expected {}, found {}", expected, JsonTypeWord(*node_)));
            return ofKind;
    }
    return false;
}

int32_t JsonReader::ReadInt(int32_t fallback, int32_t min, int32_t max, bool required) const {
    const bool isInt = present() && (node_->is_number_integer() || node_->is_number_unsigned());
    if (!Check(isInt, "an integer", required)) return fallback;
    // Compare in 64 bits (or as unsigned above that) so huge values are reported, not wrapped.
    bool inRange;
    if (node_->is_number_unsigned()) {
        const uint64_t v = node_->get<uint64_t>();
        // The test against kIntMax must precede the casts: 18446744073709551615 would become -1
        // and could pass a negative min.
        inRange = v <= static_cast<uint64_t>(kIntMax) && static_cast<int64_t>(v) >= min &&
                  static_cast<int64_t>(v) <= max;
    } else {
        const int64_t v = node_->get<int64_t>();
        inRange = v >= min && v <= max;
    }
    if (!inRange) {
        Error(fmt::format(
            "expected {}, found {}",
            RangeWords("an integer", min, max, kIntMin, kIntMax, " that fits in 32 bits"),
            node_->dump()));
        // An out-of-range value is replaced by the fallback, not clamped to the nearer limit.
        return fallback;
    }
    return node_->get<int32_t>();
}

float JsonReader::ReadFloat(float fallback, float min, float max, bool required) const {
    if (!Check(present() && node_->is_number(), "a number", required)) return fallback;
    const double v = node_->get<double>();
    // Compared as a double before narrowing, so 1e300 is refused instead of overflowing the float.
    // The negated form would also refuse NaN.
    if (!(v >= min && v <= max)) {
        Error(fmt::format(
            "expected {}, found {}",
            RangeWords("a number", min, max, kFloatMin, kFloatMax, " that fits in a float"),
            node_->dump()));
        return fallback;
    }
    return static_cast<float>(v);
}

int32_t JsonReader::Int(int32_t min, int32_t max) const {
    // The 0 returned after an error may lie outside min to max, so the error list is what tells a
    // failed read.
    return ReadInt(0, min, max, true);
}

int32_t JsonReader::IntOr(int32_t fallback, int32_t min, int32_t max) const {
    return ReadInt(fallback, min, max, false);
}

float JsonReader::Float(float min, float max) const {
    return ReadFloat(0, min, max, true);
}

float JsonReader::FloatOr(float fallback, float min, float max) const {
    return ReadFloat(fallback, min, max, false);
}

bool JsonReader::Bool() const {
    // A failed check gives false, and get is reached only for a real boolean.
    return Check(present() && node_->is_boolean(), "a boolean", true) && node_->get<bool>();
}

bool JsonReader::BoolOr(bool fallback) const {
    return Check(present() && node_->is_boolean(), "a boolean", false) ? node_->get<bool>()
                                                                       : fallback;
}

std::string JsonReader::String() const {
    if (!Check(present() && node_->is_string(), "a string", true)) return {};
    return node_->get<std::string>();
}

std::string JsonReader::StringOr(std::string_view fallback) const {
    if (!Check(present() && node_->is_string(), "a string", false)) return std::string(fallback);
    return node_->get<std::string>();
}

size_t JsonReader::OneOf(std::initializer_list<std::string_view> words) const {
    std::string list;
    for (std::string_view word : words) {
        if (!list.empty()) list += ", ";
        list += Quoted(word);
    }
    // Built before the check, because a missing or wrongly typed value is reported with the list
    // of words too.
    const std::string expected = "one of " + list;
    if (!Check(present() && node_->is_string(), expected.c_str(), true)) return 0;
    const std::string& value = node_->get_ref<const std::string&>();
    const auto it = std::find(words.begin(), words.end(), value);
    if (it == words.end()) {
        Error(fmt::format("expected {}, found {}", expected, Quoted(value)));
        // A failed read gives the same index as the first word; the reported error tells the two
        // apart.
        return 0;
    }
    // The position in the caller's list: with "easy", "hard", the text "hard" gives 1.
    return static_cast<size_t>(it - words.begin());
}

std::vector<JsonReader> JsonReader::ReadArray(size_t minCount, size_t maxCount,
                                              bool required) const {
    std::vector<JsonReader> items;
    if (!Check(present() && node_->is_array(), "an array", required)) return items;
    const size_t count = node_->size();
    // A wrong count gives one error and no items, never a shortened list. With both limits 2 and
    // three items the text is "expected an array of 2 items, found 3 items".
    if (count < minCount || count > maxCount) {
        constexpr size_t kNoLimit = std::numeric_limits<size_t>::max();
        std::string expected;
        if (minCount == maxCount) {
            expected = "an array of " + CountWords(minCount);
        } else if (maxCount == kNoLimit) {
            expected = "an array of at least " + CountWords(minCount);
        } else if (minCount == 0) {
            expected = "an array of at most " + CountWords(maxCount);
        } else {
            expected = fmt::format("an array of {} to {} items", minCount, maxCount);
        }
        Error(fmt::format("expected {}, found {}", expected, CountWords(count)));
        return items;
    }
    items.reserve(count);
    // Going through Index gives each item its own path, such as /enemies/1, for later errors.
    for (size_t i = 0; i < count; ++i)
        items.push_back(Index(i));
    return items;
}

std::vector<JsonReader> JsonReader::Array() const {
    return ReadArray(0, std::numeric_limits<size_t>::max(), true);
}

std::vector<JsonReader> JsonReader::Array(size_t minCount, size_t maxCount) const {
    return ReadArray(minCount, maxCount, true);
}

std::vector<JsonReader> JsonReader::ArrayOrEmpty() const {
    // Absence gives an empty list quietly, but a value that is not an array is still reported.
    return ReadArray(0, std::numeric_limits<size_t>::max(), false);
}

bool JsonReader::Object() const {
    return Check(present() && node_->is_object(), "an object", true);
}

void JsonReader::RejectUnknownKeys(std::initializer_list<std::string_view> allowed) const {
    // An absent object has no keys to refuse, so only a value of another type is reported here.
    if (!Check(present() && node_->is_object(), "an object", false)) return;
    for (const auto& [key, value] : node_->items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            // Reported at the key's own path, and the loop goes on so that one pass lists every
            // unknown key.
            errors_->Add(file_, JsonPointerChild(path_, key), "unknown key");
        }
    }
}

}  // namespace engine
