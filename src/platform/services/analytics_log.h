// The one sink of the local analytics services: one JSON object a line, appended to a file
// (`analytics.jsonl` in the data folder; the caller gives the path), flushed per line, in the
// order the events were sent, whichever service sent them. Keys keep their insertion order.
//
// Lines carry no time stamp by default, so two runs of the same replay write byte-for-byte
// the same file; SetTimestamps(true) appends "time" (the game clock, "yyyy-MM-dd HH:mm:ss") as
// the last key of each line.
//
// A log made without a path keeps its lines in memory instead (tests, runs without a data
// folder). A file that cannot be opened or written is reported once as a warning; the events
// are dropped and the game goes on.
#pragma once

#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class AnalyticsLog {
  public:
    AnalyticsLog() = default;
    explicit AnalyticsLog(std::string path);
    ~AnalyticsLog();
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    const std::string& path() const { return path_; }
    // False when the file could not be opened.
    bool ok() const { return path_.empty() || file_ != nullptr; }

    void SetTimestamps(bool on) { timestamps_ = on; }
    bool timestamps() const { return timestamps_; }

    void Write(nlohmann::ordered_json line);

    // Lines of a log without a file (each without its newline); empty for a file log.
    std::vector<std::string> lines() const;
    // Lines written since construction.
    size_t count() const;

  private:
    std::string path_;
    std::FILE* file_ = nullptr;
    bool timestamps_ = false;
    bool warned_ = false;
    size_t count_ = 0;
    std::vector<std::string> memory_;
    mutable std::mutex mutex_;
};

}  // namespace engine
