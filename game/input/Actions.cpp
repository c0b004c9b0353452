/*
 * Holds the one shared action state and turns each DeviceFrame into held, pressed and released
 * answers. Outside sources write into their own slots at any time, and the next Apply merges these
 * with the devices. The queries only read the result, so Apply should run once per frame, before
 * them.
 */
#include "game/input/Actions.h"

#include <array>

namespace ot {

namespace {

constexpr std::size_t kCount = static_cast<std::size_t>(GameAction::Count);

struct ActionState {
    std::array<bool, kCount> held{};
    std::array<bool, kCount> prev{};
    std::array<bool, kCount> pulse{};
    std::array<bool, kCount> externalHeld{};
    std::array<bool, kCount> externalPulse{};
    Vec2 move{0.0f};
    Vec2 externalMove{0.0f};
    std::optional<Vec2> aimCursor;
    std::optional<Vec2> aimStick;
    InputDevice last = InputDevice::None;
};

ActionState& S() {
    static ActionState s;
    return s;
}

std::size_t Index(GameAction a) {
    const auto i = static_cast<std::size_t>(a);
    // Out-of-range values fall back to slot 0, so callers check Valid first to avoid touching a
    // real action.
    return i < kCount ? i : 0;
}

bool Valid(GameAction a) {
    return static_cast<std::size_t>(a) < kCount;
}

}  // namespace

bool Actions::Held(GameAction a) {
    return Valid(a) && S().held[Index(a)];
}

bool Actions::Pressed(GameAction a) {
    if (!Valid(a)) return false;
    const std::size_t i = Index(a);
    // A pulse counts as pressed even while the action is already held, and it never shows in Held
    // or Released.
    return (S().held[i] && !S().prev[i]) || S().pulse[i];
}

bool Actions::Released(GameAction a) {
    if (!Valid(a)) return false;
    const std::size_t i = Index(a);
    return !S().held[i] && S().prev[i];
}

Vec2 Actions::Move() {
    return S().move;
}

std::optional<Vec2> Actions::AimCursor() {
    return S().aimCursor;
}

std::optional<Vec2> Actions::AimStick() {
    return S().aimStick;
}

InputDevice Actions::lastDevice() {
    return S().last;
}

void Actions::SetExternalHeld(GameAction a, bool held) {
    if (Valid(a)) S().externalHeld[Index(a)] = held;
}

void Actions::PulseExternal(GameAction a) {
    if (Valid(a)) S().externalPulse[Index(a)] = true;
}

void Actions::SetExternalMove(const Vec2& direction) {
    S().externalMove = math::SafeNormalize(direction);
}

void Actions::Reset() {
    S() = ActionState{};
}

void Actions::Apply(const DeviceFrame& f) {
    ActionState& s = S();
    bool external = false;
    // Must come before held is rewritten, since Pressed and Released compare the two. A second
    // Apply with the same input would already end the press.
    s.prev = s.held;
    for (std::size_t i = 0; i < kCount; ++i) {
        s.held[i] = f.held[i] || s.externalHeld[i];
        s.pulse[i] = f.pulse[i] || s.externalPulse[i];
        external = external || s.externalHeld[i] || s.externalPulse[i];
    }
    // Outside pulses last for one Apply, while externalHeld and externalMove stay until changed.
    s.externalPulse.fill(false);
    s.move = f.move != Vec2(0.0f) ? f.move : s.externalMove;
    external = external || s.externalMove != Vec2(0.0f);
    s.aimCursor = f.aimCursor;
    s.aimStick = f.aimStick;
    if (f.device != InputDevice::None) {
        s.last = f.device;
    } else if (external) {
        // Reached only when no device was used. With no outside input either, the last device is
        // kept.
        s.last = InputDevice::Bot;
    }
}

}  // namespace ot
