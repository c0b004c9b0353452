/*
 * Takes each message through one locked path: it is counted and captured in memory, then stamped
 * for the recent ring and the file, then echoed to stderr. File and echo each have their own
 * level, while counts and captured entries ignore both, so queries also find messages that were
 * never written out. The setters and queries work on the same single state object.
 */
#include "platform/core/Log.h"

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <mutex>

namespace ot {
namespace {

// Taken when the program starts, so every line's stamp counts from the same moment.
const std::chrono::steady_clock::time_point g_start = std::chrono::steady_clock::now();

struct LogState {
    std::mutex mutex;
    std::array<std::size_t, 5> counts{};
    std::vector<LogEntry> entries;
    LogLevel echoLevel = LogLevel::Debug;
    LogLevel fileLevel = LogLevel::Debug;
    int fd = -1;
    LogRing recent;
};

LogState& State() {
    // Built on first use, so it is ready for whichever caller logs first.
    static LogState state;
    return state;
}

// One stamped line, newline included; cut to fit the buffer.
std::size_t FormatLine(std::array<char, 4096>& out, double seconds, LogLevel level, std::string_view text) {
    const int head = std::snprintf(out.data(), out.size(), "%10.3f %-7s ", seconds, Log::LevelName(level));
    std::size_t n = head > 0 ? static_cast<std::size_t>(head) : 0;
    // One byte is held back for the newline. A usual head takes 10 + 1 + 7 + 1 = 19 characters,
    // leaving 4096 - 19 - 1 = 4076 for the text; the captured entry keeps a longer text whole.
    const std::size_t room = out.size() - n - 1;
    const std::size_t take = text.size() < room ? text.size() : room;
    text.copy(out.data() + n, take);
    n += take;
    out[n++] = '\n';
    return n;
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Silent:
            return "silent";
    }
    return "?";
}

bool Log::ParseLevel(std::string_view name, LogLevel& level) {
    // Compares against LevelName so both directions share one spelling. The match is exact, and
    // `level` is left alone when nothing fits.
    for (LogLevel l : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Silent}) {
        if (name == LevelName(l)) {
            level = l;
            return true;
        }
    }
    return false;
}

double Log::SecondsSinceStart() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
}

void Log::Write(LogLevel level, std::string_view text) {
    Emit(level, text, false);
}

void Log::Emit(LogLevel level, std::string_view text, bool alwaysToFile) {
    LogState& s = State();
    const std::lock_guard lock(s.mutex);
    s.counts[static_cast<std::size_t>(level)]++;
    // At the limit the oldest entries go in one block, so the shifting is not repeated for every
    // message. Text queries no longer see them, but the counts still include them.
    if (s.entries.size() >= kCaptureLimit) s.entries.erase(s.entries.begin(), s.entries.begin() + kCaptureLimit / 2);
    s.entries.push_back({level, std::string(text)});
    // The ring gets the line, without its newline, even when no file is set. A failed write sets
    // fd to -1, which stops file output until SetFile supplies another.
    if (level >= s.fileLevel || alwaysToFile) {
        std::array<char, 4096> line;
        const std::size_t n = FormatLine(line, SecondsSinceStart(), level, text);
        s.recent.Push({line.data(), n - 1});
        // Unbuffered, so the file holds every line even when the process dies right after.
        if (s.fd >= 0 && ::write(s.fd, line.data(), n) < 0) s.fd = -1;
    }
    if (level >= s.echoLevel) {
        // The length is passed along because a string_view need not end in a null.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    }
}

std::size_t Log::Count(LogLevel level) {
    return State().counts[static_cast<std::size_t>(level)];
}

bool Log::Contains(std::string_view fragment, LogLevel minLevel) {
    for (const LogEntry& e : State().entries) {
        if (e.level >= minLevel && e.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

std::size_t Log::CountContaining(std::string_view fragment) {
    std::size_t n = 0;
    for (const LogEntry& e : State().entries) {
        if (e.text.find(fragment) != std::string::npos) ++n;
    }
    return n;
}

const std::vector<LogEntry>& Log::Entries() {
    // This is the live list, not a copy: later messages may move or drop its entries.
    return State().entries;
}

void Log::Reset() {
    LogState& s = State();
    const std::lock_guard lock(s.mutex);
    // Levels, the file and the recent ring stay as they are.
    s.counts = {};
    s.entries.clear();
}

void Log::SetEchoLevel(LogLevel level) {
    LogState& s = State();
    const std::lock_guard lock(s.mutex);
    s.echoLevel = level;
}

void Log::SetFile(int fd, LogLevel level) {
    LogState& s = State();
    const std::lock_guard lock(s.mutex);
    // The earlier descriptor is not closed here; that stays with whoever opened it. A negative
    // value turns file output off.
    s.fd = fd;
    s.fileLevel = level;
}

const LogRing& Log::Recent() {
    return State().recent;
}

}  // namespace ot
