#pragma once
// Marks the subtitle display's text; it has no data and no behaviour.

#include "platform/core/Behaviour.h"

namespace ot {

/// An empty marker component.
class Subtitle : public Behaviour {};

}  // namespace ot
