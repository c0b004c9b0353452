#pragma once
// The registry of members, on the game controller's object.

#include <cstdint>
#include <map>
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class BehaviorTree;
class Member;

/// Keyed by role id.
class MemberManager : public Behaviour {
public:
    std::shared_ptr<BehaviorTree> memberBehavior;
    std::map<std::int32_t, Ref<Member>> members;

    Member* SpawnMember(std::int32_t roleType, const Vec3& position);
    void AddMember(Member& m);

    static void Reflect(TypeBuilder<MemberManager>& t);
};

}  // namespace ot
