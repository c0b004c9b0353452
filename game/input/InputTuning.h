#pragma once
// Tuning of the device-to-action mapping.

namespace ot::input {

// A stick pushed less than this far is at rest: worn sticks never sit exactly at the centre.
constexpr float kStickDeadZone = 0.25f;
// A trigger pressed past half its travel counts as a held button.
constexpr float kTriggerPressed = 0.5f;

}  // namespace ot::input
