/*
 * Builds a ReplayData while the game runs. BeginFrame opens a frame, the observer callbacks turn
 * what Input reports into ReplayEvents that Add puts in the newest frame, and OnRender closes it
 * with a checksum when a new second has passed. BeginFrame must therefore come before the frame's
 * input.
 */
#include "platform/replay/ReplayRecorder.h"

#include <algorithm>

namespace ot {

// Frames and checkpoints left in the header are dropped, since checkpoint indices count from this
// run's first frame.
ReplayRecorder::ReplayRecorder(ReplayData header) : data_(std::move(header)) {
    data_.frames.clear();
    data_.checkpoints.clear();
    Input::SetObserver(this);
}

ReplayRecorder::~ReplayRecorder() {
    // Input was given a pointer to this object and must not call it once it is gone.
    Input::SetObserver(nullptr);
}

void ReplayRecorder::BeginFrame(float delta) {
    data_.frames.push_back({delta, {}});
}

void ReplayRecorder::OnRender() {
    std::uint32_t second = 0;
    // The empty test comes first, so a call before the first frame doesn't use up a second of the
    // clock.
    if (data_.frames.empty() || !clock_.Tick(second)) return;
    data_.checkpoints.push_back(
        {static_cast<std::uint32_t>(data_.frames.size() - 1), second, StateChecksum::Compute()});
}

void ReplayRecorder::Add(const ReplayEvent& e) {
    // Events outside a frame (before the first) have no place in the run; a frame holds at most
    // what its record can count.
    if (data_.frames.empty() || data_.frames.back().events.size() >= 0xFFFF) return;
    data_.frames.back().events.push_back(e);
}

void ReplayRecorder::OnKey(KeyCode key, bool down) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Key;
    e.key = key;
    e.down = down;
    Add(e);
}

void ReplayRecorder::OnPointer(const PointerEvent& event) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Pointer;
    e.pointerId = static_cast<std::uint8_t>(std::clamp(event.id, 0, 255));
    e.phase = event.phase;
    e.position = event.position;
    Add(e);
}

void ReplayRecorder::OnMouseMoved(const Vec2& position) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Mouse;
    e.position = position;
    Add(e);
}

void ReplayRecorder::OnFocus(bool focused) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Focus;
    e.down = focused;
    Add(e);
}

void ReplayRecorder::OnWheel(int steps) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Wheel;
    // ReadEvent refuses turns beyond 1000 either way, so an unclamped one would make the whole
    // file unreadable.
    e.wheel = static_cast<std::int16_t>(std::clamp(steps, -1000, 1000));
    Add(e);
}

void ReplayRecorder::OnGamepadButton(GamepadButton button, bool down) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::GamepadButton;
    e.control = static_cast<std::uint8_t>(button);
    e.down = down;
    Add(e);
}

void ReplayRecorder::OnGamepadAxis(GamepadAxis axis, float value) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::GamepadAxis;
    e.control = static_cast<std::uint8_t>(axis);
    e.value = value;
    Add(e);
}

void ReplayRecorder::OnGamepadEvent(const GamepadEvent& event, int count) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Gamepad;
    e.down = event.connected;
    e.control = static_cast<std::uint8_t>(std::clamp(count, 0, 255));
    // 255 bytes is what Str8 can store, so the name in memory equals the one read back.
    e.name = event.name.substr(0, 255);
    Add(e);
}

}  // namespace ot
