#pragma once
// Registration of the menu scene's panel types (store, rewarded video); the menu itself and the
// user data belong to the game flow and are registered with the game types.

namespace ot {

/// Idempotent; RegisterGameTypes calls it.
void RegisterMenuTypes();

}  // namespace ot
