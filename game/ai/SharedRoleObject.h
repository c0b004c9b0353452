#pragma once
// The tree-variable kinds the game adds: a role, a camp, and a list of camps.

#include <vector>

#include "game/roles/ECampType.h"
#include "platform/bt/SharedVariable.h"
#include "platform/core/Ref.h"

namespace ot {

class Role;

/// A tree variable holding a role (a target, the player).
class SharedRoleObject : public SharedVariable<Ref<Role>> {
public:
    using SharedVariable::SharedVariable;
};

/// A tree variable holding a camp.
class SharedRoleType : public SharedVariable<ECampType> {
public:
    using SharedVariable::SharedVariable;
};

/// A tree variable holding the camps a task looks for.
class SharedCampTypeList : public SharedVariable<std::vector<ECampType>> {
public:
    using SharedVariable::SharedVariable;

    /// True when any element is `camp`; false for an empty list.
    bool Contains(ECampType camp) const {
        for (const ECampType c : Value()) {
            if (c == camp) return true;
        }
        return false;
    }
};

/// Registers the three kinds with the behaviour-tree runtime (idempotent).
void RegisterGameVariableKinds();

}  // namespace ot
