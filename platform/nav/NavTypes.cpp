#include "platform/nav/NavTypes.h"

#include "platform/nav/NavMeshAgent.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void RegisterNavTypes() {
    // Registering again only refreshes the same entry, so repeated calls are harmless.
    TypeRegistry::Instance().Register<NavMeshAgent>("NavMeshAgent");
}

}  // namespace ot
