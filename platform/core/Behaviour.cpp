/*
 * Ties a behaviour to the engine: its enabled state, its default hooks and its timers. The timers
 * live in the engine's TimerQueue, while timers_ lists the slots belonging to this behaviour, so
 * both must change together. Without an engine, the timer calls do nothing.
 */
#include "platform/core/Behaviour.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace ot {

namespace {
constexpr std::uint8_t kUnusedUpdate = 1;
constexpr std::uint8_t kUnusedFixed = 2;
constexpr std::uint8_t kUnusedLate = 4;
}  // namespace

Behaviour::~Behaviour() {
    if (Engine* e = Engine::TryGet()) e->ForgetBehaviour(*this);
}

void Behaviour::Update() {
    // Reached only when no override replaces the hook or an override calls the base; the bit
    // records that.
    unusedHooks_ |= kUnusedUpdate;
}
void Behaviour::FixedUpdate() {
    unusedHooks_ |= kUnusedFixed;
}
void Behaviour::LateUpdate() {
    unusedHooks_ |= kUnusedLate;
}

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Without a game object only the flag is stored.
    if (Engine* e = Engine::TryGet(); e != nullptr && gameObject_ != nullptr) e->RefreshLive(*this);
}

void Behaviour::Invoke(std::string_view name, float delay, std::function<void()> fn) {
    AddTimer(name, delay, 0.0f, std::move(fn));
}

void Behaviour::InvokeRepeating(std::string_view name, float delay, float period, std::function<void()> fn) {
    // Written as a negation so that NaN is caught too; period 0 means a single run.
    if (!(period > 0.0f)) {
        Log::Error("InvokeRepeating '", name, "': period must be > 0 (got ", period, "); running once");
        period = 0.0f;
    }
    AddTimer(name, delay, period, std::move(fn));
}

void Behaviour::AddTimer(std::string_view name, float delay, float period, std::function<void()> fn) {
    Engine* e = Engine::TryGet();
    // On a template, the request is dropped and fn is never called.
    if (e == nullptr || gameObject_ == nullptr || gameObject_->isTemplate()) return;
    // A negative or NaN delay counts as 0: at time 10, a delay of -2 is due at 10.
    const double due = e->clock().time + std::max(0.0f, delay);
    timers_.push_back(e->timers().Add(this, name, due, period, std::move(fn)));
}

void Behaviour::ForgetTimer(std::uint32_t slot) {
    auto it = std::find(timers_.begin(), timers_.end(), slot);
    // Order does not matter, so the last slot fills the gap; an unknown slot is ignored.
    if (it != timers_.end()) {
        *it = timers_.back();
        timers_.pop_back();
    }
}

void Behaviour::CancelInvoke(std::string_view name) {
    Engine* e = Engine::TryGet();
    if (e == nullptr) return;
    TimerQueue& q = e->timers();
    // No step forward after a removal, since the last slot has moved to i and is still unchecked:
    // removing 7 from 7, 8, 9 leaves 9, 8.
    for (std::size_t i = 0; i < timers_.size();) {
        const std::uint32_t slot = timers_[i];
        if (q.NameOf(slot) == name) {
            timers_[i] = timers_.back();
            timers_.pop_back();
            q.Cancel(slot);
        } else {
            ++i;
        }
    }
}

void Behaviour::CancelInvoke() {
    Engine* e = Engine::TryGet();
    if (e == nullptr) return;
    std::vector<std::uint32_t> slots;
    // Emptied first, so the loop walks a private list that changes to timers_ cannot disturb.
    slots.swap(timers_);
    for (std::uint32_t slot : slots) e->timers().Cancel(slot);
}

bool Behaviour::IsInvoking(std::string_view name) const {
    Engine* e = Engine::TryGet();
    if (e == nullptr) return false;
    for (std::uint32_t slot : timers_) {
        if (e->timers().NameOf(slot) == name) return true;
    }
    return false;
}

}  // namespace ot
