/*
 * Turns calls from tests and demos into ScriptedEvents on the InputSystem's queue; Input itself
 * changes only when OnInput reaches their frame. Offsets become absolute frame numbers at the
 * moment of the call. Actions that span several frames, such as a press or a drag, queue all their
 * events at once.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"

namespace ot {

namespace {
// At frame count 120 an offset of 3 gives 123; a negative offset counts as 0.
std::uint64_t FrameFromNow(int offset) {
    return Time::frameCount() + static_cast<std::uint64_t>(std::max(offset, 0));
}

// Fields not set here keep their defaults, as OnInput reads only those that belong to the event's
// kind.
void QueueKey(KeyCode key, bool down, int atFrame) {
    ScriptedEvent e;
    e.frame = FrameFromNow(atFrame);
    e.kind = ScriptedEvent::Kind::Key;
    e.key = key;
    e.down = down;
    InputSystem::Get().Queue(e);
}
}  // namespace

// PressKey(key, 3, 2) queues down at offset 2 and up at 5, so the key is held in frames 2, 3 and
// 4. Fewer than one frame counts as one; otherwise down and up would land in the same frame and
// the key would not be held after it.
void ScriptedInput::PressKey(KeyCode key, int frames, int startFrame) {
    QueueKey(key, true, startFrame);
    QueueKey(key, false, startFrame + std::max(frames, 1));
}

void ScriptedInput::KeyDown(KeyCode key, int atFrame) {
    QueueKey(key, true, atFrame);
}
void ScriptedInput::KeyUp(KeyCode key, int atFrame) {
    QueueKey(key, false, atFrame);
}

void ScriptedInput::Pointer(PointerEvent::Phase phase, const Vec2& position, int pointerId, int atFrame) {
    ScriptedEvent e;
    e.frame = FrameFromNow(atFrame);
    e.kind = ScriptedEvent::Kind::Pointer;
    e.pointer.id = pointerId;
    e.pointer.phase = phase;
    e.pointer.position = position;
    InputSystem::Get().Queue(e);
}

// From x 200 to 328 in 4 frames: down at offset 0, moves to 232, 264, 296 and 328 at offsets 1 to
// 4, up at 5.
void ScriptedInput::Drag(const Vec2& from, const Vec2& to, int frames, int pointerId, int startFrame) {
    const int steps = std::max(frames, 1);
    Pointer(PointerEvent::Phase::Down, from, pointerId, startFrame);
    for (int i = 1; i <= steps; ++i) {
        // `i` starts at 1 because the down event already covers `from`, and the last step has t
        // equal to 1.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Pointer(PointerEvent::Phase::Move, from + (to - from) * t, pointerId, startFrame + i);
    }
    Pointer(PointerEvent::Phase::Up, to, pointerId, startFrame + steps + 1);
}

void ScriptedInput::Focus(bool focused, int atFrame) {
    ScriptedEvent e;
    e.frame = FrameFromNow(atFrame);
    e.kind = ScriptedEvent::Kind::Focus;
    e.down = focused;
    InputSystem::Get().Queue(e);
}

// Several calls for one frame add up in Input::AddWheel, within its clamp.
void ScriptedInput::Wheel(int steps, int atFrame) {
    ScriptedEvent e;
    e.frame = FrameFromNow(atFrame);
    e.kind = ScriptedEvent::Kind::Wheel;
    e.steps = steps;
    InputSystem::Get().Queue(e);
}

// Disconnecting reaches Input with a count of 0, which also releases the buttons and centres the
// axes.
void ScriptedInput::GamepadConnect(bool connected, int atFrame) {
    ScriptedEvent e;
    e.frame = FrameFromNow(atFrame);
    e.kind = ScriptedEvent::Kind::GamepadConnection;
    e.down = connected;
    InputSystem::Get().Queue(e);
}

void ScriptedInput::PressGamepadButton(GamepadButton button, int frames, int startFrame) {
    GamepadButtonChange(button, true, startFrame);
    GamepadButtonChange(button, false, startFrame + std::max(frames, 1));
}

void ScriptedInput::GamepadButtonChange(GamepadButton button, bool down, int atFrame) {
    ScriptedEvent e;
    e.frame = FrameFromNow(atFrame);
    e.kind = ScriptedEvent::Kind::GamepadButton;
    e.button = button;
    e.down = down;
    InputSystem::Get().Queue(e);
}

// The value is queued as given; Input::SetGamepadAxis clamps it, or ignores it if not finite, when
// the event is applied.
void ScriptedInput::GamepadAxisChange(GamepadAxis axis, float value, int atFrame) {
    ScriptedEvent e;
    e.frame = FrameFromNow(atFrame);
    e.kind = ScriptedEvent::Kind::GamepadAxis;
    e.axis = axis;
    e.value = value;
    InputSystem::Get().Queue(e);
}

// Uses Find rather than Get, so clearing does not install an input system. If a press was already
// applied, dropping its queued release leaves the key held.
void ScriptedInput::Clear() {
    if (InputSystem* s = InputSystem::Find()) s->ClearQueue();
}

std::size_t ScriptedInput::pending() {
    const InputSystem* s = InputSystem::Find();
    return s != nullptr ? s->pending() : 0;
}

}  // namespace ot
