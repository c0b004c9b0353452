/*
 * Keeps each behaviour's position in the list inside the behaviour itself, at hookIndex_[which_]
 * with -1 for absent, so adding, removing and membership tests need no search.
 */
#include "platform/core/HookList.h"

#include "platform/core/Behaviour.h"

namespace ot {

void HookList::Add(Behaviour& b) {
    if (b.hookIndex_[which_] >= 0) return;
    b.hookIndex_[which_] = static_cast<std::int32_t>(items_.size());
    items_.push_back(&b);
}

void HookList::Remove(Behaviour& b) {
    const std::int32_t i = b.hookIndex_[which_];
    if (i < 0) return;
    items_[static_cast<std::size_t>(i)] = nullptr;
    b.hookIndex_[which_] = -1;
    ++holes_;
    // Compacting during a walk would shift entries under the walker, so it waits. Otherwise, with
    // four entries, the third removal triggers it (3 > 2).
    if (walking_ == 0 && holes_ > items_.size() / 2) Compact();
}

bool HookList::Contains(const Behaviour& b) const {
    return b.hookIndex_[which_] >= 0;
}

void HookList::Compact() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Behaviour* b = items_[i];
        if (b == nullptr) continue;
        b->hookIndex_[which_] = static_cast<std::int32_t>(out);
        items_[out++] = b;
    }
    items_.resize(out);
    holes_ = 0;
}

}  // namespace ot
