/*
 * Merges the open controllers into one gamepad state by asking them again: a button or axis event
 * only tells which control to re-read, and its value is worked out over the whole of pads_. Added
 * and removed events grow and shrink pads_, which holds one SDL open per entry. A removal erases
 * the entry first and re-reads the controls afterwards, so the merged state drops what that
 * controller held. SDL's controller subsystem has to be running for as long as pads_ has entries.
 */
#include "platform/input/SdlGamepads.h"

#include <SDL2/SDL.h>

#include <cmath>

#include "platform/core/Log.h"

namespace ot {

// SDL counts subsystem starts, so a successful start here is paired with the one quit in the
// destructor. On failure no object exists and there is nothing to undo.
std::unique_ptr<SdlGamepads> SdlGamepads::Create() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning("input: game controllers cannot be used: ", SDL_GetError());
        return nullptr;
    }
    // Controllers already plugged in arrive as "added" events with the first poll.
    return std::unique_ptr<SdlGamepads>(new SdlGamepads());
}

SdlGamepads::~SdlGamepads() {
    // Controllers are closed while the subsystem still runs, since their handles may no longer be
    // valid once it has quit.
    for (const Pad& p : pads_) SDL_GameControllerClose(p.controller);
    pads_.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Count doubles as "not used": RefreshButton returns on it, so an event for an unmapped button
// such as Guide needs no check by the caller.
GamepadButton SdlGamepads::MapButton(int b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DpadRight;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return GamepadButton::RightStick;
        default:
            return GamepadButton::Count;
    }
}

GamepadAxis SdlGamepads::MapAxis(int a) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return GamepadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return GamepadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return GamepadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return GamepadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return GamepadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return GamepadAxis::RightTrigger;
        default:
            return GamepadAxis::Count;
    }
}

void SdlGamepads::Open(int deviceIndex) {
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (c == nullptr) {
        Log::Warning("input: controller ", deviceIndex, " cannot be opened: ", SDL_GetError());
        return;
    }
    // The device index is only a place in SDL's current list and shifts as controllers come and
    // go. The instance id stays with this connection, and the removal event carries it.
    const std::int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    for (const Pad& p : pads_) {
        if (p.instanceId == id) {
            SDL_GameControllerClose(c);  // SDL counts opens; ours is already held
            return;
        }
    }
    const char* name = SDL_GameControllerName(c);
    pads_.push_back({id, c, name != nullptr ? name : "controller"});
    Log::Info("input: controller connected: ", pads_.back().name);
    // Sent after the push, so the count includes the newcomer: the first controller reports 1.
    Input::PushGamepadEvent({true, pads_.back().name}, count());
}

void SdlGamepads::Close(std::int32_t instanceId) {
    for (auto it = pads_.begin(); it != pads_.end(); ++it) {
        if (it->instanceId != instanceId) continue;
        // Copied because erase destroys the entry while the log and the event still need its name.
        // The erase also invalidates the iterator, so the loop must not go on after it.
        const std::string name = it->name;
        SDL_GameControllerClose(it->controller);
        pads_.erase(it);
        Log::Info("input: controller disconnected: ", name);
        Input::PushGamepadEvent({false, name}, count());
        // What the pulled controller held is let go unless another one holds it.
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) RefreshButton(MapButton(b), b);
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) RefreshAxis(MapAxis(a), a);
        return;
    }
}

// With two controllers holding A, a release on one still finds the other and the button stays
// held. With no controller left the result is false.
void SdlGamepads::RefreshButton(GamepadButton button, int sdlButton) {
    if (button == GamepadButton::Count) return;
    bool held = false;
    for (const Pad& p : pads_) {
        held = held || SDL_GameControllerGetButton(p.controller, static_cast<SDL_GameControllerButton>(sdlButton)) != 0;
    }
    Input::SetGamepadButton(button, held);
}

void SdlGamepads::RefreshAxis(GamepadAxis axis, int sdlAxis) {
    if (axis == GamepadAxis::Count) return;
    float best = 0.0f;
    for (const Pad& p : pads_) {
        const Sint16 raw = SDL_GameControllerGetAxis(p.controller, static_cast<SDL_GameControllerAxis>(sdlAxis));
        // SDL axes run from -32768 to 32767, so the division gives exactly 1 at the top but
        // slightly less than -1 at the bottom, which max brings back to -1.
        const float v = std::max(static_cast<float>(raw) / 32767.0f, -1.0f);
        // Compares the size but keeps the sign: 0.3 and -0.8 give -0.8. On a tie the controller
        // opened earlier wins.
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    // SDL's stick y grows downwards; ours points up like the screen's.
    if (axis == GamepadAxis::LeftY || axis == GamepadAxis::RightY) best = -best;
    Input::SetGamepadAxis(axis, best);
}

bool SdlGamepads::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // The same field means two things: a device index when a controller is added, an
            // instance id when one is removed.
            Open(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            Close(e.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            RefreshButton(MapButton(e.cbutton.button), e.cbutton.button);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            RefreshAxis(MapAxis(e.caxis.axis), e.caxis.axis);
            return true;
        default:
            return false;
    }
}

}  // namespace ot
