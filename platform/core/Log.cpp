#include "platform/core/Log.h"

#include <array>
#include <cstdio>

namespace ot {
namespace {

struct LogState {
    std::array<std::size_t, 5> counts{};
    std::vector<LogEntry> entries;
    LogLevel echoLevel = LogLevel::Debug;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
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

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    s.counts[static_cast<std::size_t>(level)]++;
    if (s.entries.size() >= kCaptureLimit) s.entries.erase(s.entries.begin(), s.entries.begin() + kCaptureLimit / 2);
    s.entries.push_back({level, std::string(text)});
    if (level >= s.echoLevel) {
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
    return State().entries;
}

void Log::Reset() {
    LogState& s = State();
    s.counts = {};
    s.entries.clear();
}

void Log::SetEchoLevel(LogLevel level) {
    State().echoLevel = level;
}

}  // namespace ot
