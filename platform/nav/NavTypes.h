#pragma once
// Registers the navigation components with the type registry so data files can use them.

namespace ot {

/// Registers NavMeshAgent. Safe to call more than once.
void RegisterNavTypes();

}  // namespace ot
