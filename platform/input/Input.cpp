/*
 * Keeps one process-wide input state that the feeding calls change and the queries read. Held keys
 * and buttons, axes, mouse position and focus persist between frames, while edges, pointer events,
 * wheel steps and controller events last until the next BeginFrame. BeginFrame therefore has to
 * run before a frame's events are fed, or it would wipe them. Events that are accepted are also
 * passed to the observer, if one is set.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ot {

namespace {

// `down` and `up` record edges, not state: a key pressed and released within one frame has both
// set while `held` is false.
struct InputState {
    std::array<bool, static_cast<std::size_t>(KeyCode::Count)> held{};
    std::array<bool, static_cast<std::size_t>(KeyCode::Count)> down{};
    std::array<bool, static_cast<std::size_t>(KeyCode::Count)> up{};
    std::vector<PointerEvent> pointers;
    Vec2 mouse{0.0f};
    bool focus = true;
    int wheel = 0;
    std::array<bool, static_cast<std::size_t>(GamepadButton::Count)> padHeld{};
    std::array<bool, static_cast<std::size_t>(GamepadButton::Count)> padDown{};
    std::array<bool, static_cast<std::size_t>(GamepadButton::Count)> padUp{};
    std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> axes{};
    int padCount = 0;
    std::vector<GamepadEvent> padEvents;
    InputObserver* observer = nullptr;
};

// A function-local static is built on first use, so callers do not depend on the initialization
// order of other globals.
InputState& State() {
    static InputState s;
    return s;
}

// An out-of-range key falls back to slot 0, KeyCode::None. SetKey never changes that slot, so
// queries for such a key read false.
std::size_t Index(KeyCode k) {
    const auto i = static_cast<std::size_t>(k);
    return i < static_cast<std::size_t>(KeyCode::Count) ? i : 0;
}

// Slot 0 is a real button here, A, so callers must check the range first or a bad value would act
// as A.
std::size_t PadIndex(GamepadButton b) {
    const auto i = static_cast<std::size_t>(b);
    return i < static_cast<std::size_t>(GamepadButton::Count) ? i : 0;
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

int Input::wheel() {
    return State().wheel;
}

bool Input::GetGamepadButton(GamepadButton button) {
    return button < GamepadButton::Count && State().padHeld[PadIndex(button)];
}
bool Input::GetGamepadButtonDown(GamepadButton button) {
    return button < GamepadButton::Count && State().padDown[PadIndex(button)];
}
bool Input::GetGamepadButtonUp(GamepadButton button) {
    return button < GamepadButton::Count && State().padUp[PadIndex(button)];
}
float Input::GetGamepadAxis(GamepadAxis axis) {
    const auto i = static_cast<std::size_t>(axis);
    return i < State().axes.size() ? State().axes[i] : 0.0f;
}
int Input::gamepadCount() {
    return State().padCount;
}
const std::vector<GamepadEvent>& Input::gamepadEvents() {
    return State().padEvents;
}

// Clears only what belongs to a single frame; a key held across frames keeps `held` but loses its
// `down` edge.
void Input::BeginFrame() {
    InputState& s = State();
    s.down.fill(false);
    s.up.fill(false);
    s.pointers.clear();
    s.wheel = 0;
    s.padDown.fill(false);
    s.padUp.fill(false);
    s.padEvents.clear();
}

void Input::AddWheel(int steps) {
    InputState& s = State();
    // Clamped: a tampered replay's huge step counts must not overflow the sum.
    s.wheel = std::clamp(s.wheel + std::clamp(steps, -1000, 1000), -1000, 1000);
    // The observer gets this call's clamped steps, not the sum: with the wheel at 900, adding 500
    // stores 1000 and reports 500.
    if (s.observer != nullptr) s.observer->OnWheel(std::clamp(steps, -1000, 1000));
}

void Input::SetGamepadButton(GamepadButton button, bool isDown) {
    if (button >= GamepadButton::Count) return;
    InputState& s = State();
    const std::size_t i = PadIndex(button);
    if (s.padHeld[i] == isDown) return;
    s.padHeld[i] = isDown;
    (isDown ? s.padDown : s.padUp)[i] = true;
    if (s.observer != nullptr) s.observer->OnGamepadButton(button, isDown);
}

void Input::SetGamepadAxis(GamepadAxis axis, float value) {
    const auto i = static_cast<std::size_t>(axis);
    // NaN has to be refused here, because std::clamp would let it through unchanged.
    if (i >= State().axes.size() || !std::isfinite(value)) return;
    const bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
    InputState& s = State();
    // A trigger at -0.2 becomes 0 and a stick at -1.5 becomes -1; the observer sees the clamped
    // value.
    s.axes[i] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
    if (s.observer != nullptr) s.observer->OnGamepadAxis(axis, s.axes[i]);
}

void Input::PushGamepadEvent(const GamepadEvent& event, int count) {
    InputState& s = State();
    s.padEvents.push_back(event);
    s.padCount = std::max(count, 0);
    if (s.observer != nullptr) s.observer->OnGamepadEvent(event, s.padCount);
    if (s.padCount > 0) return;
    // Going through SetGamepadButton gives each held button its up edge and observer call; the
    // others return early. The axes are then zeroed directly, without OnGamepadAxis calls.
    for (std::size_t b = 0; b < s.padHeld.size(); ++b) SetGamepadButton(static_cast<GamepadButton>(b), false);
    s.axes.fill(0.0f);
}

void Input::SetKey(KeyCode key, bool isDown) {
    InputState& s = State();
    const std::size_t i = Index(key);
    // Index 0 covers None and out-of-range keys. Feeding an unchanged state, such as a key repeat,
    // creates no second edge.
    if (i == 0 || s.held[i] == isDown) return;
    s.held[i] = isDown;
    (isDown ? s.down : s.up)[i] = true;
    if (s.observer != nullptr) s.observer->OnKey(key, isDown);
}

void Input::PushPointer(const PointerEvent& event) {
    InputState& s = State();
    s.pointers.push_back(event);
    // Touches have other ids and leave the mouse position alone.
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

// Clears the arrays directly rather than through SetKey, so no up edges appear and the observer
// hears nothing. The mouse position and the observer itself are kept.
void Input::Reset() {
    InputState& s = State();
    s.held.fill(false);
    s.padHeld.fill(false);
    s.axes.fill(0.0f);
    s.padCount = 0;
    BeginFrame();
    s.focus = true;
}

}  // namespace ot
