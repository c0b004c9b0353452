#pragma once
// Registration of every game component type with the type registry (and the game's assets).

namespace ot {

/// Registers the engine modules' types too. Idempotent; call before loading any scene or template.
void RegisterGameTypes();

}  // namespace ot
