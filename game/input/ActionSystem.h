#pragma once
// The one place where keys, mouse, touches and game controllers become game actions.

#include "game/input/Actions.h"
#include "platform/core/EngineSystem.h"

namespace ot {

/// Runs after the interface has routed the frame's pointer events (so a click on a button is
/// never also a shot into the world) and fills Actions for the frame. Keyboard: Space use,
/// 1–5 slots, Tab and the wheel cycle, Q drop, E pick, Esc / P pause, Return confirm, Esc back,
/// arrows for menus, F11 fullscreen, F12 screenshot; W/A/S/D steer as the control scheme says.
/// Controller: A or the right trigger use, X drop, Y pick, shoulders cycle, Start pause, B back,
/// D-pad and left stick steer, right stick aims.
class ActionSystem final : public EngineSystem {
public:
    ActionSystem();
    ~ActionSystem() override;

    /// Installs the system (after the interface's, which it needs to run after) if needed.
    static ActionSystem& Install();
    static ActionSystem* Find();

    void OnInputDispatch() override;
    void OnSceneUnloaded() override;

private:
    bool mouseUse_ = false;  // the left button went down over the world and is still held
    bool mouseAims_ = false;
};

}  // namespace ot
