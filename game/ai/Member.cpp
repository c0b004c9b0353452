/*
 * Each SetActive call lets the base role switch first, then looks up the current player again and
 * hands it to the behaviour tree.
 */
#include "game/ai/Member.h"

#include "game/data/GameContext.h"
#include "game/roles/Player.h"
#include "platform/bt/BehaviorTreeRunner.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void Member::Reflect(TypeBuilder<Member>& t) {
    t.Base<AIAgent>().Field("StartOnAwake", &Member::StartOnAwake);
}

void Member::Start() {
    AIAgent::Start();
    // With StartOnAwake false the member stays as AIAgent::Start left it until someone calls
    // SetActive.
    if (StartOnAwake) SetActive(true);
}

void Member::SetActive(bool b) {
    Role::SetActive(b);
    GameContext* game = GameContext::Current();
    Player = game != nullptr ? game->GetPlayer() : nullptr;
    // Without a game context an empty reference is written, replacing any earlier player.
    if (BehaviorTreeRunner* r = behaviorTree.get()) r->SetVariable("PlayerObj", Ref<Role>(Player.get()));
}

}  // namespace ot
