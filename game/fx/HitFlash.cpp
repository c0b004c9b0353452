/*
 * Fades one bright tint over a set of mesh renderers. Flash sets the time left and wakes the
 * component, Update counts it down and writes the matching tint, and at zero it clears the tint
 * and disables itself again.
 */
#include "game/fx/HitFlash.h"

#include <algorithm>

#include "game/fx/FxTuning.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"

namespace ot {

namespace {
const Color kFlashColor{1.0f, 0.92f, 0.85f, 1.0f};
}

void HitFlash::Start() {
    if (found_) return;
    found_ = true;
    std::vector<MeshRenderer*> found;
    gameObject().GetComponentsInChildren(found, true);
    parts_.reserve(found.size());
    for (MeshRenderer* m : found) parts_.emplace_back(m);
    if (remaining_ <= 0.0f) SetEnabled(false);
}

void HitFlash::Flash() {
    // A hit can come before the first Start. Start then finds no time left and disables the
    // component, so SetEnabled(true) has to stay last.
    if (!found_) Start();
    remaining_ = fx_tuning::kFlashSeconds;
    Apply(fx_tuning::kFlashStrength);
    SetEnabled(true);
}

float HitFlash::amount() const {
    // Linear fade: with 0.06 s of 0.12 s left the amount is 0.5 * 0.85 = 0.425.
    return std::clamp(remaining_ / fx_tuning::kFlashSeconds, 0.0f, 1.0f) * fx_tuning::kFlashStrength;
}

void HitFlash::Update() {
    remaining_ -= Time::deltaTime();
    if (remaining_ <= 0.0f) {
        remaining_ = 0.0f;
        Apply(0.0f);
        SetEnabled(false);
        return;
    }
    Apply(amount());
}

void HitFlash::Apply(float a) {
    for (const Ref<MeshRenderer>& r : parts_) {
        if (MeshRenderer* m = r.get()) m->tint = Color{kFlashColor.r, kFlashColor.g, kFlashColor.b, a};
    }
}

}  // namespace ot
