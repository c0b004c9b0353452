/*
 * Turns raw pointer events into calls on widget handlers. Down raycasts for a graphic and stores a
 * State for that pointer id; Move and Up go to the object pressed then, wherever the pointer is
 * now. Events bubble from that object through its parents up to the canvas root. A pointer that
 * pressed no graphic has no State, so its moves and release are left unconsumed.
 */
#include "platform/ui/PointerDispatcher.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTuning.h"

namespace ot {

namespace {

// A Behaviour can be disabled by itself; other components count as live whenever their object is
// active.
bool IsLive(const Component& c) {
    if (const auto* b = dynamic_cast<const Behaviour*>(&c)) return b->isActiveAndEnabled();
    return c.gameObject().activeInHierarchy();
}

bool IsCanvasRoot(const GameObject& go) {
    return go.GetComponent<Canvas>() != nullptr;
}

/// Offers an event to the handlers of `start`, then of its parents, until one returns true;
/// the object whose handler took it, or null.
template <class H, class F>
GameObject* Bubble(GameObject* start, F&& offer) {
    for (Transform* t = start != nullptr ? &start->transform() : nullptr; t != nullptr; t = t->parent()) {
        GameObject& go = t->gameObject();
        // By index: a handler may add components.
        for (std::size_t i = 0; i < go.components().size(); ++i) {
            Component* c = go.components()[i].get();
            H* handler = dynamic_cast<H*>(c);
            if (handler != nullptr && IsLive(*c) && offer(*handler)) return &go;
        }
        // The canvas object's own handlers have had their turn by now; nothing above it is asked.
        if (IsCanvasRoot(go)) break;
    }
    return nullptr;
}

/// The nearest object at or above `start` with a live handler of kind H.
template <class H>
GameObject* NearestWith(GameObject* start) {
    // Same walk as Bubble, but it only looks and calls no handler.
    for (Transform* t = &start->transform(); t != nullptr; t = t->parent()) {
        GameObject& go = t->gameObject();
        for (const auto& c : go.components()) {
            if (dynamic_cast<H*>(c.get()) != nullptr && IsLive(*c)) return &go;
        }
        if (IsCanvasRoot(go)) break;
    }
    return nullptr;
}

}  // namespace

PointerDispatcher::State* PointerDispatcher::Find(int id) {
    for (State& s : states_) {
        if (s.id == id) return &s;
    }
    return nullptr;
}

const PointerDispatcher::State* PointerDispatcher::Find(int id) const {
    for (const State& s : states_) {
        if (s.id == id) return &s;
    }
    return nullptr;
}

bool PointerDispatcher::IsPressed(int pointerId) const {
    return Find(pointerId) != nullptr;
}

GameObject* PointerDispatcher::PressedObject(int pointerId) const {
    const State* s = Find(pointerId);
    return s != nullptr ? s->pressed.get() : nullptr;
}

void PointerDispatcher::Dispatch(const std::vector<PointerEvent>& events, UiSystem& ui) {
    for (const PointerEvent& e : events) {
        switch (e.phase) {
            case PointerEvent::Phase::Down:
                Down(e, ui);
                break;
            case PointerEvent::Phase::Move:
                Move(e);
                break;
            case PointerEvent::Phase::Up:
                Up(e, ui, true);
                break;
        }
    }
}

void PointerDispatcher::Down(const PointerEvent& e, UiSystem& ui) {
    // A down without the up before it (a lost release): finish the old press first, without a click.
    if (Find(e.id) != nullptr) {
        // Up marks the event consumed, but that belongs to the old press. The flag is restored so
        // that this down is consumed only if it hits a graphic itself.
        const bool consumed = e.consumed;
        Up(e, ui, false);
        e.consumed = consumed;
    }
    Graphic* hit = ui.Raycast(e.position);
    if (hit == nullptr) return;
    e.consumed = true;
    State s;
    s.id = e.id;
    s.pressed = &hit->gameObject();
    // The click target is fixed at press time and may be a parent of the graphic hit, such as a
    // button around its label.
    s.clickTarget = NearestWith<IPointerClickHandler>(&hit->gameObject());
    s.pressPosition = s.last = e.position;
    // Stored before the handlers run, so IsPressed is already true inside OnPointerDown.
    states_.push_back(s);
    const PointerEventData data{e.id, e.position, Vec2(0.0f), e.position};
    Bubble<IPointerDownHandler>(&hit->gameObject(), [&](IPointerDownHandler& h) { return h.OnPointerDown(data); });
}

void PointerDispatcher::Move(const PointerEvent& e) {
    State* s = Find(e.id);
    if (s == nullptr) return;
    e.consumed = true;
    // The delta counts from the previous event, not from the press: (10, 10) to (14, 9) gives (4,
    // -1).
    const PointerEventData data{e.id, e.position, e.position - s->last, s->pressPosition};
    s->last = e.position;
    // Copied because a handler may change states_, which can leave s dangling.
    const Ref<GameObject> clickTarget = s->clickTarget;
    const Vec2 pressPosition = s->pressPosition;
    GameObject* taker = Bubble<IDragHandler>(s->pressed.get(), [&](IDragHandler& h) { return h.OnDrag(data); });
    // A handler may have pressed or released pointers: look the state up again.
    s = Find(e.id);
    // Only a drag taken by another object cancels the click, as when a list scrolls under a
    // pressed button. The distance is measured from the press point, and once set the flag holds
    // until release.
    if (s != nullptr && taker != nullptr && taker != clickTarget.get() &&
        glm::length(e.position - pressPosition) > ui::kDragThreshold) {
        s->clickCancelled = true;
    }
}

void PointerDispatcher::Up(const PointerEvent& e, UiSystem& ui, bool allowClick) {
    State* found = Find(e.id);
    if (found == nullptr) return;
    const State s = *found;
    // Removed before any handler runs, so IsPressed is false inside OnPointerUp; the copy s serves
    // the rest of the method.
    states_.erase(states_.begin() + (found - states_.data()));
    e.consumed = true;
    const PointerEventData data{e.id, e.position, e.position - s.last, s.pressPosition};
    Bubble<IPointerUpHandler>(s.pressed.get(), [&](IPointerUpHandler& h) { return h.OnPointerUp(data); });
    GameObject* target = s.clickTarget.get();
    if (!allowClick || s.clickCancelled || target == nullptr) return;
    // A click needs the release to land on a graphic in the target's hierarchy, so another widget
    // lying on top there prevents it.
    Graphic* over = ui.Raycast(e.position);
    if (over == nullptr || !over->transform().IsChildOf(target->transform())) return;
    Bubble<IPointerClickHandler>(target, [&](IPointerClickHandler& h) { return h.OnPointerClick(data); });
}

}  // namespace ot
