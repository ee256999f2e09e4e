#include "platform/json/json_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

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

}  // namespace

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string_view file,
                                            JsonErrors& errors) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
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
