#pragma once
// The engine's animation stage: steps every enabled animator once per frame.

#include <cstddef>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace ot {

class Animator;

/// Installed when the first animator is enabled. Animators are stepped in the order they were
/// enabled, on the scaled frame time, so time scale 0 freezes them. Animators enabled during the
/// stage start on the next frame; ones disabled during it are skipped at once.
class AnimatorSystem final : public EngineSystem {
public:
    static AnimatorSystem* Get();
    static AnimatorSystem* Find();

    void Add(Animator& a);
    void Remove(Animator& a);
    std::size_t count() const { return live_; }

    void OnAnimation(float deltaTime) override;

private:
    void Compact();
    std::vector<Animator*> animators_;  // holes (null) are left by Remove and closed by Compact
    std::size_t live_ = 0;
    bool holes_ = false;
};

}  // namespace ot
