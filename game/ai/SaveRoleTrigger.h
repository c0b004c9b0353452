#pragma once
// A trigger volume tied to a placed survivor: the player walking in rescues it.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class Role;

/// Fields "saveObj" (the survivor, a RoleInScene of camp Member) and "otherObjs" (removed on
/// rescue). Its own mesh is hidden. On the player's contact the survivor is switched on (its
/// member tree starts, "PlayerObj" is written) and takes camp Member; then the listed objects and
/// the trigger go. Nothing but the collider tagged "Player" rescues.
class SaveRoleTrigger : public Behaviour {
public:
    Ref<GameObject> saveObj;
    std::vector<Ref<GameObject>> otherObjs;
    Ref<Role> survivor;

    void OnTriggerEnter(Collider& other) override;

    static void Reflect(TypeBuilder<SaveRoleTrigger>& t);

protected:
    void Awake() override;
};

}  // namespace ot
