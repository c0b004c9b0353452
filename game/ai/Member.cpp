#include "game/ai/Member.h"

#include "game/flow/GameLogic.h"
#include "game/roles/Player.h"
#include "platform/bt/BehaviorTreeRunner.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void Member::Reflect(TypeBuilder<Member>& t) {
    t.Base<AIAgent>().Field("StartOnAwake", &Member::StartOnAwake);
}

void Member::Start() {
    AIAgent::Start();
    if (StartOnAwake) SetActive(true);
}

void Member::SetActive(bool b) {
    Role::SetActive(b);
    GameLogic* logic = GameLogic::Instance();
    Player = logic != nullptr ? logic->GetPlayer() : nullptr;
    if (BehaviorTreeRunner* r = behaviorTree.get()) r->SetVariable("PlayerObj", Ref<Role>(Player.get()));
}

}  // namespace ot
