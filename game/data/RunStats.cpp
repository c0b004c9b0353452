/*
 * Looks up the run's statistics system through the engine, giving null when either is absent.
 */
#include "game/data/RunStats.h"

#include "platform/core/Engine.h"

namespace ot {

RunStats* RunStats::Find() {
    Engine* e = Engine::TryGet();
    return e != nullptr ? e->GetSystem<RunStats>() : nullptr;
}

}  // namespace ot
