#pragma once
// What a widget's pointer handler is told about one pointer event.

#include "platform/core/Math.h"

namespace ot {

/// One pointer (mouse id 0, touches 1 and up) at one moment, in screen pixels with the origin at
/// the lower left (the same space as a widget's world position).
struct PointerEventData {
    int pointerId = 0;
    Vec2 position{0.0f};
    /// Movement since this pointer's previous event (zero for a down).
    Vec2 delta{0.0f};
    /// Where the pointer went down.
    Vec2 pressPosition{0.0f};
};

}  // namespace ot
