#include "game/GameTypes.h"

#include "platform/render/Sprite.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void RegisterGameTypes() {
    Sprite::RegisterLoader();
}

}  // namespace ot
