#pragma once
// The last lines of the log in memory allocated once, so a crash handler can copy them out with
// nothing but write(2).

#include <array>
#include <atomic>
#include <cstddef>
#include <string_view>

namespace ot {

/// A fixed ring of the most recent log lines; pushing never allocates, reading is signal-safe.
class LogRing {
public:
    static constexpr std::size_t kLines = 200;
    static constexpr std::size_t kLineBytes = 256;  // longer lines are cut; a report stays readable

    /// Keeps a copy of `line` (without its newline), dropping the oldest when full.
    void Push(std::string_view line);
    /// Writes the kept lines, oldest first, one per line, to `fd` using only write(2).
    void WriteTo(int fd) const;
    /// Number of lines kept (at most kLines).
    std::size_t size() const;
    /// The i-th kept line, oldest first (i < size()).
    std::string_view Line(std::size_t i) const;

private:
    std::array<std::array<char, kLineBytes>, kLines> lines_{};
    std::array<std::size_t, kLines> lengths_{};
    std::atomic<std::size_t> pushed_{0};
};

}  // namespace ot
