#pragma once
// Named timers of behaviours on the scaled clock, fired in due-time order.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ot {

class Behaviour;

/// A binary heap of pending calls. Cancelled entries are skipped lazily; firing allocates nothing.
/// Entries due at the same time fire in the order they were scheduled.
class TimerQueue {
public:
    /// Schedules a call and returns its slot; `period` > 0 makes it repeat.
    std::uint32_t Add(Behaviour* owner, std::string_view name, double due, double period, std::function<void()> fn);
    void Cancel(std::uint32_t slot);
    bool IsPending(std::uint32_t slot) const;
    const std::string& NameOf(std::uint32_t slot) const { return slots_[slot].name; }
    /// Fires every call due at or before `now` (a repeating one catches up if a frame was long).
    void Run(double now);
    std::size_t pendingCount() const { return live_; }
    void Reserve(std::size_t n);

private:
    struct Timer {
        std::function<void()> fn;
        std::string name;
        Behaviour* owner = nullptr;
        double period = 0.0;
        std::uint32_t generation = 0;
        bool alive = false;
        bool firing = false;
    };
    struct Entry {
        double due;
        std::uint64_t seq;
        std::uint32_t slot;
        std::uint32_t generation;
    };
    static bool Later(const Entry& a, const Entry& b) { return a.due > b.due || (a.due == b.due && a.seq > b.seq); }
    void Push(double due, std::uint32_t slot);
    void SiftDownTop();
    void RemoveEntry(std::uint64_t seq);
    void Free(std::uint32_t slot);

    std::vector<Timer> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<Entry> heap_;
    std::uint64_t seq_ = 0;
    std::size_t live_ = 0;
};

}  // namespace ot
