// `zoofight --check-content`: loads and validates every content file of the game, collecting
// every problem instead of stopping at the first. Each loader that reads a content file adds
// its call here, so one run reports everything a designer broke.
#pragma once

#include <string>

#include "platform/json/json_errors.h"

namespace content {

// Checks every file under contentDir; returns how many files were checked. Problems go to
// errors (each names the file, the JSON path and what was expected).
int CheckAllContent(const std::string& contentDir, engine::JsonErrors& errors);

}  // namespace content
