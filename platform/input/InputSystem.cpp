/*
 * Runs the input stage of a frame: old edges are cleared, the backend is polled, then the scripted
 * events that are due are applied. Scripted events come last, so they decide the final state when
 * both sources touch the same key. The queue stays sorted on insertion, which lets OnInput consume
 * it from the front.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace ot {

// Input's state is process-wide and outlives this object, so it is reset here and again in the
// destructor.
InputSystem::InputSystem(std::unique_ptr<InputBackend> backend) : backend_(std::move(backend)) {
    Input::Reset();
}

InputSystem::~InputSystem() {
    Input::Reset();
}

InputSystem* InputSystem::Find() {
    Engine* e = Engine::TryGet();
    return e != nullptr ? e->GetSystem<InputSystem>() : nullptr;
}

InputSystem& InputSystem::Get() {
    return Engine::Get().GetOrAddSystem<InputSystem>();
}

// Overwrites the caller's `order` with a rising number, so events of one frame keep their queueing
// order. With frames 3, 5, 5 queued, a new 4 goes after the 3 and a new 5 goes last.
void InputSystem::Queue(ScriptedEvent event) {
    event.order = nextOrder_++;
    auto at = std::upper_bound(queue_.begin(), queue_.end(), event, [](const ScriptedEvent& a, const ScriptedEvent& b) {
        return a.frame < b.frame || (a.frame == b.frame && a.order < b.order);
    });
    queue_.insert(at, std::move(event));
}

void InputSystem::OnInput() {
    Input::BeginFrame();
    if (backend_) backend_->Poll();
    const std::uint64_t frame = Time::frameCount();
    std::size_t used = 0;
    // `<=` also applies events whose frame has already passed.
    for (; used < queue_.size() && queue_[used].frame <= frame; ++used) {
        const ScriptedEvent& e = queue_[used];
        switch (e.kind) {
            case ScriptedEvent::Kind::Key:
                Input::SetKey(e.key, e.down);
                break;
            case ScriptedEvent::Kind::Pointer:
                Input::PushPointer(e.pointer);
                break;
            case ScriptedEvent::Kind::Focus:
                Input::SetFocus(e.down);
                break;
            case ScriptedEvent::Kind::Wheel:
                Input::AddWheel(e.steps);
                break;
            case ScriptedEvent::Kind::GamepadButton:
                Input::SetGamepadButton(e.button, e.down);
                break;
            case ScriptedEvent::Kind::GamepadAxis:
                Input::SetGamepadAxis(e.axis, e.value);
                break;
            case ScriptedEvent::Kind::GamepadConnection:
                // The scripted controller is the only one: connected means one, gone means none.
                Input::PushGamepadEvent({e.down, "scripted controller"}, e.down ? 1 : 0);
                break;
        }
    }
    // Removes the applied events in one go, after the loop has finished indexing the queue.
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(used));
}

}  // namespace ot
