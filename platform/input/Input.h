#pragma once
// Keys and pointers of the current frame. Backends (SDL, scripted input in tests) feed it at the
// start of a frame; the interface and the game read it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace ot {

enum class KeyCode : std::uint8_t {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Escape,
    Return,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftControl,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

/// A game controller's buttons, with SDL's game-controller layout (A at the bottom, B right, ...).
enum class GamepadButton : std::uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    LeftStick,
    RightStick,
    Count
};

/// A game controller's axes: sticks from -1 to 1 with y pointing up, triggers from 0 to 1.
enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

/// A controller plugged in or pulled out during this frame.
struct GamepadEvent {
    bool connected = true;
    std::string name;
};

/// A pointer (mouse or one touch finger) going down, moving or going up, in screen pixels with
/// the origin at the lower left. `id` 0 is the mouse; touches use 1 and up.
struct PointerEvent {
    enum class Phase : std::uint8_t { Down, Move, Up };
    int id = 0;
    Phase phase = Phase::Down;
    Vec2 position{0.0f};
    /// Set by whoever handled the event (a widget), so the game ignores it.
    mutable bool consumed = false;
};

/// Sees every input event as it is fed, whoever feeds it (a device backend, scripted input, a
/// bot): the recorder of a run listens here.
class InputObserver {
public:
    virtual ~InputObserver() = default;
    /// A key changed state (a press of a key already held is not an event).
    virtual void OnKey(KeyCode key, bool down) = 0;
    virtual void OnPointer(const PointerEvent& event) = 0;
    virtual void OnMouseMoved(const Vec2& position) = 0;
    virtual void OnFocus(bool focused) = 0;
    virtual void OnWheel(int steps) = 0;
    /// A controller button changed state (a press of a button already held is not an event).
    virtual void OnGamepadButton(GamepadButton button, bool down) = 0;
    virtual void OnGamepadAxis(GamepadAxis axis, float value) = 0;
    virtual void OnGamepadEvent(const GamepadEvent& event, int count) = 0;
};

/// Static view of this frame's input.
class Input {
public:
    /// Held now.
    static bool GetKey(KeyCode key);
    /// Went down / up during this frame.
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    /// This frame's pointer events, in the order they happened.
    static const std::vector<PointerEvent>& pointerEvents();
    /// Last known position of the mouse pointer.
    static Vec2 mousePosition();
    /// True while the window has the keyboard focus (always true headless).
    static bool hasFocus();
    /// Mouse wheel steps during this frame: positive away from the user, negative towards.
    static int wheel();

    /// Game controllers, all connected ones together (a button is held when any holds it).
    static bool GetGamepadButton(GamepadButton button);
    static bool GetGamepadButtonDown(GamepadButton button);
    static bool GetGamepadButtonUp(GamepadButton button);
    /// Raw axis value, no dead zone applied.
    static float GetGamepadAxis(GamepadAxis axis);
    static int gamepadCount();
    /// Controllers connected or disconnected during this frame.
    static const std::vector<GamepadEvent>& gamepadEvents();

    // Feeding, by backends and tests.
    /// Forgets last frame's edges and pointer events (keys stay held).
    static void BeginFrame();
    static void SetKey(KeyCode key, bool down);
    static void PushPointer(const PointerEvent& event);
    /// Moves the mouse without a pointer event (hovering with no button held).
    static void SetMousePosition(const Vec2& position);
    static void SetFocus(bool focused);
    static void AddWheel(int steps);
    static void SetGamepadButton(GamepadButton button, bool down);
    static void SetGamepadAxis(GamepadAxis axis, float value);
    /// A controller came or went; `count` is how many are connected now. At zero every button
    /// is let go and every axis is centred.
    static void PushGamepadEvent(const GamepadEvent& event, int count);
    /// Releases every key and forgets every event (a new engine, a test).
    static void Reset();
    /// The one observer told of every event fed from now on (null: none). The caller keeps it alive.
    static void SetObserver(InputObserver* observer);
};

}  // namespace ot
