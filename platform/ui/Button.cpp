/*
 * Turns pointer events into listener calls and keeps the target graphic's tint in step with the
 * button's state. A pointer down raises pressCount_ and a pointer up lowers it; UpdateLook derives
 * the tint from that count and interactable_, so it has to run after either changes. Disabling the
 * button ends a held press itself, since no pointer up will arrive.
 */
#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTuning.h"

namespace ot {

void Button::Reflect(TypeBuilder<Button>& t) {
    t.Field("interactable", &Button::interactable_).Field("targetGraphic", &Button::targetGraphic_);
}

void Button::Awake() {
    if (!targetGraphic_) targetGraphic_ = GetComponent<Image>();
    UpdateLook();
}

void Button::OnEnable() {
    UpdateLook();
}

void Button::OnDisable() {
    if (Image* g = targetGraphic_.get()) g->SetTint(Color::White());
    // Hidden while held: the pointer's release will not reach it, so release now.
    if (pressCount_ > 0) {
        // Zeroed before the listeners run, so they see isPressed() as false and a late OnPointerUp
        // returns false instead of releasing again.
        pressCount_ = 0;
        if (!isDestroying()) Run(releases_);
    }
}

void Button::SetInteractable(bool value) {
    interactable_ = value;
    UpdateLook();
}

Image* Button::targetGraphic() const {
    return targetGraphic_.get();
}

void Button::SetTargetGraphic(Image* image) {
    // The old graphic would otherwise keep its pressed or disabled tint, as UpdateLook reaches
    // just the current one.
    if (Image* old = targetGraphic_.get()) old->SetTint(Color::White());
    targetGraphic_ = image;
    UpdateLook();
}

void Button::UpdateLook() {
    Image* g = targetGraphic_.get();
    if (g == nullptr) return;
    // Not interactable wins over pressed: a button locked while held turns grey at once.
    if (!interactable_) {
        g->SetTint({ui::kDisabledShade, ui::kDisabledShade, ui::kDisabledShade, ui::kDisabledAlpha});
    } else if (pressCount_ > 0) {
        g->SetTint({ui::kPressedShade, ui::kPressedShade, ui::kPressedShade, 1.0f});
    } else {
        g->SetTint(Color::White());
    }
}

// The three listener kinds draw ids from one counter, so a click id passed to RemovePressListener
// finds nothing and returns false.
int Button::AddClickListener(Listener fn) {
    clicks_.push_back({nextId_, std::move(fn)});
    return nextId_++;
}

int Button::AddPressListener(Listener fn) {
    presses_.push_back({nextId_, std::move(fn)});
    return nextId_++;
}

int Button::AddReleaseListener(Listener fn) {
    releases_.push_back({nextId_, std::move(fn)});
    return nextId_++;
}

bool Button::Remove(std::vector<Entry>& list, int id) {
    auto it = std::find_if(list.begin(), list.end(), [id](const Entry& e) { return e.id == id; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

bool Button::RemoveClickListener(int id) {
    return Remove(clicks_, id);
}
bool Button::RemovePressListener(int id) {
    return Remove(presses_, id);
}
bool Button::RemoveReleaseListener(int id) {
    return Remove(releases_, id);
}

void Button::RemoveAllListeners() {
    clicks_.clear();
    presses_.clear();
    releases_.clear();
}

void Button::Run(const std::vector<Entry>& list) {
    // A copy: a listener may add or remove listeners (a message box re-arming its OK button).
    std::vector<Listener> snapshot;
    // Because the functions are copied, a listener removed by an earlier one still runs this time,
    // and one that removes itself is not destroyed while it executes.
    snapshot.reserve(list.size());
    for (const Entry& e : list) snapshot.push_back(e.fn);
    for (const Listener& fn : snapshot) {
        if (fn) fn();
    }
}

bool Button::Click() {
    if (!Usable()) return false;
    Run(clicks_);
    return true;
}

bool Button::OnPointerDown(const PointerEventData&) {
    if (!Usable()) return false;
    ++pressCount_;
    UpdateLook();
    Run(presses_);
    return true;
}

bool Button::OnPointerUp(const PointerEventData&) {
    // The test is on the count and not on Usable(), so a button locked during the hold still runs
    // its release listeners.
    if (pressCount_ == 0) return false;
    --pressCount_;
    UpdateLook();
    Run(releases_);
    return true;
}

bool Button::OnPointerClick(const PointerEventData&) {
    return Click();
}

}  // namespace ot
