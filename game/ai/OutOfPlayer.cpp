/*
 * Compares the straight-line distance to the player, height included, with MaxDistance.
 */
#include "game/ai/OutOfPlayer.h"

#include "game/roles/Player.h"

namespace ot {

void OutOfPlayer::Reflect(TaskBuilder& t) {
    t.Input("Player", &OutOfPlayer::Player).Input("MaxDistance", &OutOfPlayer::MaxDistance);
}

TaskStatus OutOfPlayer::OnUpdate() {
    // The found player is stored in the input, so later checks skip the scene search; while none
    // exists, each check searches again.
    if (!Player.Value()) Player.SetValue(FindObjectOfType<ot::Player>());
    const Role* p = Player.Value().get();
    if (p == nullptr) return TaskStatus::Failure;
    const float d = glm::distance(transform().position(), p->transform().position());
    return d >= MaxDistance.Value() ? TaskStatus::Success : TaskStatus::Failure;
}

}  // namespace ot
