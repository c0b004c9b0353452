#include "app/Registration.h"

#include "game/GameTypes.h"
#include "platform/anim/AnimTypes.h"
#include "platform/bt/BtTypes.h"
#include "platform/ui/UiTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/render/RenderTypes.h"

namespace ot {

void RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterAnimTypes();
    RegisterBtTypes();
    RegisterUiTypes();
    RegisterRenderTypes();
    RegisterAudioTypes();
    RegisterGameTypes();
}

}  // namespace ot
