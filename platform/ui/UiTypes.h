#pragma once
// Registration of the interface toolkit's component types and of the sprite loader.

namespace ot {

/// Idempotent; call once before loading a scene or template that holds widgets. Registers
/// RectTransform, Canvas, Image, Text, Button, ScrollRect and LayoutGroup (and "Graphic", their
/// abstract base) with their data-file fields, and the PNG loader for sprites.
void RegisterUiTypes();

}  // namespace ot
