/*
 * Keeps a closed line circle under its object and makes it pulse. Awake builds the child line,
 * SetShown switches it on or off, and Update moves the circle when the object has moved and then
 * animates colour and width.
 */
#include "game/fx/PickupGlow.h"

#include <cmath>

#include "game/fx/FxTuning.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/LineRenderer.h"

namespace ot {

namespace {
const Color kRing{1.0f, 0.86f, 0.35f, 0.75f};
}

void PickupGlow::Awake() {
    GameObject& go = GameObject::Create("PickupRing", &transform());
    LineRenderer& line = go.AddComponent<LineRenderer>();
    line.useWorldSpace = true;
    // The extra point repeats the first one at a full turn, which closes the circle.
    line.SetPositionCount(fx_tuning::kRingPoints + 1);
    line.SetWidth(fx_tuning::kRingWidth);
    line.SetColor(kRing);
    ring_ = &line;
    go.SetActive(shown_);
}

void PickupGlow::SetShown(bool shown) {
    shown_ = shown;
    if (LineRenderer* line = ring_.get()) line->gameObject().SetActive(shown);
    // A far-off position makes the next shown Update lay the circle again.
    placedAt_ = Vec3(1e30f);
}

void PickupGlow::PlaceRing(const Vec3& centre) {
    LineRenderer* line = ring_.get();
    if (line == nullptr) return;
    for (int i = 0; i <= fx_tuning::kRingPoints; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(fx_tuning::kRingPoints);
        line->SetPosition(i, centre + Vec3(std::cos(a), 0.0f, std::sin(a)) * fx_tuning::kRingRadius);
    }
    placedAt_ = centre;
}

void PickupGlow::Update() {
    if (!shown_) return;
    const Vec3 p = transform().position();
    const Vec3 centre(p.x, fx_tuning::kRingHeight, p.z);
    if (glm::length(centre - placedAt_) > 1e-3f) PlaceRing(centre);
    clock_ += Time::deltaTime();
    if (LineRenderer* line = ring_.get()) {
        const float pulse = 0.5f + 0.5f * std::sin(clock_ * fx_tuning::kRingPulsePerSecond);
        Color c = kRing;
        // Alpha swings between 0.75 * 0.45 = 0.34 and 0.75, while the width goes from 0.056 to
        // 0.084.
        c.a *= 0.45f + 0.55f * pulse;
        line->SetColor(c);
        line->SetWidth(fx_tuning::kRingWidth * (0.8f + 0.4f * pulse));
    }
}

}  // namespace ot
