#pragma once
// Pointer handler interface for components on widgets: a pointer going down over the widget (or
// over a child without a handler of its own).

#include "platform/ui/PointerEventData.h"

namespace ot {

/// Implemented by a component on a widget. Returns whether it handled the event; when it did
/// not, the event goes on to the handlers of the parent widgets.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual bool OnPointerDown(const PointerEventData& data) = 0;
};

}  // namespace ot
