/*
 * Reacts only to a collider whose object has a Player component, and passes plotId to the current
 * level progress if there is one.
 */
#include "game/ai/PlotTrigger.h"

#include "game/data/LevelProgress.h"
#include "game/roles/Player.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void PlotTrigger::Reflect(TypeBuilder<PlotTrigger>& t) {
    t.Field("plotId", &PlotTrigger::plotId);
}

void PlotTrigger::OnTriggerEnter(Collider& other) {
    if (!gameObject().activeInHierarchy() || other.GetComponent<Player>() == nullptr) return;
    // Switching off comes before EnterPlot, so a further contact raised while the plot starts
    // fails the active test above.
    gameObject().SetActive(false);
    if (LevelProgress* levels = LevelProgress::Current()) levels->EnterPlot(plotId);
}

}  // namespace ot
