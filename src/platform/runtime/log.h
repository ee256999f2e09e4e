// The runtime log: one plain line per call, the caller's text unchanged. Lines go to every
// installed sink (console, the game's log file, a memory sink in tests). Never log secrets.
#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

const char* LogLevelName(LogLevel level);
// Parses "debug", "info", "warning" (or "warn"), "error", "off"; false when unknown.
bool ParseLogLevel(std::string_view text, LogLevel& out);

struct LogLine {
    LogLevel level;
    std::string text;
};

class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
    // A sink that wants every line whatever the log level (the memory sink of tests).
    virtual bool ReceivesAllLevels() const { return false; }
};

// Writes "[level] text" to stderr.
class ConsoleLogSink final : public LogSink {
  public:
    void Write(LogLevel level, std::string_view text) override;
};

// Appends "yyyy-mm-dd hh:mm:ss.mmm [level] text" to a file, flushed per line.
class FileLogSink final : public LogSink {
  public:
    explicit FileLogSink(const std::string& path);
    ~FileLogSink() override;
    bool ok() const { return file_ != nullptr; }
    void Write(LogLevel level, std::string_view text) override;

  private:
    std::FILE* file_ = nullptr;
};

// Keeps every line; tests read it.
class MemoryLogSink final : public LogSink {
  public:
    void Write(LogLevel level, std::string_view text) override;
    bool ReceivesAllLevels() const override { return true; }
    std::vector<LogLine> lines() const;
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

class Log {
  public:
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Lines below the level are dropped (memory sinks see everything from Debug up).
    static void SetLevel(LogLevel level);
    static LogLevel level();

    // Sinks are shared, so a sink stays valid while it is installed; safe from any thread.
    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    static void ClearSinks();
};

}  // namespace engine
