/*
 * Switches the key labels on or off to match the input device last used.
 */
#include "game/ui/UIKeyHints.h"

#include "game/input/ActionSystem.h"
#include "platform/core/GameObject.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void UIKeyHints::Reflect(TypeBuilder<UIKeyHints>& t) {
    t.Field("hints", &UIKeyHints::hints);
}

void UIKeyHints::Awake() {
    ActionSystem::Install();
    // Run for either answer, so labels left active in the scene are hidden too.
    Show(Actions::lastDevice() == InputDevice::Keyboard);
}

void UIKeyHints::Update() {
    const InputDevice d = Actions::lastDevice();
    // shown_ limits the switching to actual changes of device.
    if (d == InputDevice::Keyboard && !shown_) Show(true);
    if (d == InputDevice::Touch && shown_) Show(false);
}

void UIKeyHints::Show(bool on) {
    shown_ = on;
    for (const Ref<GameObject>& h : hints) {
        if (GameObject* o = h.get()) o->SetActive(on);
    }
}

}  // namespace ot
