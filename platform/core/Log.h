#pragma once
// The engine's log: levelled messages to stderr, with counters and a capture buffer so tests can
// ask what was logged.

#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ot {

/// Severity of a message; `Silent` as an echo level echoes nothing.
enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Silent = 4 };

/// One logged line, kept in the capture buffer.
struct LogEntry {
    LogLevel level;
    std::string text;
};

/// Process-wide log. Messages are echoed to stderr (unless muted) and counted per level.
class Log {
public:
    static void Write(LogLevel level, std::string_view text);

    template <class... Args>
    static void Debug(const Args&... args) {
        Write(LogLevel::Debug, Concat(args...));
    }
    template <class... Args>
    static void Info(const Args&... args) {
        Write(LogLevel::Info, Concat(args...));
    }
    template <class... Args>
    static void Warning(const Args&... args) {
        Write(LogLevel::Warning, Concat(args...));
    }
    template <class... Args>
    static void Error(const Args&... args) {
        Write(LogLevel::Error, Concat(args...));
    }

    /// Number of messages of that level since the last Reset.
    static std::size_t Count(LogLevel level);
    /// True when a message of at least `minLevel` containing `fragment` was logged since the last Reset.
    static bool Contains(std::string_view fragment, LogLevel minLevel = LogLevel::Debug);
    /// Number of messages containing `fragment` (any level) since the last Reset.
    static std::size_t CountContaining(std::string_view fragment);
    /// The captured messages (the most recent kCaptureLimit), oldest first.
    static const std::vector<LogEntry>& Entries();
    /// Clears counters and the capture buffer.
    static void Reset();
    /// Lowest level echoed to stderr; Debug by default, the test runner raises it.
    static void SetEchoLevel(LogLevel level);

    static constexpr std::size_t kCaptureLimit = 4096;

    template <class... Args>
    static std::string Concat(const Args&... args) {
        if constexpr (sizeof...(Args) == 1 && (std::is_convertible_v<Args, std::string_view> && ...)) {
            return std::string(std::string_view(args...));
        } else {
            std::ostringstream out;
            (out << ... << args);
            return out.str();
        }
    }
};

}  // namespace ot
