// Problems found while reading JSON data files. Each names the file, the JSON pointer of the
// value (RFC 6901, "" for the whole document) and what was expected, so one pass over a set of
// files can report everything at once:
//   content/levels/07.json: /enemies/1/HP: expected an integer, found a string
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {

struct JsonError {
    std::string file;
    std::string path;  // JSON pointer; empty for the file or the document as a whole
    std::string message;

    // "file: path: message", or "file: message" when the path is empty.
    std::string ToString() const;
};

class JsonErrors {
  public:
    // An error equal to one already held is dropped, so a value that several reads trip over
    // is reported once.
    void Add(std::string_view file, std::string_view path, std::string_view message);

    const std::vector<JsonError>& list() const { return errors_; }
    bool empty() const { return errors_.empty(); }
    size_t size() const { return errors_.size(); }
    // Every error's ToString(), in the order found, one a line (no trailing newline).
    std::string Joined() const;

  private:
    std::vector<JsonError> errors_;
    std::unordered_set<std::string> seen_;
};

}  // namespace engine
