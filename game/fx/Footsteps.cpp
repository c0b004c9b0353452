/*
 * Turns movement over the ground into stride events. SetPhase staggers the countdown, Start
 * records where the role stands, and Update runs the countdown only on frames that move fast
 * enough.
 */
#include "game/fx/Footsteps.h"

#include "game/fx/CombatFeedback.h"
#include "game/fx/FxTuning.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace ot {

void Footsteps::SetPhase(unsigned seed) {
    const float period = isPlayer ? fx_tuning::kStepSeconds : fx_tuning::kShuffleSeconds;
    // The shift leaves 0 to 1023, so the wait is under one period; isPlayer must already be set.
    // Seed 1 gives 632, about 1.17 s of a 1.9 s shuffle.
    untilStride_ = period * static_cast<float>((seed * 2654435761u) >> 22) / 1024.0f;
}

void Footsteps::Start() {
    last_ = transform().position();
}

void Footsteps::Update() {
    const float dt = Time::deltaTime();
    if (dt <= 0.0f) return;
    const Vec3 p = transform().position();
    const float moved = glm::length(Vec3(p.x - last_.x, 0.0f, p.z - last_.z));
    last_ = p;
    if (moved < fx_tuning::kWalkingSpeed * dt) return;  // standing: the next stride waits
    untilStride_ -= dt;
    if (untilStride_ > 0.0f) return;
    untilStride_ += isPlayer ? fx_tuning::kStepSeconds : fx_tuning::kShuffleSeconds;
    if (untilStride_ < 0.0f) untilStride_ = 0.0f;
    if (CombatFeedback* fx = CombatFeedback::Instance()) fx->OnStride(p, isPlayer);
}

}  // namespace ot
