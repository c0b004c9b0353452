/*
 * Measures how far the role is from its area's centre. Height counts: 8 m sideways and 6 m up from
 * the centre makes 10.
 */
#include "game/ai/IsOutOfArea.h"

#include "platform/core/GameObject.h"

namespace ot {

void IsOutOfArea::Reflect(TaskBuilder& t) {
    t.Input("MaxLeaveDist", &IsOutOfArea::MaxLeaveDist).Input("ActiveAreaCenter", &IsOutOfArea::ActiveAreaCenter);
}

TaskStatus IsOutOfArea::OnUpdate() {
    const float d = glm::distance(transform().position(), ActiveAreaCenter.Value());
    return d > MaxLeaveDist.Value() ? TaskStatus::Success : TaskStatus::Failure;
}

}  // namespace ot
