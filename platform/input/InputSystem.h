#pragma once
// The input stage of the frame: clears last frame's edges, then feeds this frame's events from
// the backend (SDL) and from the scripted queue (tests, demos).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/input/Input.h"
#include "platform/input/InputBackend.h"

namespace ot {

/// One queued input event, applied at the input stage of frame `frame` (Time::frameCount()).
struct ScriptedEvent {
    enum class Kind : std::uint8_t { Key, Pointer, Focus, Wheel, GamepadButton, GamepadAxis, GamepadConnection };
    std::uint64_t frame = 0;
    std::uint64_t order = 0;  // queueing order among events of one frame
    Kind kind = Kind::Key;
    KeyCode key = KeyCode::None;
    bool down = false;  // key or button down / focus gained / controller connected
    PointerEvent pointer;
    int steps = 0;  // wheel
    GamepadButton button = GamepadButton::A;
    GamepadAxis axis = GamepadAxis::LeftX;
    float value = 0.0f;  // axis
};

/// Installed on first use without a backend (headless); the game installs it with SDL. A new
/// input system releases every key (Input::Reset), so one engine's input never leaks into the next.
class InputSystem final : public EngineSystem {
public:
    explicit InputSystem(std::unique_ptr<InputBackend> backend = nullptr);
    ~InputSystem() override;

    static InputSystem* Find();
    static InputSystem& Get();

    InputBackend* backend() const { return backend_.get(); }
    bool quitRequested() const { return backend_ != nullptr && backend_->quitRequested(); }

    void Queue(ScriptedEvent event);
    void ClearQueue() { queue_.clear(); }
    std::size_t pending() const { return queue_.size(); }

    void OnInput() override;

private:
    std::unique_ptr<InputBackend> backend_;
    std::vector<ScriptedEvent> queue_;  // sorted by (frame, order)
    std::uint64_t nextOrder_ = 0;
};

}  // namespace ot
