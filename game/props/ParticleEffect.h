#pragma once
// The component of an effect object: plays its particles and sounds, and removes a one-shot
// effect when it has finished.

#include <vector>

#include "game/sound/AudioWithDelay.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class GameObject;
class ParticleSystem;
class Transform;

/// A looping effect, or one marked dontDestroy, stays until its owner removes it.
class ParticleEffect : public Behaviour {
public:
    bool dontDestroy = false;
    std::vector<AudioWithDelay> soundList;
    Ref<ParticleSystem> particle;

    virtual void Play();
    /// Plays; a one-shot then goes inactive to the scene root after its duration instead of being
    /// removed, to be played again (EffectRes::PlayPooled). True when it will be put aside so.
    bool PlayRecycled();
    /// Grows now what a recycled play fills (the particle buffer, the timer that puts the copy
    /// aside), so that a pooled copy's first play allocates nothing. False for an effect that
    /// would not be put aside (looping, kept or without particles).
    bool PrepareRecycled();

    /// Places an unrotated copy of the effect template `tpl` at `position` (under `parent` when
    /// given) and plays it, if it has this component. Returns the copy, or null when none was made.
    static GameObject* PlayCopy(const GameObject& tpl, const Vec3& position, Transform* parent = nullptr);

    static void Reflect(TypeBuilder<ParticleEffect>& t);

private:
    void FindParticles();
    bool recycled_ = false;
};

}  // namespace ot
