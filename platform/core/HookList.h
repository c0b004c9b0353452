#pragma once
// A list of behaviours that want one hook per frame, safe to change while it is being walked.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ot {

class Behaviour;

/// Removal leaves a hole (filled on the next compaction); additions during a walk wait for the next walk.
class HookList {
public:
    explicit HookList(int which) : which_(which) {}
    void Add(Behaviour& b);
    void Remove(Behaviour& b);
    bool Contains(const Behaviour& b) const;
    std::size_t size() const { return items_.size() - holes_; }
    /// Calls `f(behaviour)` for every entry present when the walk began and still present.
    template <class F>
    void Walk(F&& f) {
        const std::size_t n = items_.size();
        ++walking_;
        for (std::size_t i = 0; i < n; ++i) {
            // Hundreds of behaviours made wherever their objects were: ask for one a few ahead.
            if (i + 4 < n) __builtin_prefetch(items_[i + 4]);
            if (Behaviour* b = items_[i]) f(*b);
        }
        --walking_;
        if (walking_ == 0 && holes_ > 0) Compact();
    }
    void Reserve(std::size_t n) { items_.reserve(n); }

private:
    void Compact();
    std::vector<Behaviour*> items_;
    std::size_t holes_ = 0;
    int walking_ = 0;
    int which_;
};

}  // namespace ot
