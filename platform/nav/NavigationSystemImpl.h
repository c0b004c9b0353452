#pragma once
// Inside the navigation module only: the state behind NavigationSystem, shared by the files that
// bake the mesh, drive the crowd and plan paths.

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/nav/NavConstants.h"
#include "platform/nav/NavTileBuilder.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/PhysicsWorld.h"

namespace ot {

namespace detail {

// What the system keeps for one enabled agent.
struct AgentProxy {
    NavMeshAgent* agent = nullptr;
    int crowdIndex = -1;            // slot in the crowd, -1 while off the mesh
    std::uint32_t seenVersion = 0;  // the transform's version after our last write
    std::uint64_t placeTriedAt = std::numeric_limits<std::uint64_t>::max();  // mesh version of the last failed placing
    std::uint32_t placeTriedVersion = 0;
    bool hasDestination = false;
    Vec3 destination{0.0f};  // on the mesh
    dtPolyRef destinationRef = 0;
    std::uint32_t serial = 0;  // bumps with every destination, so stale plans are dropped
    bool queued = false;       // waiting in the planner's queue
    bool pending = false;      // a plan is queued or under way
    bool hasPath = false;
    bool partial = false;
    bool paramsDirty = true;
    bool packed = false;  // in a dense crowd: cheaper steering
    bool warnedOffMesh = false;
    std::uint64_t plannedAt = 0;  // tick the current path was delivered
    float appliedSpeed = -1.0f;
    // The corridor's end as the straight path puts it, for the last polygon and target it was for.
    dtPolyRef endRef = 0;
    std::uint64_t endMesh = 0;
    Vec3 endTarget{0.0f};
    Vec3 endPoint{0.0f};
    std::uint64_t inPlaceTick = std::numeric_limits<std::uint64_t>::max();  // last destination kept in place
    std::uint32_t inPlaceSerial = 0;
    std::uint64_t remainingTick = std::numeric_limits<std::uint64_t>::max();
    std::uint32_t remainingSerial = 0;
    float remaining = 0.0f;
    std::size_t slot = 0;
};

}  // namespace detail

using detail::AgentProxy;

namespace detail {

struct MeshDeleter {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};

inline void Copy(float* out, const Vec3& v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
inline Vec3 ToVec(const float* v) {
    return {v[0], v[1], v[2]};
}

inline int Log2Ceil(int v) {
    int bits = 0;
    while ((1 << bits) < v) ++bits;
    return bits;
}

// Coordinates beyond any level (or not numbers): Detour turns positions into tile indices and
// loops over tiles, so such points never reach it.
inline bool OnMap(const Vec3& p) {
    constexpr float kLimit = nav::kMaxCoordinate;
    return std::abs(p.x) <= kLimit && std::abs(p.y) <= kLimit && std::abs(p.z) <= kLimit;  // false for NaN
}

inline unsigned short IncludeFlags(int areaMask) {
    return static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xFFFFu);
}

}  // namespace detail

struct NavigationSystem::Impl {
    using AgentProxy = detail::AgentProxy;
    using MeshDeleter = detail::MeshDeleter;
    using QueryDeleter = detail::QueryDeleter;
    using CrowdDeleter = detail::CrowdDeleter;

    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;    // sampling, one-off paths, corridors
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> planner;  // the sliced planner's own state
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    int crowdCapacity = 0;
    int crowdUsed = 0;
    float crowdRadius = 0.0f;
    dtQueryFilter filter;

    NavigationSettings settings;
    std::unique_ptr<NavTileBuilder> builder;
    int tilesX = 0;
    int tilesZ = 0;
    int maxPolysPerTile = 0;
    Bounds meshBounds = Bounds::Empty();  // of every tile in the mesh
    bool baked = false;
    bool needsBake = true;
    int tiles = 0;
    int tilesReplaced = 0;  // since the bake: corridors may hold polygons that are gone
    int rebuilds = 0;
    std::uint64_t meshVersion = 0;
    std::uint64_t tick = 0;

    std::vector<std::unique_ptr<AgentProxy>> agents;
    std::vector<AgentProxy*> queue;
    std::size_t queueHead = 0;
    AgentProxy* active = nullptr;
    std::uint32_t activeSerial = 0;
    Vec3 activeDestination{0.0f};
    dtPolyRef activeDestinationRef = 0;

    // Reused buffers.
    std::vector<dtPolyRef> path = std::vector<dtPolyRef>(nav::kMaxPathPolys);
    std::vector<dtPolyRef> merged = std::vector<dtPolyRef>(nav::kMaxPathPolys * 2);
    std::vector<float> straight = std::vector<float>(nav::kMaxPathPolys * 3);
    std::vector<unsigned char> straightFlags = std::vector<unsigned char>(nav::kMaxPathPolys);
    std::vector<dtPolyRef> straightPolys = std::vector<dtPolyRef>(nav::kMaxPathPolys);
    // Recent complete paths: an agent whose polygon lies on one to the same destination polygon
    // takes its tail instead of searching (a crowd sent somewhere together mostly shares one way).
    struct SharedPath {
        dtPolyRef destination = 0;
        std::uint64_t mesh = 0;
        // Room for the longest path from the start, so sharing one never allocates.
        std::vector<dtPolyRef> polys = Reserved(nav::kMaxPathPolys);
        static std::vector<dtPolyRef> Reserved(int n) {
            std::vector<dtPolyRef> v;
            v.reserve(static_cast<std::size_t>(n));
            return v;
        }
    };
    std::vector<SharedPath> shared = std::vector<SharedPath>(nav::kSharedPaths);
    std::size_t sharedNext = 0;
    // The last destination looked up: a crowd chasing one target asks for the same point in a row.
    Vec3 memoPoint{std::numeric_limits<float>::quiet_NaN()};
    std::uint64_t memoMesh = 0;
    dtPolyRef memoRef = 0;
    Vec3 memoNearest{0.0f};
    std::vector<Bounds> changes;
    std::vector<StaticGeometry> geometry;
    std::vector<char> dirtyTiles;

    Impl();
    static const float* PlacementExtents();

    // --- baking -----------------------------------------------------------------------------
    void Clear();
    bool Bake();
    void BuildTile(int tx, int tz, bool replace);
    bool EnsureReady();
    void ApplyStaticChanges();
    void MeshChanged();

    // --- the crowd --------------------------------------------------------------------------
    dtCrowdAgentParams ParamsFor(AgentProxy& a);
    float EffectiveSpeed(AgentProxy& a);
    void RebuildCrowd(int capacity);
    bool Place(AgentProxy& a, const Vec3& at);
    void Unplace(AgentProxy& a);
    void WriteTransform(AgentProxy& a, const Vec3& pos);
    dtCrowdAgent* CrowdAgent(const AgentProxy& a) const;

    // --- planning ---------------------------------------------------------------------------
    void Enqueue(AgentProxy& a);
    AgentProxy* NextRequest();
    void Plan();
    void Share(int n, dtPolyRef destination);
    int SharedTail(dtPolyRef start, dtPolyRef destination);
    bool Extend(AgentProxy& a);
    bool Reseat(dtCrowdAgent& ag);
    void NoPath(AgentProxy& a);
    bool Deliver(AgentProxy& a, int n, bool partial, const Vec3& destination);

    // --- agent queries ----------------------------------------------------------------------
    float Remaining(AgentProxy& a);
    /// Remaining(a) <= distance, without walking the corridor when the agent is plainly farther.
    bool RemainingAtMost(AgentProxy& a, float distance);
    bool PlainlyFartherThan(AgentProxy& a, const dtCrowdAgent& ag, float distance);

    // --- the tick ---------------------------------------------------------------------------
    void PrefetchAhead(std::size_t i) const;  // the records of the agents after the i-th
    void Tick(float dt);
};

}  // namespace ot
