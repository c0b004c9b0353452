#pragma once
// What a player can ask of the game, whatever the device: the player, the menus, the pause panel
// and the bot read these, never keys or buttons.

#include <cstdint>

namespace ot {

/// Buttons of the game. Slot1..Slot5 choose a bag slot; NextSlot / PrevSlot cycle the bag;
/// Up / Down / Left / Right and Confirm / Back drive menus and boxes.
enum class GameAction : std::uint8_t {
    Use,
    Drop,
    Pick,
    Pause,
    Confirm,
    Back,
    NextSlot,
    PrevSlot,
    Slot1,
    Slot2,
    Slot3,
    Slot4,
    Slot5,
    Up,
    Down,
    Left,
    Right,
    ToggleFullscreen,
    Screenshot,
    Count
};

/// The kind of device that gave the last input, for hints on screen.
enum class InputDevice : std::uint8_t { None, Keyboard, Mouse, Touch, Gamepad, Bot };

}  // namespace ot
