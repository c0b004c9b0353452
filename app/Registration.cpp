#include "app/Registration.h"

#include "game/GameTypes.h"
#include "platform/anim/AnimTypes.h"
#include "platform/bt/BtTypes.h"
#include "platform/ui/UiTypes.h"

namespace ot {

void RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterAnimTypes();
    RegisterBtTypes();
    RegisterUiTypes();
    RegisterGameTypes();
}

}  // namespace ot
