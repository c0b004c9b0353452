#pragma once
// The start-up scene's splash: its image warms in colour for a second, then the menu loads.

#include "platform/anim/Tween.h"
#include "platform/core/Behaviour.h"

namespace ot {

/// Sits on the splash image widget.
class Splash : public Behaviour {
public:
    static constexpr const char* kMenuScene = "main";
    static constexpr const char* kGameScene = "game";
    static constexpr float kSeconds = 1.0f;

protected:
    void Start() override;

private:
    Tween fade_;
};

}  // namespace ot
