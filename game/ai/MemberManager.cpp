/*
 * Creates members from their role configuration or takes in existing ones, and records both in the
 * same map.
 */
#include "game/ai/MemberManager.h"

#include "game/ai/Member.h"
#include "game/data/GlobalConfig.h"
#include "platform/bt/BehaviorTree.h"
#include "platform/bt/BehaviorTreeRunner.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void MemberManager::Reflect(TypeBuilder<MemberManager>& t) {
    t.Field("memberBehavior", &MemberManager::memberBehavior);
}

Member* MemberManager::SpawnMember(std::int32_t roleType, const Vec3& position) {
    const RoleCfg* cfg = GlobalConfig::Instance().GetRoleCfg(roleType);
    // An unknown role type or a failed creation returns null before the map is touched.
    if (cfg == nullptr) return nullptr;
    Member* m = Role::CreateRole<Member>(*cfg, false);
    if (m == nullptr) return nullptr;
    m->Camp = ECampType::Member;
    m->transform().SetPosition(position);
    m->SetBehavior(memberBehavior);
    // Assignment by key replaces an earlier entry with the same RoleID.
    members[m->RoleID] = m;
    return m;
}

void MemberManager::AddMember(Member& m) {
    members[m.RoleID] = &m;
    // Enabling the tree is a step of AddMember; SpawnMember makes no such call itself.
    if (BehaviorTreeRunner* r = m.BTree()) r->SetEnabled(true);
}

}  // namespace ot
