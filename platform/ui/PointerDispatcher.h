#pragma once
// Routes mouse and touch events to the widgets under them: down, drag, up and click.

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace ot {

class GameObject;
class UiSystem;
struct PointerEvent;

/// Per pointer id (mouse 0, touches 1 and up), independently:
///  - Down: the topmost raycast target under the pointer is pressed. The event goes to the
///    IPointerDownHandlers of that widget, then of its parents, until one returns true. A down
///    over any raycast target is consumed (PointerEvent::consumed), handled or not, and so is
///    every later event of that pointer until it goes up; a down over no widget is the game's.
///  - Move while pressed: IDragHandlers from the pressed widget up, wherever the pointer is.
///  - Up: IPointerUpHandlers from the pressed widget up; then a click (IPointerClickHandlers from
///    the nearest clickable widget at or above the pressed one) when the pointer comes up over
///    that clickable widget or one of its children, unless the press turned into a drag of
///    another widget (moved more than the drag threshold, a scroll view taking it).
/// Handlers run only on enabled components of active objects; bubbling stops at the canvas.
class PointerDispatcher {
public:
    void Dispatch(const std::vector<PointerEvent>& events, UiSystem& ui);
    /// Forgets every pressed pointer (a scene change).
    void Reset() { states_.clear(); }
    /// Whether a pointer is held down on a widget.
    bool IsPressed(int pointerId) const;
    /// The widget a pointer is held down on, or null.
    GameObject* PressedObject(int pointerId) const;

private:
    struct State {
        int id = 0;
        Ref<GameObject> pressed;
        Ref<GameObject> clickTarget;
        Vec2 pressPosition{0.0f};
        Vec2 last{0.0f};
        bool clickCancelled = false;
    };
    State* Find(int id);
    const State* Find(int id) const;
    void Down(const PointerEvent& e, UiSystem& ui);
    void Move(const PointerEvent& e);
    void Up(const PointerEvent& e, UiSystem& ui, bool allowClick);

    std::vector<State> states_;
};

}  // namespace ot
