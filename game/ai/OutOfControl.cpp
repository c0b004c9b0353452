/*
 * BaseStart releases the agent, so the halt comes from OnUpdate, which repeats it whenever
 * something has set the agent moving again.
 */
#include "game/ai/OutOfControl.h"

#include "platform/nav/NavMeshAgent.h"

namespace ot {

void OutOfControl::OnStart() {
    BaseStart();
}

TaskStatus OutOfControl::OnUpdate() {
    if (const NavMeshAgent* a = agent.get(); a != nullptr && !a->isStopped()) Stop();
    return TaskStatus::Running;
}

}  // namespace ot
