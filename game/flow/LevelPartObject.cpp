/*
 * Exposes the part's kind to layouts, which ExitLevel later tests.
 */
#include "game/flow/LevelPartObject.h"

#include "platform/serialize/TypeRegistry.h"

namespace ot {

void LevelPartObject::Reflect(TypeBuilder<LevelPartObject>& t) {
    t.Field("ObjectType", &LevelPartObject::ObjectType);
}

}  // namespace ot
