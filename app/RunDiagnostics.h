#pragma once
// What a run leaves for a bug report: the log file with its heading, and the crash reporter.

#include <filesystem>
#include <memory>
#include <vector>

#include "app/CommandLine.h"

namespace ot {

class LogFile;

/// Set up first thing in a run: stderr shows warnings and errors (everything at the log level
/// with --verbose), the state folder gets the run's log and, on a crash, its report.
class RunDiagnostics {
public:
    static std::unique_ptr<RunDiagnostics> Start(const CommandLine& cl,
                                                 const std::vector<std::filesystem::path>& assetRoots);
    ~RunDiagnostics();
    RunDiagnostics(const RunDiagnostics&) = delete;
    RunDiagnostics& operator=(const RunDiagnostics&) = delete;

private:
    RunDiagnostics() = default;
    std::unique_ptr<LogFile> file_;
};

/// The hidden --debug-crash option: ends the run the way a fault would ("abort", "segv" or
/// "exception"), so the crash report can be tested.
[[noreturn]] void CrashOnPurpose(const std::string& how);

}  // namespace ot
