/*
 * Aborts running children before their parent, so OnEnd runs deepest first.
 */
#include "platform/bt/ParentTask.h"

namespace ot {

void ParentTask::Abort() {
    if (!isRunning()) return;
    for (Task* c : children()) AbortChild(*c);
    Task::Abort();
}

}  // namespace ot
