#pragma once
// Registration of every component type and asset loader the executable knows.

namespace ot {

/// Idempotent: engine modules first, then the game.
void RegisterAllTypes();

}  // namespace ot
