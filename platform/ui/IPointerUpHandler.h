#pragma once
// Pointer handler interface for components on widgets: the release of a pointer that went down
// over the widget, wherever it is released.

#include "platform/ui/PointerEventData.h"

namespace ot {

/// Implemented by a component on a widget. Returns whether it handled the event; when it did
/// not, the event goes on to the handlers of the parent widgets.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual bool OnPointerUp(const PointerEventData& data) = 0;
};

}  // namespace ot
