/*
 * Passes questions about the mesh straight to the navigation system and hands back its answer
 * unchanged, so this class keeps no mesh or state of its own.
 */
#include "platform/nav/NavMesh.h"

#include "platform/nav/NavigationSystem.h"

namespace ot {

bool NavMesh::SamplePosition(const Vec3& point, NavMeshHit& hit, float maxDistance, int areaMask) {
    return NavigationSystem::Get().SamplePosition(point, hit, maxDistance, areaMask);
}

bool NavMesh::CalculatePath(const Vec3& source, const Vec3& target, NavMeshPath& path, int areaMask) {
    return NavigationSystem::Get().CalculatePath(source, target, path, areaMask);
}

bool NavMesh::Bake() {
    return NavigationSystem::Get().Bake();
}

}  // namespace ot
