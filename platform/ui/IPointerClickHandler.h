#pragma once
// Pointer handler interface for components on widgets: a pointer that went down and came up over the widget.

#include "platform/ui/PointerEventData.h"

namespace ot {

/// Implemented by a component on a widget. Returns whether it handled the event; when it did
/// not, the event goes on to the handlers of the parent widgets.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual bool OnPointerClick(const PointerEventData& data) = 0;
};

}  // namespace ot
