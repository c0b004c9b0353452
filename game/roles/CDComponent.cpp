/*
 * Measures a cooldown by draining a fill image. StartCounter locks the button, sets the starting
 * fill and the step, and repeats Counter, which unlocks the button and stops the repetition once
 * the fill is empty.
 */
#include "game/roles/CDComponent.h"

#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace ot {

void CDComponent::Reflect(TypeBuilder<CDComponent>& t) {
    t.Field("updateRate", &CDComponent::updateRate).Field("curBtn", &CDComponent::curBtn);
}

void CDComponent::Awake() {
    fillImage = GetComponent<Image>();
    if (Image* img = fillImage.get()) {
        img->SetFillAmount(0.0f);
        img->SetEnabled(false);
    }
}

void CDComponent::StartCounter(float cdTime, float curPrecent) {
    if (cdTime <= 0.0f) return;
    if (Button* b = curBtn.get()) b->SetInteractable(false);
    if (Image* img = fillImage.get()) {
        img->SetEnabled(true);
        // curPrecent is the fraction already over: 0.25 starts the overlay three quarters full.
        img->SetFillAmount(1.0f - curPrecent);
    }
    // A layout rate of 0 or less would never drain the fill; count at the default rate instead.
    const float rate = updateRate > 0.0f ? updateRate : 0.1f;
    // Fill lost per tick: a cooldown of 5 at a rate of 0.1 gives 0.02, so a full overlay drains in
    // about 50 ticks.
    speed = (1.0f / cdTime) * rate;
    InvokeRepeating("Counter", 0.0f, rate, [this] { Counter(); });
}

void CDComponent::Counter() {
    Image* img = fillImage.get();
    if (img == nullptr) {
        CancelInvoke("Counter");
        return;
    }
    img->SetFillAmount(img->fillAmount() - speed);
    if (img->fillAmount() > kEmptyFill) return;
    img->SetFillAmount(0.0f);
    CancelInvoke("Counter");
    if (Button* b = curBtn.get()) {
        b->SetInteractable(true);
        img->SetEnabled(false);
    }
}

}  // namespace ot
