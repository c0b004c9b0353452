/*
 * Shows one message on the Text beside it, holds it, then lowers its alpha frame by frame and
 * destroys the whole object. Awake has to find the Text first, as Show does nothing without it.
 */
#include "game/ui/UIRedText.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace ot {

void UIRedText::Awake() {
    contentTxt = GetComponent<Text>();
}

void UIRedText::Show(const std::string& content) {
    Text* t = contentTxt.get();
    if (t == nullptr) return;
    t->SetText(content);
    curColor = t->color();
    showing_ = true;
    fading_ = false;
    fadeAt_ = Time::time() + kHoldSeconds;
}

void UIRedText::Update() {
    if (!showing_ || Time::time() < fadeAt_) return;
    // The fade runs in game time: a frozen frame (time scale 0) takes nothing off.
    if (Time::deltaTime() <= 0.0f) return;
    if (!fading_) {
        fading_ = true;
        // From alpha 1 and a 0.02 s frame the step is 1 * 0.02 / 3, about 0.0067, so roughly 150
        // frames finish the fade.
        step_ = curColor.a * Time::deltaTime() / showTime;
    }
    curColor.a -= step_;
    if (curColor.a <= 0.0f) {
        curColor.a = 0.0f;
        showing_ = false;
        Destroy(&gameObject());
        return;
    }
    if (Text* t = contentTxt.get()) t->SetColor(curColor);
}

}  // namespace ot
