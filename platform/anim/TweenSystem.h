#pragma once
// The engine's tween stage: owns every live tween and advances them once per frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/anim/Ease.h"
#include "platform/anim/Tween.h"
#include "platform/anim/TweenDriver.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Object.h"

namespace ot {

/// Installed on first use (Tweens helpers). Scaled tweens advance by the frame's scaled delta,
/// unscaled ones by the real delta, so they keep running at time scale 0. Tweens made while the
/// stage runs (from a completion callback) first move on the next frame. Storage is pooled: after
/// warm-up a frame allocates nothing.
class TweenSystem final : public EngineSystem {
public:
    /// The running engine's tween system, installing it when missing; null without an engine.
    static TweenSystem* Get();
    /// The running engine's tween system if it was installed.
    static TweenSystem* Find();

    /// Starts a tween bound to `target` (may be null: then it lives until it completes or is killed).
    Tween Add(const Object* target, std::unique_ptr<TweenDriver> driver, float duration);
    /// Kills every tween bound to `target` (and, for a game object, to its components).
    int KillAll(const Object& target, bool complete);
    /// Tweens alive now.
    std::size_t activeCount() const;

    void OnTweens(float deltaTime, float unscaledDeltaTime) override;

private:
    friend class Tween;
    struct Record {
        std::uint64_t id = 0;  // 0: free slot
        ObjectHandle target{};
        bool hasTarget = false;
        std::unique_ptr<TweenDriver> driver;
        std::function<void()> onComplete;
        float duration = 0.0f;
        float delay = 0.0f;
        float delayLeft = 0.0f;
        float elapsed = 0.0f;
        int loops = 1;  // -1: endless
        std::int64_t loopsDone = 0;
        LoopType loopType = LoopType::Restart;
        Ease ease = Ease::Linear;
        bool unscaled = false;
        bool playing = true;
        bool started = false;
        bool complete = false;
        bool autoKill = true;
        bool killed = false;
    };

    Record* Lookup(const Tween& t);
    const Record* Lookup(const Tween& t) const;
    bool TargetAlive(const Record& r) const;
    void Advance(std::uint32_t slot, float deltaTime, float unscaledDeltaTime);
    void ApplyProgress(Record& r);
    void Finish(std::uint32_t slot);
    void EnsureStarted(Record& r);
    void Compact();

    // Handle operations (Tween forwards here).
    void Pause(const Tween& t);
    void Play(const Tween& t);
    void Rewind(const Tween& t);
    void Complete(const Tween& t);
    void Kill(const Tween& t);

    std::vector<Record> records_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> active_;
};

}  // namespace ot
