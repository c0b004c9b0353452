#pragma once
// Keys and pointers of the current frame. Backends (SDL, scripted input in tests) feed it at the
// start of a frame; the interface and the game read it.

#include <cstdint>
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

    // Feeding, by backends and tests.
    /// Forgets last frame's edges and pointer events (keys stay held).
    static void BeginFrame();
    static void SetKey(KeyCode key, bool down);
    static void PushPointer(const PointerEvent& event);
    /// Moves the mouse without a pointer event (hovering with no button held).
    static void SetMousePosition(const Vec2& position);
    static void SetFocus(bool focused);
    /// Releases every key and forgets every event (a new engine, a test).
    static void Reset();
    /// The one observer told of every event fed from now on (null: none). The caller keeps it alive.
    static void SetObserver(InputObserver* observer);
};

}  // namespace ot
