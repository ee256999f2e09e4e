// LogManager: the logging entry points of the shared base namespace. Formats are composite
// ("{0}", "{1}", doubled braces for literal ones), the same syntax as fmt's positional fields.
#pragma once

#include <fmt/format.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/engine.h"

namespace Kovex::Base {

// What a failed LogManager::Assert raises.
class AssertionException : public std::runtime_error {
  public:
    explicit AssertionException(const std::string& message) : std::runtime_error(message) {}
};

class LogManager {
  public:
    static void Log(std::string_view message) { engine::Log::Info(message); }
    template <class... Args>
    requires(sizeof...(Args) > 0) static void Log(std::string_view format, const Args&... args) {
        engine::Log::Info(Format(format, args...));
    }

    static void LogWarning(std::string_view message, const engine::Object* context) {
        engine::Log::Warning(WithContext(message, context));
    }
    template <class... Args>
    static void LogWarning(const engine::Object* context, std::string_view format,
                           const Args&... args) {
        engine::Log::Warning(WithContext(Format(format, args...), context));
    }

    // Logs only when the condition is false; the text is formatted only then.
    static void Warning(bool condition, std::string_view message,
                        const engine::Object* context = nullptr) {
        if (!condition) engine::Log::Warning(WithContext(message, context));
    }
    template <class... Args>
    requires(sizeof...(Args) > 0) static void Warning(bool condition, const engine::Object* context,
                                                      std::string_view format,
                                                      const Args&... args) {
        if (!condition) engine::Log::Warning(WithContext(Format(format, args...), context));
    }

    static void Assert(bool condition) {
        if (!condition) throw AssertionException("");
    }
    static void Assert(bool condition, std::string_view message) {
        if (!condition) throw AssertionException(std::string(message));
    }
    template <class... Args>
    requires(sizeof...(Args) > 0) static void Assert(bool condition, std::string_view format,
                                                     const Args&... args) {
        if (!condition) throw AssertionException(Format(format, args...));
    }

    // A composite format; a format that does not fit its arguments is logged as it stands.
    template <class... Args>
    static std::string Format(std::string_view format, const Args&... args) {
        try {
            return fmt::vformat(format, fmt::make_format_args(args...));
        } catch (const fmt::format_error&) {
            return std::string(format);
        }
    }

  private:
    static std::string WithContext(std::string_view message, const engine::Object* context);
};

}  // namespace Kovex::Base
