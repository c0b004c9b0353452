/*
 * Runs tweens stored as pooled records: Add fills a slot and returns a handle of slot and id,
 * OnTweens advances the slots in active_, and Tween's methods reach their record through Lookup.
 * Killing only sets a flag; Compact, run before and after the stage's loop, frees the driver and
 * recycles the slot, so active_ does not shrink and no driver is destroyed while the loop is
 * running. Drivers and completion callbacks run outside code that may call Add and reallocate
 * records_, so a Record reference must be fetched again before it is used after such a call.
 */
#include "platform/anim/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/anim/AnimConstants.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace ot {

namespace {
// Ids are unique for the whole process, so a handle kept from an earlier engine never matches.
std::uint64_t g_nextTweenId = 1;
constexpr double kMaxCyclesPerStep = 1e9;  // keeps the cycle count in range for absurdly short cycles
}  // namespace

TweenSystem* TweenSystem::Get() {
    Engine* e = Engine::TryGet();
    return e != nullptr ? &e->GetOrAddSystem<TweenSystem>() : nullptr;
}

TweenSystem* TweenSystem::Find() {
    Engine* e = Engine::TryGet();
    return e != nullptr ? e->GetSystem<TweenSystem>() : nullptr;
}

Tween TweenSystem::Add(const Object* target, std::unique_ptr<TweenDriver> driver, float duration) {
    if (!driver) return {};
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[slot];
    r = Record{};
    r.id = g_nextTweenId++;
    if (target != nullptr) {
        r.target = target->handle();
        r.hasTarget = true;
    }
    r.driver = std::move(driver);
    // A negative, infinite or NaN duration becomes 0, which Advance finishes on the first step
    // after the delay.
    r.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    r.ease = anim::kDefaultEase;
    active_.push_back(slot);
    return Tween(slot, r.id);
}

TweenSystem::Record* TweenSystem::Lookup(const Tween& t) {
    // A default handle is slot 0 with id 0, and a freed slot also has id 0, so without the first
    // test such a handle would match a free slot 0.
    if (t.id_ == 0 || t.slot_ >= records_.size()) return nullptr;
    Record& r = records_[t.slot_];
    return r.id == t.id_ && !r.killed ? &r : nullptr;
}

const TweenSystem::Record* TweenSystem::Lookup(const Tween& t) const {
    return const_cast<TweenSystem*>(this)->Lookup(t);
}

bool TweenSystem::TargetAlive(const Record& r) const {
    return !r.hasTarget || Object::IsAlive(r.target);
}

std::size_t TweenSystem::activeCount() const {
    std::size_t n = 0;
    for (std::uint32_t slot : active_) {
        const Record& r = records_[slot];
        if (!r.killed && TargetAlive(r)) ++n;
    }
    return n;
}

void TweenSystem::EnsureStarted(Record& r) {
    if (r.started) return;
    r.started = true;
    r.delayLeft = 0.0f;
    r.driver->Start();
}

void TweenSystem::ApplyProgress(Record& r) {
    const float p = r.duration > 0.0f ? std::clamp(r.elapsed / r.duration, 0.0f, 1.0f) : 1.0f;
    // Odd cycles of a Yoyo run backwards by mirroring the progress before easing, so they retrace
    // the same curve: at p 0.25 the driver gets the ease of 0.75.
    const bool forward = r.loopType == LoopType::Restart || r.loopsDone % 2 == 0;
    r.driver->Apply(EaseValue(r.ease, forward ? p : 1.0f - p));
}

void TweenSystem::Finish(std::uint32_t slot) {
    {
        Record& r = records_[slot];
        // The last cycle has index loops - 1, and an odd one runs backwards: 2 Yoyo cycles end on
        // the start value, 3 on the end value.
        const bool endsBackward = r.loopType == LoopType::Yoyo && r.loops > 0 && (r.loops - 1) % 2 == 1;
        r.driver->Apply(endsBackward ? 0.0f : 1.0f);
    }
    Record& r = records_[slot];  // the setter may have made tweens and moved the records
    // A setter that killed the tween also cancels its completion callback.
    if (r.killed) return;
    const std::uint64_t id = r.id;
    r.complete = true;
    r.playing = false;
    r.elapsed = r.duration;
    if (r.loops > 0) r.loopsDone = r.loops;
    // Moved out for the call: the callback may add tweens, which can move the records.
    std::function<void()> callback = std::move(r.onComplete);
    if (callback) {
        try {
            callback();
        } catch (const std::exception& ex) {
            Log::Error("tween completion callback threw: ", ex.what());
        }
    }
    Record& after = records_[slot];
    if (after.id != id) return;
    // Put back so that a kept or restarted tween reports its next completion too, unless the
    // callback set a new one.
    if (!after.onComplete) after.onComplete = std::move(callback);
    // A callback that restarted the tween keeps it; one that rewound it (paused) still lets it go.
    if (after.autoKill && !after.playing) after.killed = true;
}

void TweenSystem::Advance(std::uint32_t slot, float deltaTime, float unscaledDeltaTime) {
    Record& r = records_[slot];
    if (r.killed || !r.playing || r.complete) return;
    if (!TargetAlive(r)) {
        r.killed = true;  // dies quietly with its target
        return;
    }
    float step = r.unscaled ? unscaledDeltaTime : deltaTime;
    // A zero step still lets an unstarted tween through: at time scale 0, one without delay reads
    // its start value and is applied once at progress 0.
    if (!(step > 0.0f) && r.started) return;
    if (!r.started) {
        if (r.delayLeft > 0.0f) {
            r.delayLeft -= step;
            if (r.delayLeft > 0.0f) return;
            // The time beyond the delay counts towards the first cycle: 0.01 s left and a step of
            // 0.016 s leave a step of 0.006 s.
            step = -r.delayLeft;
        }
        EnsureStarted(r);
    }
    Record& s = records_[slot];
    if (s.killed) return;
    if (s.duration <= 0.0f) {
        Finish(slot);
        return;
    }
    s.elapsed += step;
    if (s.elapsed >= s.duration) {
        // Several cycles may pass in one step: with a duration of 0.5 and elapsed at 1.2,
        // floor(2.4) gives 2 whole cycles and 0.2 is carried over. Of 3 loops with none done, 2 is
        // below 3 and the tween goes on; with one already done it finishes.
        const double cycles = std::min(std::floor(static_cast<double>(s.elapsed) / s.duration), kMaxCyclesPerStep);
        const auto whole = static_cast<std::int64_t>(cycles);
        if (s.loops > 0 && s.loopsDone + whole >= s.loops) {
            Finish(slot);
            return;
        }
        // An endless tween needs only the parity, which picks the Yoyo direction; keeping it at 0
        // or 1 stops the count from growing without bound.
        s.loopsDone = s.loops > 0 ? s.loopsDone + whole : (s.loopsDone + whole) % 2;
        s.elapsed = static_cast<float>(static_cast<double>(s.elapsed) - cycles * s.duration);
        // Rounding to float, or the cap on cycles, can leave elapsed outside the cycle; it then
        // begins at 0.
        if (s.elapsed < 0.0f || s.elapsed >= s.duration) s.elapsed = 0.0f;
    }
    ApplyProgress(s);
}

void TweenSystem::OnTweens(float deltaTime, float unscaledDeltaTime) {
    Compact();
    // Only the tweens alive at the start of the stage move; ones made meanwhile wait a frame.
    const std::size_t count = active_.size();
    // Indexed, not iterated, because a callback that adds a tween may reallocate active_.
    for (std::size_t i = 0; i < count; ++i) Advance(active_[i], deltaTime, unscaledDeltaTime);
    Compact();
}

void TweenSystem::Compact() {
    std::erase_if(active_, [this](std::uint32_t slot) {
        Record& r = records_[slot];
        if (!r.killed && TargetAlive(r)) return false;
        r.driver.reset();
        r.onComplete = nullptr;
        // Clearing the id makes old handles fail Lookup at once, before the slot is given out
        // again.
        r.id = 0;
        r.killed = false;
        free_.push_back(slot);
        return true;
    });
}

int TweenSystem::KillAll(const Object& target, bool complete) {
    const ObjectHandle h = target.handle();
    const auto* go = dynamic_cast<const GameObject*>(&target);
    // Handles are gathered first because completion callbacks may add tweens and so change
    // active_. Complete and Kill look each one up again, so one already killed by an earlier
    // callback is skipped, though still counted in the result.
    std::vector<Tween> matches;
    for (std::uint32_t slot : active_) {
        const Record& r = records_[slot];
        if (r.killed || !r.hasTarget) continue;
        bool match = r.target == h;
        if (!match && go != nullptr) {
            const auto* c = dynamic_cast<const Component*>(Object::Resolve(r.target));
            match = c != nullptr && &c->gameObject() == go;
        }
        if (match) matches.push_back(Tween(slot, r.id));
    }
    for (const Tween& t : matches) {
        if (complete) Complete(t);
        Kill(t);
    }
    return static_cast<int>(matches.size());
}

void TweenSystem::Pause(const Tween& t) {
    if (Record* r = Lookup(t)) r->playing = false;
}

void TweenSystem::Play(const Tween& t) {
    if (Record* r = Lookup(t); r != nullptr && !r->complete) r->playing = true;
}

void TweenSystem::Rewind(const Tween& t) {
    Record* r = Lookup(t);
    if (r == nullptr) return;
    // A driver that has not started holds no start value yet; TransformTweenDriver, for one, would
    // write zeros.
    const bool apply = r->started && TargetAlive(*r);
    r->playing = false;
    r->complete = false;
    r->started = false;  // the start value is read again (it is what Apply(0) writes) after the delay
    r->elapsed = 0.0f;
    r->loopsDone = 0;
    r->delayLeft = r->delay;
    if (apply) r->driver->Apply(0.0f);
}

void TweenSystem::Complete(const Tween& t) {
    Record* r = Lookup(t);
    if (r == nullptr || r->complete || r->loops < 0) return;
    if (!TargetAlive(*r)) {
        r->killed = true;
        return;
    }
    // Needed even when jumping to the end: a Yoyo of 2 cycles ends on the start value, which has
    // to be read first.
    EnsureStarted(*r);
    if (Lookup(t) == nullptr) return;
    Finish(t.slot_);
}

void TweenSystem::Kill(const Tween& t) {
    if (Record* r = Lookup(t)) r->killed = true;
}

// --- the handle -------------------------------------------------------------------------------

namespace {
// Uses Find, so a call on a handle does not install the tween system; without one the call does
// nothing.
template <class F>
void WithRecord(F&& f) {
    if (TweenSystem* s = TweenSystem::Find()) f(*s);
}
}  // namespace

bool Tween::isActive() const {
    const TweenSystem* s = TweenSystem::Find();
    if (s == nullptr) return false;
    const auto* r = s->Lookup(*this);
    return r != nullptr && s->TargetAlive(*r);
}

bool Tween::isPlaying() const {
    const TweenSystem* s = TweenSystem::Find();
    if (s == nullptr) return false;
    const auto* r = s->Lookup(*this);
    return r != nullptr && s->TargetAlive(*r) && r->playing && !r->complete;
}

bool Tween::isComplete() const {
    const TweenSystem* s = TweenSystem::Find();
    const auto* r = s != nullptr ? s->Lookup(*this) : nullptr;
    return r != nullptr && r->complete;
}

int Tween::completedLoops() const {
    const TweenSystem* s = TweenSystem::Find();
    const auto* r = s != nullptr ? s->Lookup(*this) : nullptr;
    return r != nullptr ? static_cast<int>(r->loopsDone) : 0;
}

Tween& Tween::Pause() {
    WithRecord([&](TweenSystem& s) { s.Pause(*this); });
    return *this;
}

Tween& Tween::Play() {
    WithRecord([&](TweenSystem& s) { s.Play(*this); });
    return *this;
}

Tween& Tween::Rewind() {
    WithRecord([&](TweenSystem& s) { s.Rewind(*this); });
    return *this;
}

Tween& Tween::Restart() {
    // Rewind also clears the complete flag, without which Play would refuse a finished tween.
    Rewind();
    return Play();
}

Tween& Tween::Complete() {
    WithRecord([&](TweenSystem& s) { s.Complete(*this); });
    return *this;
}

void Tween::Kill(bool complete) {
    WithRecord([&](TweenSystem& s) {
        // Kill is still needed after Complete: it ends tweens that are endless, kept by autoKill
        // false, or restarted by their own callback.
        if (complete) s.Complete(*this);
        s.Kill(*this);
    });
}

Tween& Tween::SetEase(Ease ease) {
    WithRecord([&](TweenSystem& s) {
        if (auto* r = s.Lookup(*this)) r->ease = ease;
    });
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    WithRecord([&](TweenSystem& s) {
        if (auto* r = s.Lookup(*this)) {
            // 0 becomes 1 and -5 becomes -1, so loops is either -1 or at least 1.
            r->loops = count < 0 ? -1 : std::max(1, count);
            r->loopType = type;
        }
    });
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    WithRecord([&](TweenSystem& s) {
        if (auto* r = s.Lookup(*this)) {
            r->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
            // Once the tween has started, a new delay takes effect only after a Rewind, which
            // copies it to delayLeft.
            if (!r->started) r->delayLeft = r->delay;
        }
    });
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    WithRecord([&](TweenSystem& s) {
        if (auto* r = s.Lookup(*this)) r->unscaled = unscaled;
    });
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    WithRecord([&](TweenSystem& s) {
        if (auto* r = s.Lookup(*this)) r->onComplete = std::move(callback);
    });
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    WithRecord([&](TweenSystem& s) {
        if (auto* r = s.Lookup(*this)) r->autoKill = autoKill;
    });
    return *this;
}

}  // namespace ot
