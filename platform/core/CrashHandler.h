#pragma once
// Crash reports: a fatal signal or an uncaught exception leaves crash-<date>-<time>.txt in the state
// folder with the version, the cause, a backtrace, the last log lines and the scene.

#include <filesystem>
#include <string_view>

namespace ot {

/// Process-wide crash reporter. The signal handler only writes its own new file and the one line
/// on stderr, with async-signal-safe calls, then lets the signal end the process as it would have.
class CrashHandler {
public:
    /// Reports go into `dir` (which must exist). Handles SIGSEGV, SIGBUS, SIGFPE, SIGILL and
    /// SIGABRT, and std::terminate (an uncaught exception). False when `dir` is too long to keep.
    static bool Install(const std::filesystem::path& dir, std::string_view version);
    /// Names the scene a report mentions; the engine calls it when a scene is loaded.
    static void SetScene(std::string_view name);
    /// The report written by the last crash of this process (empty before one), for tests.
    static const char* lastReport();
};

}  // namespace ot
