#pragma once
// The engine's log: levelled messages to stderr and the run's log file, with counters and a capture
// buffer so tests can ask what was logged, and a ring of the last lines for crash reports.

#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/LogRing.h"

namespace ot {

/// Severity of a message; `Silent` as an echo level echoes nothing.
enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Silent = 4 };

/// One logged line, kept in the capture buffer.
struct LogEntry {
    LogLevel level;
    std::string text;
};

/// Process-wide log. Messages are echoed to stderr (unless muted) and counted per level; those at
/// the file level also go, stamped with the seconds since start and their level, to the log file
/// (when one is set) and to the ring of recent lines.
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
    /// An info line that always reaches the log file whatever its level: what heads every log
    /// (version, content, renderer, audio device).
    template <class... Args>
    static void Note(const Args&... args) {
        Emit(LogLevel::Info, Concat(args...), true);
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
    /// Sends stamped lines of at least `level` to `fd` (not owned; -1: no file) and the recent ring.
    static void SetFile(int fd, LogLevel level);
    /// The most recent stamped lines (at the file level), for a crash report.
    static const LogRing& Recent();
    /// Seconds since the process started (the stamp on each line).
    static double SecondsSinceStart();
    /// "debug", "info", "warning", "error", "silent".
    static const char* LevelName(LogLevel level);
    /// Reads one of the names above; false when it is none of them.
    static bool ParseLevel(std::string_view name, LogLevel& level);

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

private:
    static void Emit(LogLevel level, std::string_view text, bool alwaysToFile);
};

}  // namespace ot
