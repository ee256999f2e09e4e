/*
 * Turns each event into one line of JSON text and sends it to one of two places, chosen by whether
 * the path is empty: a list in memory, or a file opened for appending, so lines of earlier runs
 * stay. The mutex guards the count, the list and the file writes.
 */
#include "platform/services/analytics_log.h"

#include "platform/runtime/clock.h"
#include "platform/runtime/log.h"

namespace engine {

AnalyticsLog::AnalyticsLog(std::string path) : path_(std::move(path)) {
    if (path_.empty()) return;
    file_ = std::fopen(path_.c_str(), "ab");
    if (!file_) {
        // Uses up the single warning.
        warned_ = true;
        Log::Warning("Analytics: cannot open " + path_ + "; events are not recorded");
    }
}

AnalyticsLog::~AnalyticsLog() {
    if (file_) std::fclose(file_);
}

void AnalyticsLog::Write(nlohmann::ordered_json line) {
    if (timestamps_) line["time"] = Clock::Now().ToString();
    // Invalid UTF-8 in a caller's text is replaced rather than thrown.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::lock_guard lock(mutex_);
    // Counted before the destination is chosen, so an event dropped for want of a file counts too.
    ++count_;
    if (path_.empty()) {
        memory_.push_back(std::move(text));
        return;
    }
    if (!file_) return;
    text.push_back('\n');
    const bool written =
        std::fwrite(text.data(), 1, text.size(), file_) == text.size() && std::fflush(file_) == 0;
    if (!written && !warned_) {
        warned_ = true;
        Log::Warning("Analytics: writing " + path_ + " failed; events may be lost");
    }
}

std::vector<std::string> AnalyticsLog::lines() const {
    std::lock_guard lock(mutex_);
    return memory_;
}

size_t AnalyticsLog::count() const {
    std::lock_guard lock(mutex_);
    return count_;
}

}  // namespace engine
