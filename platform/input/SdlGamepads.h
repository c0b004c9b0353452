#pragma once
// Game controllers through SDL's game-controller API (with the mapping database SDL ships),
// plugged in and out at any time, turned into our gamepad buttons and axes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/Input.h"

union SDL_Event;
struct _SDL_GameController;

namespace ot {

/// Every connected controller feeds one merged gamepad state (Input::GetGamepadButton...): a
/// button is held while any controller holds it, an axis reads the controller pushing it
/// furthest. Stick y is turned to point up.
class SdlGamepads {
public:
    /// Starts SDL's game-controller subsystem; null (and logged) when it cannot.
    static std::unique_ptr<SdlGamepads> Create();
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    /// Handles a controller event; false for any other event.
    bool HandleEvent(const SDL_Event& event);
    int count() const { return static_cast<int>(pads_.size()); }

    /// Our button / axis for SDL's (SDL_GameControllerButton / SDL_GameControllerAxis); Count
    /// for ones the game does not use.
    static GamepadButton MapButton(int sdlButton);
    static GamepadAxis MapAxis(int sdlAxis);

private:
    SdlGamepads() = default;
    void Open(int deviceIndex);
    void Close(std::int32_t instanceId);
    void RefreshButton(GamepadButton button, int sdlButton);
    void RefreshAxis(GamepadAxis axis, int sdlAxis);

    struct Pad {
        std::int32_t instanceId = -1;
        _SDL_GameController* controller = nullptr;
        std::string name;
    };
    std::vector<Pad> pads_;
};

}  // namespace ot
