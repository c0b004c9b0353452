/*
 * Feeds a recording back into Input frame by frame and checks that the game still follows it. For
 * each frame the loop takes NextFrameDelta, then OnInput and OnRender run; only OnRender moves
 * next_ on, so the first two see the same frame. OnRender also ticks the clock and compares state
 * checksums, and the first mismatch stops both input and checks for good.
 */
#include "platform/replay/ReplayPlayer.h"

#include <algorithm>

#include "platform/input/Input.h"

namespace ot {

// clock_ takes its origin from game time as the player is built, so building it later than the
// recorder was built in its run would shift the seconds.
ReplayPlayer::ReplayPlayer(ReplayData data) : data_(std::move(data)) {}

float ReplayPlayer::NextFrameDelta() const {
    return finished() ? 0.0f : data_.frames[next_].delta;
}

void ReplayPlayer::OnInput() {
    if (finished() || diverged_) return;
    for (const ReplayEvent& e : data_.frames[next_].events) {
        switch (e.kind) {
            case ReplayEvent::Kind::Key:
                Input::SetKey(e.key, e.down);
                break;
            case ReplayEvent::Kind::Pointer: {
                PointerEvent p;
                p.id = e.pointerId;
                p.phase = e.phase;
                p.position = e.position;
                Input::PushPointer(p);
                break;
            }
            case ReplayEvent::Kind::Mouse:
                Input::SetMousePosition(e.position);
                break;
            case ReplayEvent::Kind::Focus:
                Input::SetFocus(e.down);
                break;
            case ReplayEvent::Kind::Wheel:
                Input::AddWheel(e.wheel);
                break;
            case ReplayEvent::Kind::GamepadButton:
                Input::SetGamepadButton(static_cast<GamepadButton>(e.control), e.down);
                break;
            case ReplayEvent::Kind::GamepadAxis:
                Input::SetGamepadAxis(static_cast<GamepadAxis>(e.control), e.value);
                break;
            case ReplayEvent::Kind::Gamepad: {
                GamepadEvent pad;
                pad.connected = e.down;
                pad.name = e.name;
                Input::PushGamepadEvent(pad, e.control);
                break;
            }
        }
    }
}

void ReplayPlayer::OnRender() {
    if (finished() || diverged_) return;
    const std::size_t frame = next_++;
    std::uint32_t second = 0;
    // Ticked in each played frame, even with no checkpoint recorded here, so that a second that
    // falls in the wrong frame is noticed from either side.
    const bool due = clock_.Tick(second);
    const ReplayCheckpoint* expected =
        checkpoint_ < data_.checkpoints.size() ? &data_.checkpoints[checkpoint_] : nullptr;
    const bool recordedHere = expected != nullptr && expected->frame == frame;
    if (!due && !recordedHere) return;
    // Past this line `expected` is not null. If second 5 was recorded at frame 300 but the clock
    // reaches it at frame 299, `due` is true without recordedHere, and the run diverges at second
    // 5.
    if (!due || !recordedHere || expected->second != second) {
        Diverge(recordedHere ? expected->second : second, "clock (game time runs differently)");
        return;
    }
    ++checkpoint_;
    const std::vector<ChecksumPart> now = StateChecksum::Compute();
    std::string differs;
    // Parts are matched by name, so their order doesn't matter. This pass finds changed or missing
    // parts, the next one those only the replay has: recorded A and B against a changed A and a
    // new C gives "A, B, C".
    for (const ChecksumPart& want : expected->parts) {
        auto it = std::find_if(now.begin(), now.end(), [&](const ChecksumPart& p) { return p.name == want.name; });
        if (it == now.end() || it->hash != want.hash) differs += (differs.empty() ? "" : ", ") + want.name;
    }
    for (const ChecksumPart& have : now) {
        auto it = std::find_if(expected->parts.begin(), expected->parts.end(),
                               [&](const ChecksumPart& p) { return p.name == have.name; });
        if (it == expected->parts.end()) differs += (differs.empty() ? "" : ", ") + have.name;
    }
    if (!differs.empty()) {
        Diverge(second, differs);
        return;
    }
    ++matched_;
}

void ReplayPlayer::Diverge(std::uint32_t second, std::string what) {
    diverged_ = true;
    divergedSecond_ = second;
    divergence_ = std::move(what);
}

}  // namespace ot
