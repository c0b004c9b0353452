/*
 * Polls the devices once per input dispatch, merges them into one DeviceFrame and hands it to
 * Actions::Apply. Held buttons are combined across devices, while steering and the reported device
 * are settled by order: keys steer before the pad, and the later device block names the device.
 * Two flags outlive the frame: whether a mouse press on the world is still held, and whether the
 * mouse or the right stick aims. The control scheme is read afresh each time, so a change takes
 * effect on the next dispatch.
 */
#include "game/input/ActionSystem.h"

#include <cmath>

#include "game/input/InputTuning.h"
#include "game/settings/GameSettings.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"

namespace ot {

namespace {

void Hold(Actions::DeviceFrame& f, GameAction a, bool held) {
    // Adds to what is already held, so a device that is at rest cannot let go of an action another
    // device holds.
    f.held[static_cast<int>(a)] = f.held[static_cast<int>(a)] || held;
}

void Pulse(Actions::DeviceFrame& f, GameAction a) {
    f.pulse[static_cast<int>(a)] = true;
}

// The classic keyboard steering: one key at a time, W before S before A before D.
Vec2 ClassicKeys() {
    // The first key found wins outright: W and D together steer straight up.
    if (Input::GetKey(KeyCode::W)) return {0.0f, 1.0f};
    if (Input::GetKey(KeyCode::S)) return {0.0f, -1.0f};
    if (Input::GetKey(KeyCode::A)) return {-1.0f, 0.0f};
    if (Input::GetKey(KeyCode::D)) return {1.0f, 0.0f};
    return Vec2(0.0f);
}

// Twin-stick steering: the keys add up to eight directions, all at the same speed.
Vec2 CombinedKeys() {
    Vec2 k(0.0f);
    if (Input::GetKey(KeyCode::W)) k.y += 1.0f;
    if (Input::GetKey(KeyCode::S)) k.y -= 1.0f;
    if (Input::GetKey(KeyCode::A)) k.x -= 1.0f;
    if (Input::GetKey(KeyCode::D)) k.x += 1.0f;
    // W and D add up to (1, 1) and come out as about (0.71, 0.71), so diagonals are no faster.
    // Opposite keys cancel to zero.
    return math::SafeNormalize(k);
}

// A stick past the dead zone as a unit vector (the on-screen joystick's rule), else zero.
Vec2 Stick(GamepadAxis x, GamepadAxis y) {
    const Vec2 v{Input::GetGamepadAxis(x), Input::GetGamepadAxis(y)};
    // The dead zone tests the length of the whole vector, not each axis: (0.2, 0.2) has length
    // 0.28 and passes. Past it the result has full length, so a half-pushed stick steers as hard
    // as a full one.
    return glm::length(v) > input::kStickDeadZone ? math::SafeNormalize(v) : Vec2(0.0f);
}

Vec2 Dpad() {
    Vec2 d(0.0f);
    if (Input::GetGamepadButton(GamepadButton::DpadUp)) d.y += 1.0f;
    if (Input::GetGamepadButton(GamepadButton::DpadDown)) d.y -= 1.0f;
    if (Input::GetGamepadButton(GamepadButton::DpadLeft)) d.x -= 1.0f;
    if (Input::GetGamepadButton(GamepadButton::DpadRight)) d.x += 1.0f;
    return math::SafeNormalize(d);
}

bool AnyKeyDown() {
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
        if (Input::GetKeyDown(static_cast<KeyCode>(k))) return true;
    }
    return false;
}

bool AnyPadButtonDown() {
    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b) {
        if (Input::GetGamepadButtonDown(static_cast<GamepadButton>(b))) return true;
    }
    return false;
}

}  // namespace

ActionSystem::ActionSystem() {
    // The actions live in static storage that outlasts this object. Clearing them here and in the
    // destructor keeps a held button or a bot's steering from leaking into the next engine.
    Actions::Reset();
}

ActionSystem::~ActionSystem() {
    Actions::Reset();
}

ActionSystem& ActionSystem::Install() {
    if (ActionSystem* s = Find()) return *s;
    // Called for its side effect: the interface system has to exist before this one is added, or
    // presses would be read before the interface could consume them.
    UiSystem::Get();
    return Engine::Get().GetOrAddSystem<ActionSystem>();
}

ActionSystem* ActionSystem::Find() {
    Engine* e = Engine::TryGet();
    return e != nullptr ? e->GetSystem<ActionSystem>() : nullptr;
}

void ActionSystem::OnSceneUnloaded() {
    // A press that began in the old scene must not go on using things in the new one; a new press
    // is needed.
    mouseUse_ = false;
}

void ActionSystem::OnInputDispatch() {
    Actions::DeviceFrame f;
    const bool twinStick = GameSettings::Current().controlScheme() == ControlScheme::MouseAim;

    // Keyboard.
    const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    Hold(f, GameAction::Use, Input::GetKey(KeyCode::Space));
    Hold(f, GameAction::Drop, Input::GetKey(KeyCode::Q));
    Hold(f, GameAction::Pick, Input::GetKey(KeyCode::E));
    // Escape feeds both Pause and Back; whoever reads the actions picks the one that fits.
    Hold(f, GameAction::Pause, Input::GetKey(KeyCode::Escape) || Input::GetKey(KeyCode::P));
    Hold(f, GameAction::Back, Input::GetKey(KeyCode::Escape));
    Hold(f, GameAction::Confirm, Input::GetKey(KeyCode::Return));
    Hold(f, GameAction::Up, Input::GetKey(KeyCode::UpArrow));
    Hold(f, GameAction::Down, Input::GetKey(KeyCode::DownArrow));
    Hold(f, GameAction::Left, Input::GetKey(KeyCode::LeftArrow));
    Hold(f, GameAction::Right, Input::GetKey(KeyCode::RightArrow));
    Hold(f, GameAction::ToggleFullscreen, Input::GetKey(KeyCode::F11));
    Hold(f, GameAction::Screenshot, Input::GetKey(KeyCode::F12));
    const KeyCode slots[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4, KeyCode::Alpha5};
    for (int i = 0; i < 5; ++i) {
        // Counting up from Slot1 relies on Slot1 to Slot5 staying consecutive in GameAction.
        Hold(f, static_cast<GameAction>(static_cast<int>(GameAction::Slot1) + i), Input::GetKey(slots[i]));
    }
    if (Input::GetKeyDown(KeyCode::Tab)) Pulse(f, shift ? GameAction::PrevSlot : GameAction::NextSlot);
    // The wheel rolled away from the user goes back along the bag, towards the user forward.
    if (Input::wheel() > 0) Pulse(f, GameAction::PrevSlot);
    if (Input::wheel() < 0) Pulse(f, GameAction::NextSlot);
    const Vec2 keys = twinStick ? CombinedKeys() : ClassicKeys();
    // The pointer and controller blocks below may overwrite this, so with several devices in one
    // frame the last block to report wins.
    if (AnyKeyDown()) f.device = InputDevice::Keyboard;

    // Pointers: a press the interface did not take is a press on the game world.
    for (const PointerEvent& e : Input::pointerEvents()) {
        if (e.id == 0) {
            // Even a plain move gives aiming back to the mouse after the right stick took it.
            mouseAims_ = true;
            if (e.phase == PointerEvent::Phase::Down && !e.consumed) mouseUse_ = true;
            // A release counts even if the interface consumed it; otherwise a press on the world
            // let go over a button would stay held.
            if (e.phase == PointerEvent::Phase::Up) mouseUse_ = false;
            // Moving the mouse does not name it the device in use; a press or release does.
            if (e.phase != PointerEvent::Phase::Move) f.device = InputDevice::Mouse;
        } else {
            f.device = InputDevice::Touch;
        }
    }
    // The press is tracked in both schemes but only uses the prop in twin-stick.
    if (twinStick) Hold(f, GameAction::Use, mouseUse_);

    // Game controller.
    Hold(f, GameAction::Use,
         Input::GetGamepadButton(GamepadButton::A) ||
             Input::GetGamepadAxis(GamepadAxis::RightTrigger) > input::kTriggerPressed);
    Hold(f, GameAction::Confirm, Input::GetGamepadButton(GamepadButton::A));
    Hold(f, GameAction::Back, Input::GetGamepadButton(GamepadButton::B));
    Hold(f, GameAction::Drop, Input::GetGamepadButton(GamepadButton::X));
    Hold(f, GameAction::Pick, Input::GetGamepadButton(GamepadButton::Y));
    Hold(f, GameAction::Pause, Input::GetGamepadButton(GamepadButton::Start));
    Hold(f, GameAction::Up, Input::GetGamepadButton(GamepadButton::DpadUp));
    Hold(f, GameAction::Down, Input::GetGamepadButton(GamepadButton::DpadDown));
    Hold(f, GameAction::Left, Input::GetGamepadButton(GamepadButton::DpadLeft));
    Hold(f, GameAction::Right, Input::GetGamepadButton(GamepadButton::DpadRight));
    if (Input::GetGamepadButtonDown(GamepadButton::LeftShoulder)) Pulse(f, GameAction::PrevSlot);
    if (Input::GetGamepadButtonDown(GamepadButton::RightShoulder)) Pulse(f, GameAction::NextSlot);
    Vec2 pad = Stick(GamepadAxis::LeftX, GamepadAxis::LeftY);
    // The D-pad steers only while the left stick rests; its buttons drive the menu directions
    // either way.
    if (pad == Vec2(0.0f)) pad = Dpad();
    const Vec2 aimStick = Stick(GamepadAxis::RightX, GamepadAxis::RightY);
    if (AnyPadButtonDown() || pad != Vec2(0.0f) || aimStick != Vec2(0.0f)) {
        f.device = InputDevice::Gamepad;
        // The cursor stays out of the aim until the next mouse event, even after the stick returns
        // to the centre.
        if (aimStick != Vec2(0.0f)) mouseAims_ = false;
    }

    // The sources are not added: any key steering replaces the pad's for this frame.
    f.move = keys != Vec2(0.0f) ? keys : pad;
    if (twinStick) {
        if (aimStick != Vec2(0.0f)) f.aimStick = aimStick;
        // At most one of the two aims is set, because a pushed stick has just cleared mouseAims_.
        if (mouseAims_) f.aimCursor = Input::mousePosition();
    }
    Actions::Apply(f);
}

}  // namespace ot
