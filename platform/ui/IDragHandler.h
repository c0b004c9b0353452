#pragma once
// Pointer handler interface for components on widgets: each move of a pointer that went down
// over the widget, also outside it.

#include "platform/ui/PointerEventData.h"

namespace ot {

/// Implemented by a component on a widget. Returns whether it handled the event; when it did
/// not, the event goes on to the handlers of the parent widgets.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual bool OnDrag(const PointerEventData& data) = 0;
};

}  // namespace ot
