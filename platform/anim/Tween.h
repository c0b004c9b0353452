#pragma once
// A handle to one running tween: a small value that stays safe to use after the tween has died.

#include <cstdint>
#include <functional>

#include "platform/anim/Ease.h"

namespace ot {

/// How a looping tween starts its next cycle: from the start again, or back the way it came.
enum class LoopType { Restart, Yoyo };

/// Made by the Tweens helpers. Every call on a dead (completed and killed, or never made) tween
/// does nothing, and the queries answer false. Setters return the handle so they chain:
///   Tweens::MoveY(t, 2.0f, 0.7f).SetEase(Ease::InSine).SetLoops(-1, LoopType::Yoyo);
/// Tweens die when they complete (after their completion callback) unless SetAutoKill(false),
/// when they are killed, and quietly, without callback, when the object they are bound to is destroyed.
class Tween {
public:
    Tween() = default;

    /// Alive: not killed, not finished-and-removed, target not destroyed.
    bool isActive() const;
    /// Alive, not paused and not yet complete (a tween waiting out its delay counts as playing).
    bool isPlaying() const;
    /// Reached its end (only observable on tweens kept with SetAutoKill(false)).
    bool isComplete() const;
    /// Whole cycles finished so far (for endless loops only its evenness is kept).
    int completedLoops() const;

    Tween& Pause();
    /// Resumes a paused tween; a completed one stays complete (use Restart).
    Tween& Play();
    /// Back to the start value (and the start of its delay), paused.
    Tween& Rewind();
    /// Rewind, then play.
    Tween& Restart();
    /// Jumps to the end value and runs the completion callback. Endless tweens have no end and
    /// ignore it.
    Tween& Complete();
    /// Stops the tween where it is, without its callback; with `complete`, completes it first.
    void Kill(bool complete = false);

    Tween& SetEase(Ease ease);
    /// `count` cycles in all (1 plays once); -1 (any negative count) loops without end.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    /// Seconds to wait before the first cycle; the start value is taken when the wait ends.
    Tween& SetDelay(float seconds);
    /// True: advance on the unscaled clock, so the tween runs at time scale 0.
    Tween& SetUpdate(bool unscaled);
    Tween& OnComplete(std::function<void()> callback);
    /// False keeps a completed tween alive so it can be rewound or restarted.
    Tween& SetAutoKill(bool autoKill);

    bool operator==(const Tween&) const = default;

private:
    friend class TweenSystem;
    Tween(std::uint32_t slot, std::uint64_t id) : slot_(slot), id_(id) {}
    std::uint32_t slot_ = 0;
    std::uint64_t id_ = 0;
};

}  // namespace ot
