#pragma once
// This frame's game actions, made from the devices by the action system and from outside
// sources (the bot, a replay) that act like a player's hands.

#include <optional>

#include "game/input/GameAction.h"
#include "platform/core/Math.h"

namespace ot {

/// Static view of the actions, like Input for keys. Held actions last across frames; Pressed is
/// the frame an action went down (or a one-frame pulse such as a wheel step); Released the frame
/// it went up.
class Actions {
public:
    static bool Held(GameAction action);
    static bool Pressed(GameAction action);
    static bool Released(GameAction action);
    /// The steering of this frame in screen axes (x right, y up): a unit vector or zero.
    static Vec2 Move();
    /// Twin-stick aiming: the mouse cursor in screen pixels (lower-left origin) while the mouse
    /// was the last aiming device, or the right stick's unit direction while pushed.
    static std::optional<Vec2> AimCursor();
    static std::optional<Vec2> AimStick();
    static InputDevice lastDevice();

    /// An outside source holding or letting go of an action until it says otherwise.
    static void SetExternalHeld(GameAction action, bool held);
    /// A one-frame press from an outside source (in the next frame's actions).
    static void PulseExternal(GameAction action);
    /// An outside source's steering until changed; used when no device steers.
    static void SetExternalMove(const Vec2& direction);

    /// Everything let go and forgotten (a new engine, a test).
    static void Reset();

    /// One frame's actions as the devices give them (by the action system).
    struct DeviceFrame {
        bool held[static_cast<int>(GameAction::Count)] = {};
        bool pulse[static_cast<int>(GameAction::Count)] = {};
        Vec2 move{0.0f};
        std::optional<Vec2> aimCursor;
        std::optional<Vec2> aimStick;
        InputDevice device = InputDevice::None;  // None: no device was used this frame
    };
    static void Apply(const DeviceFrame& frame);
};

}  // namespace ot
