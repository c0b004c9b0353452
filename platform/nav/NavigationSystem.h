#pragma once
// The scene's navigation: the tiled Detour mesh, its rebuilding, the path planner and the crowd.

#include <cstdint>
#include <memory>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/nav/NavMesh.h"

class dtNavMesh;

namespace ot {

class NavMeshAgent;

/// Where an agent stands with its path.
struct NavAgentStatus {
    bool onMesh = false;
    bool hasPath = false;
    bool pathPending = false;
    bool partial = false;
    bool hasDestination = false;
    Vec3 destination{0.0f};
};

/// Installed on first use (Get). Bakes when a scene has loaded, or at the first question in a
/// scene built in code. Each navigation stage: rebuilds the tiles under static colliders that
/// appeared, vanished or moved; warps agents whose transforms were set; plans paths within a
/// shared budget; steps the crowd; writes agents' positions (and turns) back to their transforms.
class NavigationSystem final : public EngineSystem {
public:
    NavigationSystem();
    ~NavigationSystem() override;

    static NavigationSystem& Get();

    void OnNavigation(float deltaTime) override;
    void OnSceneLoaded(Scene& scene) override;
    void OnSceneUnloaded() override;

    bool Bake();
    bool isBaked() const;
    /// Tiles currently in the mesh, and rebuilds done since the last bake.
    int tileCount() const;
    int tileRebuilds() const;
    /// Agents known to the system and those waiting for a path.
    int agentCount() const;
    int pendingPaths() const;
    /// The Detour mesh itself, for tools and benchmarks that measure against Detour directly.
    const dtNavMesh* detourMesh() const;

    bool SamplePosition(const Vec3& point, NavMeshHit& hit, float maxDistance, int areaMask);
    bool CalculatePath(const Vec3& source, const Vec3& target, NavMeshPath& path, int areaMask);

    // Called by the agents.
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    void ParamsChanged(NavMeshAgent& agent);
    bool SetDestination(NavMeshAgent& agent, const Vec3& target);
    void ResetPath(NavMeshAgent& agent);
    bool Warp(NavMeshAgent& agent, const Vec3& position);
    float RemainingDistance(const NavMeshAgent& agent);
    bool RemainingAtMost(const NavMeshAgent& agent, float distance);
    Vec3 Velocity(const NavMeshAgent& agent) const;
    NavAgentStatus Status(const NavMeshAgent& agent) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace ot
