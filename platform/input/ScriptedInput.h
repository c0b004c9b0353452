#pragma once
// Input written by a test or a demo: key presses and pointer events queued for given frames and
// applied by the running engine's input stage, exactly where real events would arrive.

#include <cstddef>

#include "platform/input/Input.h"

namespace ot {

/// Frames are counted from now: 0 is the next frame the engine runs (its input stage), 1 the one
/// after, and so on. Every call queues on the running engine's InputSystem (installing it).
///   ScriptedInput::PressKey(KeyCode::W, 30);           // W held for the next 30 frames
///   ScriptedInput::Drag({200, 150}, {328, 150}, 10);   // mouse down, 10 moves, up
class ScriptedInput {
public:
    /// Holds `key` from frame `startFrame` for `frames` frames (it goes up at startFrame + frames).
    static void PressKey(KeyCode key, int frames = 1, int startFrame = 0);
    static void KeyDown(KeyCode key, int atFrame = 0);
    static void KeyUp(KeyCode key, int atFrame = 0);
    /// One pointer event (id 0 = mouse, 1+ = touches) in screen pixels, lower-left origin.
    static void Pointer(PointerEvent::Phase phase, const Vec2& position, int pointerId = 0, int atFrame = 0);
    /// Down at `from` on frame startFrame, then one move per frame in even steps reaching `to`
    /// after `frames` frames, then up at `to` on the next frame.
    static void Drag(const Vec2& from, const Vec2& to, int frames, int pointerId = 0, int startFrame = 0);
    static void Focus(bool focused, int atFrame = 0);
    /// Mouse wheel steps (positive: away from the user).
    static void Wheel(int steps, int atFrame = 0);
    /// The scripted game controller, the twin of SDL's: plugged in or out, buttons, axes.
    static void GamepadConnect(bool connected, int atFrame = 0);
    static void PressGamepadButton(GamepadButton button, int frames = 1, int startFrame = 0);
    static void GamepadButtonChange(GamepadButton button, bool down, int atFrame = 0);
    static void GamepadAxisChange(GamepadAxis axis, float value, int atFrame = 0);
    /// Forgets everything still queued.
    static void Clear();
    static std::size_t pending();
};

}  // namespace ot
