/*
 * Stores recent lines in fixed slots picked by a running count of pushes, from which readers work
 * out how many lines are kept and which is oldest.
 */
#include "platform/core/LogRing.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace ot {

void LogRing::Push(std::string_view line) {
    const std::size_t slot = pushed_.load(std::memory_order_relaxed) % kLines;
    const std::size_t n = std::min(line.size(), kLineBytes);
    std::memcpy(lines_[slot].data(), line.data(), n);
    lengths_[slot] = n;
    // Counted last and with release order, so a reader that acquires the new count also sees the
    // bytes and length stored above.
    pushed_.fetch_add(1, std::memory_order_release);
}

std::size_t LogRing::size() const {
    return std::min(pushed_.load(std::memory_order_acquire), kLines);
}

std::string_view LogRing::Line(std::size_t i) const {
    const std::size_t pushed = pushed_.load(std::memory_order_acquire);
    // Once the ring has wrapped, the next slot to be overwritten holds the oldest line: after 205
    // pushes, first is 5.
    const std::size_t first = pushed > kLines ? pushed % kLines : 0;
    const std::size_t slot = (first + i) % kLines;
    return {lines_[slot].data(), std::min(lengths_[slot], kLineBytes)};
}

void LogRing::WriteTo(int fd) const {
    const std::size_t n = size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view line = Line(i);
        if (::write(fd, line.data(), line.size()) < 0 || ::write(fd, "\n", 1) < 0) return;
    }
}

}  // namespace ot
