/*
 * Registers the marker's kind under the field name "Type".
 */
#include "game/ai/Point.h"

#include "platform/serialize/TypeRegistry.h"

namespace ot {

void Point::Reflect(TypeBuilder<Point>& t) {
    t.Field("Type", &Point::Type);
}

}  // namespace ot
