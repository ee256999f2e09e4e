/*
 * Collects errors in the order found, treating two with the same formatted text as one.
 */
#include "platform/json/json_errors.h"

namespace engine {

std::string JsonError::ToString() const {
    std::string text = file;
    text += ": ";
    if (!path.empty()) {
        text += path;
        text += ": ";
    }
    text += message;
    return text;
}

void JsonErrors::Add(std::string_view file, std::string_view path, std::string_view message) {
    JsonError error{std::string(file), std::string(path), std::string(message)};
    // Must run before the move below, which empties the error's strings. The insert's second is
    // false when the text is already held.
    if (!seen_.insert(error.ToString()).second) return;
    errors_.push_back(std::move(error));
}

std::string JsonErrors::Joined() const {
    std::string text;
    for (const JsonError& error : errors_) {
        if (!text.empty()) text += '\n';
        text += error.ToString();
    }
    return text;
}

}  // namespace engine
