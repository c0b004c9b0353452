#include "platform/core/TimerQueue.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"

namespace ot {

namespace {
// Frame clocks are sums of float steps; a call due "now" must not slip a frame on rounding.
constexpr double kDueEpsilon = 1e-6;
}  // namespace

std::uint32_t TimerQueue::Add(Behaviour* owner, std::string_view name, double due, double period,
                              std::function<void()> fn) {
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        // Room for every slot to be freed, so that freeing one (when a timer fires) never allocates.
        if (free_.capacity() < slots_.capacity()) free_.reserve(slots_.capacity());
    }
    Timer& t = slots_[slot];
    t.fn = std::move(fn);
    t.name.assign(name);
    t.owner = owner;
    t.period = period;
    t.alive = true;
    t.firing = false;
    ++live_;
    Push(due, slot);
    return slot;
}

void TimerQueue::Push(double due, std::uint32_t slot) {
    heap_.push_back({due, seq_++, slot, slots_[slot].generation});
    std::push_heap(heap_.begin(), heap_.end(), Later);
}

void TimerQueue::SiftDownTop() {
    // The top entry got a later due time; move it down to its place (cheaper than pop + push).
    const std::size_t n = heap_.size();
    std::size_t i = 0;
    const Entry moving = heap_[0];
    for (;;) {
        std::size_t child = 2 * i + 1;
        if (child >= n) break;
        if (child + 1 < n && Later(heap_[child], heap_[child + 1])) ++child;
        if (!Later(moving, heap_[child])) break;
        heap_[i] = heap_[child];
        i = child;
    }
    heap_[i] = moving;
}

void TimerQueue::Free(std::uint32_t slot) {
    Timer& t = slots_[slot];
    t.fn = nullptr;
    t.owner = nullptr;
    t.alive = false;
    t.generation++;
    free_.push_back(slot);
}

void TimerQueue::Cancel(std::uint32_t slot) {
    if (slot >= slots_.size() || !slots_[slot].alive) return;
    Timer& t = slots_[slot];
    t.alive = false;
    --live_;
    if (!t.firing) Free(slot);  // a timer cancelled from its own call is freed once the call returns
}

bool TimerQueue::IsPending(std::uint32_t slot) const {
    return slot < slots_.size() && slots_[slot].alive;
}

void TimerQueue::Run(double now) {
    while (!heap_.empty() && heap_.front().due <= now + kDueEpsilon) {
        const Entry e = heap_.front();
        Timer& t = slots_[e.slot];
        if (!t.alive || t.generation != e.generation) {
            std::pop_heap(heap_.begin(), heap_.end(), Later);
            heap_.pop_back();
            continue;
        }
        t.firing = true;
        std::function<void()> fn = std::move(t.fn);
        try {
            fn();
        } catch (const std::exception& ex) {
            Log::Error("timer '", slots_[e.slot].name, "' threw: ", ex.what());
        }
        Timer& after = slots_[e.slot];  // the call may have grown the slot table
        after.firing = false;
        // The call may have pushed new entries; find ours again only if it is no longer on top.
        const bool onTop = heap_.front().slot == e.slot && heap_.front().seq == e.seq;
        if (after.alive && after.period > 0.0) {
            after.fn = std::move(fn);
            if (onTop) {
                heap_.front().due = e.due + after.period;
                heap_.front().seq = seq_++;
                SiftDownTop();
            } else {
                RemoveEntry(e.seq);
                Push(e.due + after.period, e.slot);
            }
            continue;
        }
        if (onTop) {
            std::pop_heap(heap_.begin(), heap_.end(), Later);
            heap_.pop_back();
        } else {
            RemoveEntry(e.seq);
        }
        if (!after.alive) {
            Free(e.slot);
        } else {
            after.alive = false;
            --live_;
            if (after.owner != nullptr) after.owner->ForgetTimer(e.slot);
            Free(e.slot);
        }
    }
}

void TimerQueue::RemoveEntry(std::uint64_t seq) {
    for (std::size_t i = 0; i < heap_.size(); ++i) {
        if (heap_[i].seq == seq) {
            heap_[i] = heap_.back();
            heap_.pop_back();
            std::make_heap(heap_.begin(), heap_.end(), Later);
            return;
        }
    }
}

void TimerQueue::Reserve(std::size_t n) {
    slots_.reserve(n);
    heap_.reserve(n);
    free_.reserve(n);
}

}  // namespace ot
