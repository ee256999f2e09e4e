// Reading a JSON data file into a document, with its problems reported to a JsonErrors:
//   content/lands.json: file not found
//   content/lands.json: invalid JSON at line 3, column 7: unexpected '}'; expected ...
// Parse messages never quote the text around the error, so a file holding secrets can be
// reported safely.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/json/json_errors.h"

namespace engine {

// The document, or nothing when the file cannot be read or is not valid JSON.
std::optional<nlohmann::json> LoadJsonFile(const std::string& path, JsonErrors& errors);

// The same for text already in memory; file names it in the messages.
std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string_view file,
                                            JsonErrors& errors);

}  // namespace engine
