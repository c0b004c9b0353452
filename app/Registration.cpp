#include "app/Registration.h"

#include "game/GameTypes.h"

namespace ot {

void RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterGameTypes();
}

}  // namespace ot
