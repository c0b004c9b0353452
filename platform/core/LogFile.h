#pragma once
// The run's log file: oldtown.log in the state folder, the two runs before it kept beside it.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Log.h"

namespace ot {

/// Owns the open log file and hands it to Log for as long as it lives.
class LogFile {
public:
    static constexpr int kKeptRuns = 3;  // oldtown.log, oldtown.log.1, oldtown.log.2

    /// Shifts oldtown.log → .1 → .2 in `dir` (the oldest is dropped), opens a fresh oldtown.log
    /// (never through a symbolic link) and sends lines of at least `level` to it. Null with
    /// `error` set when the file cannot be written; the game then logs to stderr alone.
    static std::unique_ptr<LogFile> Open(const std::filesystem::path& dir, LogLevel level, std::string& error);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    LogFile(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}

    std::filesystem::path path_;
    int fd_ = -1;
};

}  // namespace ot
