/*
 * Sends each log line to the installed sinks and implements the console, file and memory sinks.
 * All Log functions work on one process-wide state, the sink list and the level, guarded by a
 * single mutex. Log::Write holds that mutex while it calls the sinks, so their output comes out
 * one line at a time, and a sink's Write must not call back into Log, because the mutex is not
 * recursive. The memory sink has a second lock of its own, since readers reach it without going
 * through Log.
 */
#include "platform/runtime/log.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
    LogLevel level = LogLevel::Info;
};

// Built on the first call, so logging works even from constructors of static objects in other
// source files.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Off:
            return "off";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "?";
}

// Matches the whole text, case included: "warn" gives Warning, while "Warn" returns false and
// leaves out as it was.
bool ParseLogLevel(std::string_view text, LogLevel& out) {
    struct Entry {
        std::string_view name;
        LogLevel level;
    };
    static constexpr Entry kNames[] = {{"debug", LogLevel::Debug},     {"info", LogLevel::Info},
                                       {"warning", LogLevel::Warning}, {"warn", LogLevel::Warning},
                                       {"error", LogLevel::Error},     {"off", LogLevel::Off}};
    for (const auto& e : kNames) {
        if (e.name == text) {
            out = e.level;
            return true;
        }
    }
    return false;
}

void ConsoleLogSink::Write(LogLevel level, std::string_view text) {
    // The length is passed explicitly because a string_view need not end in a null character.
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()),
                 text.data());
}

// Append mode keeps the lines of earlier runs. When the open fails, file_ stays null and Write
// drops its lines without an error; ok() tells the two cases apart.
FileLogSink::FileLogSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

FileLogSink::~FileLogSink() {
    if (file_) std::fclose(file_);
}

void FileLogSink::Write(LogLevel level, std::string_view text) {
    if (!file_) return;
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    // Keeps only the part below a second, because strftime stops at whole seconds: 12,007 ms since
    // the epoch gives 7, printed as "007".
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
    std::fprintf(file_, "%s.%03d [%s] %.*s\n", stamp, static_cast<int>(ms), LogLevelName(level),
                 static_cast<int>(text.size()), text.data());
    // Hands the line to the system at once, so it is not lost in the stdio buffer if the process
    // crashes.
    std::fflush(file_);
}

void MemoryLogSink::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
}

// Returns a copy, so the caller can walk it while other threads go on logging.
std::vector<LogLine> MemoryLogSink::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool MemoryLogSink::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(fragment) != std::string::npos;
    });
}

bool MemoryLogSink::Contains(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(fragment) != std::string::npos;
    });
}

void MemoryLogSink::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    for (const auto& sink : s.sinks) {
        // Off is the highest value, so with that level set even Error (3 >= 4 is false) reaches
        // only the sinks that receive all levels.
        if (level >= s.level || sink->ReceivesAllLevels()) sink->Write(level, text);
    }
}

void Log::SetLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().level = level;
}

LogLevel Log::level() {
    std::lock_guard lock(State().mutex);
    return State().level;
}

// The sink must not be null, since Write calls through every entry. A sink added twice gets each
// line twice.
void Log::AddSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(State().mutex);
    State().sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(State().mutex);
    auto& v = State().sinks;
    // Removes every entry for this sink; one that is not installed changes nothing.
    v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}

void Log::ClearSinks() {
    std::lock_guard lock(State().mutex);
    State().sinks.clear();
}

}  // namespace engine
