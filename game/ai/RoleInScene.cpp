#include "game/ai/RoleInScene.h"

#include "game/ai/AIAgent.h"
#include "game/ai/Member.h"
#include "game/data/GameContext.h"
#include "game/data/GlobalConfig.h"
#include "platform/bt/BehaviorTree.h"
#include "platform/core/Log.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void RoleInScene::Reflect(TypeBuilder<RoleInScene>& t) {
    t.Field("cfgId", &RoleInScene::cfgId)
        .Field("behaviorTree", &RoleInScene::behaviorTree)
        .Field("camp", &RoleInScene::camp);
}

void RoleInScene::Start() {
    const RoleCfg* cfg = GlobalConfig::Instance().GetRoleCfg(cfgId);
    if (cfg == nullptr) return;
    Role* role = nullptr;
    if (camp == ECampType::Member) {
        Member& m = gameObject().AddComponent<Member>();
        m.StartOnAwake = false;
        role = &m;
    } else if (camp == ECampType::Enemy) {
        role = &gameObject().AddComponent<AIAgent>();
    } else {
        Log::Error(CampName(camp));
        return;
    }
    GameContext* game = GameContext::Current();
    if (Transform* root = game != nullptr ? game->RoleParent() : nullptr) transform().SetParent(root, true);
    role->Init(*cfg, false);
    role->SetBehavior(behaviorTree);
    // A placed enemy has nobody to wake it later: it joins its side and starts at once, so
    // camp-filtered tasks see it and its death pays like a spawned one's. A survivor waits.
    if (camp == ECampType::Enemy) {
        role->Camp = ECampType::Enemy;
        role->SetActive(true);
    }
}

}  // namespace ot
