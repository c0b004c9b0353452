#include "app/Registration.h"

#include "game/GameTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/render/RenderTypes.h"

namespace ot {

void RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterRenderTypes();
    RegisterAudioTypes();
    RegisterGameTypes();
}

}  // namespace ot
