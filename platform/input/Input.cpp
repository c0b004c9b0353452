#include "platform/input/Input.h"

#include <array>

namespace ot {

namespace {

struct InputState {
    std::array<bool, static_cast<std::size_t>(KeyCode::Count)> held{};
    std::array<bool, static_cast<std::size_t>(KeyCode::Count)> down{};
    std::array<bool, static_cast<std::size_t>(KeyCode::Count)> up{};
    std::vector<PointerEvent> pointers;
    Vec2 mouse{0.0f};
    bool focus = true;
    InputObserver* observer = nullptr;
};

InputState& State() {
    static InputState s;
    return s;
}

std::size_t Index(KeyCode k) {
    const auto i = static_cast<std::size_t>(k);
    return i < static_cast<std::size_t>(KeyCode::Count) ? i : 0;
}

}  // namespace

bool Input::GetKey(KeyCode key) {
    return State().held[Index(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return State().down[Index(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return State().up[Index(key)];
}
const std::vector<PointerEvent>& Input::pointerEvents() {
    return State().pointers;
}
Vec2 Input::mousePosition() {
    return State().mouse;
}
bool Input::hasFocus() {
    return State().focus;
}

void Input::BeginFrame() {
    InputState& s = State();
    s.down.fill(false);
    s.up.fill(false);
    s.pointers.clear();
}

void Input::SetKey(KeyCode key, bool isDown) {
    InputState& s = State();
    const std::size_t i = Index(key);
    if (i == 0 || s.held[i] == isDown) return;
    s.held[i] = isDown;
    (isDown ? s.down : s.up)[i] = true;
    if (s.observer != nullptr) s.observer->OnKey(key, isDown);
}

void Input::PushPointer(const PointerEvent& event) {
    InputState& s = State();
    s.pointers.push_back(event);
    if (event.id == 0) s.mouse = event.position;
    if (s.observer != nullptr) s.observer->OnPointer(event);
}

void Input::SetMousePosition(const Vec2& position) {
    InputState& s = State();
    s.mouse = position;
    if (s.observer != nullptr) s.observer->OnMouseMoved(position);
}

void Input::SetFocus(bool focused) {
    InputState& s = State();
    s.focus = focused;
    if (s.observer != nullptr) s.observer->OnFocus(focused);
}

void Input::SetObserver(InputObserver* observer) {
    State().observer = observer;
}

void Input::Reset() {
    InputState& s = State();
    s.held.fill(false);
    BeginFrame();
    s.focus = true;
}

}  // namespace ot
