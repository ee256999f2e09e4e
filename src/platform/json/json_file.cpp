#include "platform/json/json_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include <fmt/format.h>

namespace engine {
namespace {

// nlohmann's text is "[json.exception.parse_error.101] parse error at line 1, column 5: syntax
// error while parsing value - invalid literal; last read: '<text>'". Keep what went wrong, drop
// the prefix (the position is computed here) and the quoted text, which may be a secret.
std::string ParseReason(const char* what) {
    std::string text(what);
    if (const size_t dash = text.find(" - "); dash != std::string::npos) {
        text.erase(0, dash + 3);
    } else if (const size_t colon = text.find(": "); colon != std::string::npos) {
        text.erase(0, colon + 2);
    }
    if (const size_t lastRead = text.find("; last read:"); lastRead != std::string::npos) {
        text.erase(lastRead);
    }
    return text;
}

// Follows the parser through the document, so an error the parser raises without a position
// (a number too large for a double) can still name the value's JSON pointer.
class PointerTracker {
  public:
    bool operator()(int, nlohmann::json::parse_event_t event, const nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                stack_.push_back({event == Event::array_start, 0, {}});
                break;
            case Event::key:
                if (!stack_.empty()) stack_.back().key = parsed.get<std::string>();
                break;
            case Event::object_end:
            case Event::array_end:
                if (!stack_.empty()) stack_.pop_back();
                NextElement();
                break;
            case Event::value:
                NextElement();
                break;
        }
        return true;
    }

    // The pointer of the value being read now.
    std::string Pointer() const {
        nlohmann::json::json_pointer pointer;
        for (const Frame& f : stack_) {
            pointer /= f.array ? std::to_string(f.index) : f.key;
        }
        return pointer.to_string();
    }

  private:
    struct Frame {
        bool array;
        size_t index;
        std::string key;
    };
    void NextElement() {
        if (!stack_.empty() && stack_.back().array) ++stack_.back().index;
    }
    std::vector<Frame> stack_;
};

}  // namespace

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string_view file,
                                            JsonErrors& errors) {
    // The callback is copied into the parser; the shared tracker outlives it for the message.
    auto tracker = std::make_shared<PointerTracker>();
    try {
        return nlohmann::json::parse(
            text.begin(), text.end(),
            [tracker](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
                return (*tracker)(depth, event, parsed);
            });
    } catch (const nlohmann::json::out_of_range&) {
        // The only one the parser raises: a number beyond the range of a double (1e400).
        errors.Add(file, tracker->Pointer(), "number too large (beyond the range of a double)");
        return std::nullopt;
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte is the 1-based offset of the character the parser stopped at.
        const size_t stop = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        size_t line = 1;
        size_t lineStart = 0;
        for (size_t i = 0; i < stop; ++i) {
            if (text[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        }
        errors.Add(file, "",
                   fmt::format("invalid JSON at line {}, column {}: {}", line, stop - lineStart + 1,
                               ParseReason(e.what())));
        return std::nullopt;
    } catch (const nlohmann::json::exception&) {
        errors.Add(file, tracker->Pointer(), "the JSON parser refused this value");
        return std::nullopt;
    }
}

std::optional<nlohmann::json> LoadJsonFile(const std::string& path, JsonErrors& errors) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        errors.Add(path, "", "file not found");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!std::filesystem::is_regular_file(path, ec) || !in) {
        errors.Add(path, "", "cannot read the file");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseJsonText(text.str(), path, errors);
}

}  // namespace engine
