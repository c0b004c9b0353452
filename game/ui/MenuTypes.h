#pragma once
// Registration of the menu scene's component types (menu, store, rewarded video, user data).

namespace ot {

/// Idempotent; RegisterGameTypes calls it.
void RegisterMenuTypes();

}  // namespace ot
