#include "app/Registration.h"

#include "game/GameTypes.h"
#include "platform/ui/UiTypes.h"

namespace ot {

void RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterUiTypes();
    RegisterGameTypes();
}

}  // namespace ot
