#include "platform/anim/AnimatorSystem.h"

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

namespace ot {

AnimatorSystem* AnimatorSystem::Get() {
    Engine* e = Engine::TryGet();
    return e != nullptr ? &e->GetOrAddSystem<AnimatorSystem>() : nullptr;
}

AnimatorSystem* AnimatorSystem::Find() {
    Engine* e = Engine::TryGet();
    return e != nullptr ? e->GetSystem<AnimatorSystem>() : nullptr;
}

void AnimatorSystem::Add(Animator& a) {
    if (a.systemIndex_ >= 0) return;
    a.systemIndex_ = static_cast<int>(animators_.size());
    animators_.push_back(&a);
    ++live_;
}

void AnimatorSystem::Remove(Animator& a) {
    const int i = a.systemIndex_;
    if (i < 0 || static_cast<std::size_t>(i) >= animators_.size() || animators_[static_cast<std::size_t>(i)] != &a)
        return;
    animators_[static_cast<std::size_t>(i)] = nullptr;
    a.systemIndex_ = -1;
    --live_;
    holes_ = true;
}

void AnimatorSystem::Compact() {
    if (!holes_) return;
    holes_ = false;
    std::size_t out = 0;
    for (Animator* a : animators_) {
        if (a == nullptr) continue;
        a->systemIndex_ = static_cast<int>(out);
        animators_[out++] = a;
    }
    animators_.resize(out);
}

void AnimatorSystem::OnAnimation(float deltaTime) {
    Compact();
    const std::size_t count = animators_.size();
    // Animators, their lists and their parts lie wherever their models were made: a horde's walk
    // asks for them in three steps ahead (the animator, then its lists, then its parts), so the
    // memory works on several models at once instead of one wait after another.
    constexpr std::size_t kObjectAhead = 12, kListsAhead = 6, kPartsAhead = 3;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kObjectAhead < count) {
            if (const Animator* a = animators_[i + kObjectAhead]) a->PrefetchSelf();
        }
        if (i + kListsAhead < count) {
            if (const Animator* a = animators_[i + kListsAhead]) a->PrefetchLists();
        }
        if (i + kPartsAhead < count) {
            if (const Animator* a = animators_[i + kPartsAhead]) a->PrefetchParts();
        }
        if (Animator* a = animators_[i]) a->Advance(deltaTime);
    }
    Compact();
}

}  // namespace ot
