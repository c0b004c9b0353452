#pragma once
// Turns a character model placed in the level into an AI role.

#include <cstdint>
#include <memory>

#include "game/roles/ECampType.h"
#include "platform/core/Behaviour.h"

namespace ot {

class BehaviorTree;

/// A survivor (camp Member) waits, switched off and of camp Unset, until rescued; an enemy gets a
/// plain AI role of camp Enemy that starts at once. Any other camp is logged and makes nothing.
class RoleInScene : public Behaviour {
public:
    std::int32_t cfgId = 0;
    std::shared_ptr<BehaviorTree> behaviorTree;
    ECampType camp = ECampType::Unset;

    static void Reflect(TypeBuilder<RoleInScene>& t);

protected:
    void Start() override;
};

}  // namespace ot
