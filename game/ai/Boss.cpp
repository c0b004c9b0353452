/*
 * Publishes the boss's starting x and z to its tree once the base class has started; without a
 * tree runner nothing is written.
 */
#include "game/ai/Boss.h"

#include "platform/bt/BehaviorTreeRunner.h"

namespace ot {

void Boss::Start() {
    AIAgent::Start();
    SetActiveAreaCenter();
}

void Boss::SetActiveAreaCenter() {
    BehaviorTreeRunner* r = GetComponent<BehaviorTreeRunner>();
    if (r == nullptr) return;
    const Vec3 p = transform().position();
    r->SetVariable("ActiveAreaCenter", Vec3(p.x, 0.0f, p.z));
}

}  // namespace ot
