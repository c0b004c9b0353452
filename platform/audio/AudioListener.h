#pragma once
// The ears of the scene: positional sounds are heard from this object (the camera's).

#include "platform/core/Behaviour.h"

namespace ot {

/// The first enabled listener is used; with none, sounds are heard from the world origin.
class AudioListener : public Behaviour {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace ot
