#pragma once
// A place in the level with a plot: the player walking in starts the plot once.

#include <cstdint>

#include "platform/core/Behaviour.h"

namespace ot {

/// Field "plotId" (a plot table id), on an object with a trigger collider. On the player's first
/// contact the trigger's object is switched off (not destroyed) and the level manager enters the
/// plot; other colliders change nothing.
class PlotTrigger : public Behaviour {
public:
    std::int32_t plotId = 0;

    void OnTriggerEnter(Collider& other) override;

    static void Reflect(TypeBuilder<PlotTrigger>& t);
};

}  // namespace ot
