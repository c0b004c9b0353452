#include "game/flow/UserData.h"

#include "platform/core/GameObject.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

Ref<UserData> UserData::instance_;

void UserData::Reflect(TypeBuilder<UserData>& t) {
    t.Field("TmpPlayerPrefab", &UserData::TmpPlayerPrefab);
}

void UserData::Awake() {
    if (UserData* living = instance_.get(); living != nullptr && living != this) {
        // Kept across loads already: a second holder would pile up with every visit to the menu.
        Destroy(&gameObject());
        return;
    }
    instance_ = this;
    DontDestroyOnLoad(gameObject());
}

}  // namespace ot
