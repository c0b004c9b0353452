/*
 * Sets up logging and the crash handler for a run, then writes the heading with version and
 * content digest. Without a private state folder the run goes on with a warning, but with neither
 * log file nor crash handler.
 */
#include "app/RunDiagnostics.h"

#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include "platform/core/CrashHandler.h"
#include "platform/core/Log.h"
#include "platform/core/LogFile.h"
#include "platform/core/StateDirectory.h"
#include "platform/replay/AssetDigest.h"

namespace ot {

std::unique_ptr<RunDiagnostics> RunDiagnostics::Start(const CommandLine& cl,
                                                      const std::vector<std::filesystem::path>& assetRoots) {
    std::unique_ptr<RunDiagnostics> d(new RunDiagnostics());
    LogLevel level = LogLevel::Info;
    Log::ParseLevel(cl.logLevel, level);
    // Without --verbose the echo level is never lower than Warning, even when the log level is.
    Log::SetEchoLevel(cl.verbose ? level : std::max(level, LogLevel::Warning));
    Log::SetFile(-1, level);

    const std::filesystem::path dir = StateDirectory::Path();
    std::string error;
    if (StateDirectory::MakePrivate(dir, error)) {
        d->file_ = LogFile::Open(dir, level, error);
        if (!error.empty()) Log::Warning("log: ", error);
        if (!CrashHandler::Install(dir, OT_VERSION))
            Log::Warning("crash reports: the folder name ", dir.string(), " is too long");
    } else {
        Log::Warning("log: no log file this time (", error, ")");
    }
    Log::Note("oldtown ", OT_VERSION);
    Log::Note("content: ", AssetDigest::Of(assetRoots).Text());
    if (d->file_) Log::Note("log: ", d->file_->path().string(), " at level ", Log::LevelName(level));
    return d;
}

// Defined here, where LogFile is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
RunDiagnostics::~RunDiagnostics() = default;

[[noreturn]] __attribute__((noinline)) void CrashOnPurpose(const std::string& how) {
    Log::Error("crashing on purpose (--debug-crash ", how, ")");
    if (how == "segv") {
        std::raise(SIGSEGV);
    } else if (how == "exception") {
        throw std::runtime_error("a test of the crash report");
    }
    // Reached for "abort", for an unknown word, and if raise returns.
    std::abort();
}

}  // namespace ot
