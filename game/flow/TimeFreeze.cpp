/*
 * Stops game time while at least one reason holds it, with one bit for each reason in a shared
 * byte.
 */
#include "game/flow/TimeFreeze.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace ot {

namespace {

std::uint8_t& Holds() {
    static std::uint8_t holds = 0;
    return holds;
}

std::uint8_t Bit(TimeFreeze::Reason r) {
    // A reason with the value 2 gives 1 << 2, which is 4.
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(r));
}

void Apply() {
    if (Engine::TryGet() == nullptr) return;
    Time::SetTimeScale(Holds() != 0 ? 0.0f : 1.0f);
}

}  // namespace

void TimeFreeze::Hold(Reason reason) {
    Holds() |= Bit(reason);
    Apply();
}

void TimeFreeze::Release(Reason reason) {
    // Holds aren't counted: one release ends repeated holds of the same reason.
    Holds() &= static_cast<std::uint8_t>(~Bit(reason));
    Apply();
}

bool TimeFreeze::Held(Reason reason) {
    return (Holds() & Bit(reason)) != 0;
}

bool TimeFreeze::Any() {
    return Holds() != 0;
}

void TimeFreeze::ReleaseAll() {
    Holds() = 0;
    Apply();
}

}  // namespace ot
