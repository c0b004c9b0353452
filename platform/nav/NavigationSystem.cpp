#include "platform/nav/NavigationSystem.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavConstants.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavTileBuilder.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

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
    std::uint64_t remainingTick = std::numeric_limits<std::uint64_t>::max();
    std::uint32_t remainingSerial = 0;
    float remaining = 0.0f;
    std::size_t slot = 0;
};

}  // namespace detail

using detail::AgentProxy;

namespace {

struct MeshDeleter {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};

void Copy(float* out, const Vec3& v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
Vec3 ToVec(const float* v) {
    return {v[0], v[1], v[2]};
}

int Log2Ceil(int v) {
    int bits = 0;
    while ((1 << bits) < v) ++bits;
    return bits;
}

// Coordinates beyond any level (or not numbers): Detour turns positions into tile indices and
// loops over tiles, so such points never reach it.
bool OnMap(const Vec3& p) {
    constexpr float kLimit = nav::kMaxCoordinate;
    return std::abs(p.x) <= kLimit && std::abs(p.y) <= kLimit && std::abs(p.z) <= kLimit;  // false for NaN
}

// The polygon point nearest to a given point among the polygons a box query touches.
struct NearestQuery final : dtPolyQuery {
    const dtNavMeshQuery* query = nullptr;
    float point[3] = {};
    float best = std::numeric_limits<float>::max();
    dtPolyRef ref = 0;
    float nearest[3] = {};
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float c[3];
            if (dtStatusFailed(query->closestPointOnPoly(refs[i], point, c, nullptr))) continue;
            const float d = dtVdistSqr(c, point);
            if (d < best) {
                best = d;
                ref = refs[i];
                dtVcopy(nearest, c);
            }
        }
    }
};

unsigned short IncludeFlags(int areaMask) {
    return static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xFFFFu);
}

}  // namespace

struct NavigationSystem::Impl {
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
        std::vector<dtPolyRef> polys;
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

    Impl() {
        filter.setIncludeFlags(1);
        filter.setExcludeFlags(0);
        const NavigationSettings& s = Engine::Get().settings().navigation();
        PhysicsWorld::Get().WatchStaticGeometry(s.walkableMask | s.obstacleMask);
    }

    static const float* PlacementExtents() {
        static const float kExtents[3] = {nav::kPlacementHalfExtentXZ, nav::kPlacementHalfExtentY,
                                          nav::kPlacementHalfExtentXZ};
        return kExtents;
    }

    // --- baking -----------------------------------------------------------------------------

    void Clear() {
        for (auto& a : agents) {
            a->crowdIndex = -1;
            a->hasPath = false;
            a->pending = false;
            a->queued = false;
        }
        crowd.reset();
        crowdCapacity = crowdUsed = 0;
        query.reset();
        planner.reset();
        mesh.reset();
        builder.reset();
        queue.clear();
        queueHead = 0;
        active = nullptr;
        baked = false;
        tiles = 0;
    }

    bool Bake() {
        Clear();
        needsBake = false;
        rebuilds = 0;
        settings = Engine::Get().settings().navigation();
        PhysicsWorld& physics = PhysicsWorld::Get();
        changes.clear();
        physics.TakeStaticChanges(changes);  // the bake covers them
        changes.clear();
        const Bounds ground = physics.StaticGeometryBounds(settings.walkableMask);
        if (ground.isEmpty()) {
            // Menus and splash screens have no ground: worth a note, not a warning.
            Log::Info("navigation: nothing to bake (no static collider on a walkable layer)");
            ++meshVersion;
            return false;
        }
        const float tileWorld = static_cast<float>(nav::kTileCells) * settings.cellSize;
        const double spanX = static_cast<double>(ground.max.x - ground.min.x);
        const double spanZ = static_cast<double>(ground.max.z - ground.min.z);
        const double cells = (spanX / settings.cellSize + 1.0) * (spanZ / settings.cellSize + 1.0);
        if (!(cells <= nav::kMaxBakeCells)) {
            Log::Error("navigation: the walkable ground spans ", spanX, " x ", spanZ,
                       " m, too large to bake at cell size ", settings.cellSize, " (at most ", nav::kMaxBakeCells,
                       " cells)");
            ++meshVersion;
            return false;
        }
        tilesX = std::max(1, static_cast<int>(std::ceil(spanX / tileWorld)));
        tilesZ = std::max(1, static_cast<int>(std::ceil(spanZ / tileWorld)));
        const int tileBits = Log2Ceil(tilesX * tilesZ);
        if (tileBits > 22 - nav::kMinPolyBits) {
            Log::Error("navigation: ", tilesX * tilesZ, " tiles are more than the mesh can address");
            ++meshVersion;
            return false;
        }
        maxPolysPerTile = 1 << (22 - tileBits);
        const Vec3 origin(ground.min.x, 0.0f, ground.min.z);
        builder = std::make_unique<NavTileBuilder>(settings, origin, nav::kTileCells);

        mesh.reset(dtAllocNavMesh());
        dtNavMeshParams params{};
        Copy(params.orig, origin);
        params.tileWidth = tileWorld;
        params.tileHeight = tileWorld;
        params.maxTiles = 1 << tileBits;
        params.maxPolys = maxPolysPerTile;
        if (!mesh || dtStatusFailed(mesh->init(&params))) {
            Log::Error("navigation: the mesh could not be set up");
            mesh.reset();
            ++meshVersion;
            return false;
        }
        for (int tz = 0; tz < tilesZ; ++tz) {
            for (int tx = 0; tx < tilesX; ++tx) BuildTile(tx, tz, false);
        }
        // Heights may change with rebuilt tiles: allow a generous band around the geometry.
        const Bounds all = physics.StaticGeometryBounds(settings.walkableMask | settings.obstacleMask);
        meshBounds.min = {origin.x, all.min.y - 100.0f, origin.z};
        meshBounds.max = {origin.x + static_cast<float>(tilesX) * tileWorld, all.max.y + 100.0f,
                          origin.z + static_cast<float>(tilesZ) * tileWorld};
        dirtyTiles.assign(static_cast<std::size_t>(tilesX * tilesZ), 0);
        query.reset(dtAllocNavMeshQuery());
        planner.reset(dtAllocNavMeshQuery());
        if (!query || !planner || dtStatusFailed(query->init(mesh.get(), nav::kMaxSearchNodes)) ||
            dtStatusFailed(planner->init(mesh.get(), nav::kMaxSearchNodes))) {
            Log::Error("navigation: out of memory for path queries");
            Clear();
            ++meshVersion;
            return false;
        }
        baked = true;
        ++meshVersion;
        RebuildCrowd(std::max(nav::kInitialCrowdCapacity, static_cast<int>(agents.size()) * 2));
        return true;
    }

    void BuildTile(int tx, int tz, bool replace) {
        if (replace) {
            const dtTileRef old = mesh->getTileRefAt(tx, tz, 0);
            if (old != 0) {
                mesh->removeTile(old, nullptr, nullptr);
                --tiles;
            }
        }
        geometry.clear();
        PhysicsWorld::Get().CollectStaticGeometry(builder->TileRegion(tx, tz),
                                                  settings.walkableMask | settings.obstacleMask, geometry);
        NavTileData data = builder->Build(tx, tz, geometry, maxPolysPerTile);
        if (data.data == nullptr) return;
        if (dtStatusFailed(mesh->addTile(data.data, data.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data.data);
            Log::Error("navigation: tile ", tx, ",", tz, " could not be added");
            return;
        }
        ++tiles;
    }

    bool EnsureReady() {
        if (needsBake) return Bake();
        ApplyStaticChanges();
        return baked;
    }

    // Rebuilds the tiles under static colliders that appeared, vanished or moved.
    void ApplyStaticChanges() {
        changes.clear();
        if (!PhysicsWorld::Get().TakeStaticChanges(changes)) return;
        if (!baked) {
            // Ground may have arrived in a scene that had none.
            Bake();
            return;
        }
        const float tileWorld = builder->tileWorldSize();
        const Vec3 origin = ToVec(mesh->getParams()->orig);
        // Erosion and the tile border reach a little beyond a collider's bounds.
        const float pad = settings.agentRadius + 4.0f * settings.cellSize;
        bool any = false;
        // Clamped as doubles before the cast: bounds from a tampered file may lie beyond int range.
        auto tile = [&](float offset, int count) {
            const double t = std::floor(static_cast<double>(offset) / tileWorld);
            return static_cast<int>(std::clamp(t, -1.0, static_cast<double>(count)));
        };
        for (const Bounds& b : changes) {
            const int x0 = std::max(0, tile(b.min.x - pad - origin.x, tilesX));
            const int x1 = std::min(tilesX - 1, tile(b.max.x + pad - origin.x, tilesX));
            const int z0 = std::max(0, tile(b.min.z - pad - origin.z, tilesZ));
            const int z1 = std::min(tilesZ - 1, tile(b.max.z + pad - origin.z, tilesZ));
            for (int z = z0; z <= z1; ++z) {
                for (int x = x0; x <= x1; ++x) {
                    dirtyTiles[static_cast<std::size_t>(z * tilesX + x)] = 1;
                    any = true;
                }
            }
        }
        if (!any) return;
        for (int z = 0; z < tilesZ; ++z) {
            for (int x = 0; x < tilesX; ++x) {
                char& d = dirtyTiles[static_cast<std::size_t>(z * tilesX + x)];
                if (!d) continue;
                d = 0;
                BuildTile(x, z, true);
                ++rebuilds;
            }
        }
        MeshChanged();
    }

    // After tiles changed: polygons the planner, corridors and destinations held may be gone.
    void MeshChanged() {
        ++meshVersion;
        queue.clear();
        queueHead = 0;
        active = nullptr;
        for (auto& ap : agents) {
            AgentProxy& a = *ap;
            a.queued = false;
            a.pending = false;
            if (a.crowdIndex < 0) continue;
            dtCrowdAgent* ag = CrowdAgent(a);
            if (!query->isValidPolyRef(ag->corridor.getFirstPoly(), &filter) && !Reseat(*ag)) continue;
            if (!a.hasDestination) continue;
            float nearest[3];
            float at[3];
            Copy(at, a.destination);
            a.destinationRef = 0;
            query->findNearestPoly(at, PlacementExtents(), &filter, &a.destinationRef, nearest);
            if (a.destinationRef != 0) a.destination = ToVec(nearest);
            Enqueue(a);
        }
    }

    // --- the crowd --------------------------------------------------------------------------

    dtCrowdAgentParams ParamsFor(AgentProxy& a) {
        const NavMeshAgent& n = *a.agent;
        dtCrowdAgentParams p{};
        p.radius = std::max(0.01f, n.radius());
        p.height = std::max(0.01f, n.height());
        p.maxAcceleration = std::max(0.0f, n.acceleration());
        p.maxSpeed = EffectiveSpeed(a);
        p.collisionQueryRange = p.radius * (a.packed ? nav::kPackedQueryRadii : nav::kCollisionQueryRadii);
        p.pathOptimizationRange = p.radius * nav::kPathOptimizationRadii;
        p.separationWeight = nav::kSeparationWeight;
        // A packed agent hardly moves: straightening its path each tick would be wasted.
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION |
                        (a.packed ? 0 : DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OBSTACLE_AVOIDANCE);
        p.obstacleAvoidanceType = 0;
        p.queryFilterType = 0;
        p.userData = &a;
        a.appliedSpeed = p.maxSpeed;
        return p;
    }

    float EffectiveSpeed(AgentProxy& a) {
        const NavMeshAgent& n = *a.agent;
        if (n.isStopped()) return 0.0f;
        if (n.stoppingDistance() > 0.0f && a.hasPath && !a.pending && Remaining(a) <= n.stoppingDistance()) return 0.0f;
        return std::max(0.0f, n.speed());
    }

    void RebuildCrowd(int capacity) {
        // Room for everyone now and some more, so placing them below never grows it again.
        capacity = std::max(capacity, static_cast<int>(agents.size()) * 2);
        float radius = std::max(settings.agentRadius, 0.8f);
        for (auto& a : agents) radius = std::max(radius, a->agent->radius());
        crowd.reset(dtAllocCrowd());
        crowdCapacity = crowdUsed = 0;
        for (auto& a : agents) a->crowdIndex = -1;
        if (!crowd || !crowd->init(capacity, radius, mesh.get())) {
            Log::Error("navigation: out of memory for ", capacity, " agents");
            crowd.reset();
            return;
        }
        crowdCapacity = capacity;
        crowdRadius = radius;
        dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
        avoid.velBias = 0.5f;
        avoid.adaptiveDivs = nav::kAvoidanceDivisions;
        avoid.adaptiveRings = nav::kAvoidanceRings;
        avoid.adaptiveDepth = nav::kAvoidanceDepth;
        crowd->setObstacleAvoidanceParams(0, &avoid);
        *crowd->getEditableFilter(0) = filter;
        queue.clear();
        queueHead = 0;
        active = nullptr;
        for (auto& a : agents) {
            a->queued = false;
            a->pending = false;
            a->hasPath = false;
            const Vec3 at = a->agent->transform().position();
            if (Place(*a, at) && a->hasDestination) Enqueue(*a);
        }
    }

    // Puts an agent on the mesh at the point nearest `at`; false when the mesh is not near.
    bool Place(AgentProxy& a, const Vec3& at) {
        if (!crowd) return false;
        if (!OnMap(at)) {
            a.placeTriedAt = meshVersion;
            a.placeTriedVersion = a.agent->transform().worldVersion();
            return false;
        }
        float pos[3];
        float nearest[3];
        Copy(pos, at);
        dtPolyRef ref = 0;
        query->findNearestPoly(pos, PlacementExtents(), &filter, &ref, nearest);
        if (ref == 0) {
            a.placeTriedAt = meshVersion;
            a.placeTriedVersion = a.agent->transform().worldVersion();
            if (!a.warnedOffMesh) {
                Log::Warning("NavMeshAgent on '", a.agent->gameObject().name(),
                             "': not close enough to the navigation mesh at (", at.x, ", ", at.y, ", ", at.z, ")");
                a.warnedOffMesh = true;
            }
            return false;
        }
        if (a.agent->radius() > crowdRadius || crowdUsed >= crowdCapacity) {
            // The crowd is sized when made: make a larger one and put everyone back.
            RebuildCrowd(std::max(crowdCapacity * 2, nav::kInitialCrowdCapacity));
            return a.crowdIndex >= 0;
        }
        const dtCrowdAgentParams p = ParamsFor(a);
        const int idx = crowd->addAgent(nearest, &p);
        if (idx < 0) return false;
        a.crowdIndex = idx;
        a.warnedOffMesh = false;
        a.paramsDirty = false;
        ++crowdUsed;
        WriteTransform(a, ToVec(nearest));
        return true;
    }

    void Unplace(AgentProxy& a) {
        if (a.crowdIndex >= 0 && crowd) {
            crowd->removeAgent(a.crowdIndex);
            --crowdUsed;
        }
        a.crowdIndex = -1;
    }

    void WriteTransform(AgentProxy& a, const Vec3& pos) {
        Transform& t = a.agent->transform();
        if (glm::length(t.position() - pos) > 1e-5f) t.SetPosition(pos);
        a.seenVersion = t.worldVersion();
    }

    dtCrowdAgent* CrowdAgent(const AgentProxy& a) const {
        return a.crowdIndex >= 0 && crowd ? crowd->getEditableAgent(a.crowdIndex) : nullptr;
    }

    // --- planning ---------------------------------------------------------------------------

    void Enqueue(AgentProxy& a) {
        a.pending = true;
        if (a.queued) return;
        a.queued = true;
        if (queueHead > 64 && queueHead * 2 > queue.size()) {
            queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(queueHead));
            queueHead = 0;
        }
        queue.push_back(&a);
    }

    AgentProxy* NextRequest() {
        while (queueHead < queue.size()) {
            AgentProxy* a = queue[queueHead++];
            if (a == nullptr) continue;
            a->queued = false;
            if (a->crowdIndex < 0 || !a->hasDestination || !a->pending) continue;
            return a;
        }
        queue.clear();
        queueHead = 0;
        return nullptr;
    }

    void Plan() {
        int budget = nav::kPlanIterationsPerTick;
        while (budget > 0) {
            if (active == nullptr) {
                active = NextRequest();
                if (active == nullptr) return;
                activeSerial = active->serial;
                activeDestination = active->destination;
                activeDestinationRef = active->destinationRef;
                dtCrowdAgent* ag = CrowdAgent(*active);
                if (!query->isValidPolyRef(ag->corridor.getFirstPoly(), &filter) && !Reseat(*ag)) {
                    NoPath(*active);
                    active = nullptr;
                    continue;
                }
                if (const int n = SharedTail(ag->corridor.getFirstPoly(), activeDestinationRef); n > 0) {
                    AgentProxy& a = *active;
                    active = nullptr;
                    --budget;
                    Deliver(a, n, false, activeDestination);
                    continue;
                }
                float end[3];
                Copy(end, activeDestination);
                const dtStatus st = planner->initSlicedFindPath(ag->corridor.getFirstPoly(), activeDestinationRef,
                                                                ag->npos, end, &filter, 0);
                if (dtStatusFailed(st)) {
                    NoPath(*active);
                    active = nullptr;
                    continue;
                }
            }
            int done = 0;
            dtStatus st = planner->updateSlicedFindPath(budget, &done);
            budget -= std::max(1, done);
            if (dtStatusInProgress(st)) return;
            int n = 0;
            st = planner->finalizeSlicedFindPath(path.data(), &n, nav::kMaxPathPolys);
            AgentProxy& a = *active;
            active = nullptr;
            if (!a.pending) continue;  // reset or gone meanwhile
            const bool retargeted = a.serial != activeSerial;
            if (dtStatusFailed(st) || n == 0) {
                if (!retargeted) NoPath(a);  // otherwise it is queued again for the new destination
                continue;
            }
            const bool partial =
                dtStatusDetail(st, DT_PARTIAL_RESULT) || path[static_cast<std::size_t>(n - 1)] != activeDestinationRef;
            if (!partial) Share(n, activeDestinationRef);
            if (!Deliver(a, n, partial, activeDestination)) continue;
            // Retargeted while this was planned: walk this path and stretch it to the new
            // destination, or plan again if that is too far.
            if (retargeted && !Extend(a)) Enqueue(a);
        }
    }

    void Share(int n, dtPolyRef destination) {
        SharedPath& slot = shared[sharedNext];
        sharedNext = (sharedNext + 1) % shared.size();
        slot.destination = destination;
        slot.mesh = meshVersion;
        slot.polys.assign(path.begin(), path.begin() + n);
    }

    // Copies into `path` the tail of a shared path from `start` on; its length, or 0.
    int SharedTail(dtPolyRef start, dtPolyRef destination) {
        for (const SharedPath& sp : shared) {
            if (sp.destination != destination || sp.mesh != meshVersion) continue;
            const auto at = std::find(sp.polys.begin(), sp.polys.end(), start);
            if (at == sp.polys.end()) continue;
            const int n = static_cast<int>(sp.polys.end() - at);
            std::copy(at, sp.polys.end(), path.begin());
            return n;
        }
        return 0;
    }

    // Moves the end of an agent's corridor along the mesh to its destination, when that is near.
    bool Extend(AgentProxy& a) {
        dtCrowdAgent* ag = CrowdAgent(a);
        if (ag == nullptr || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return false;
        float want[3];
        Copy(want, a.destination);
        if (!ag->corridor.moveTargetPosition(want, query.get(), &filter) ||
            ag->corridor.getLastPoly() != a.destinationRef) {
            return false;
        }
        const float* end = ag->corridor.getTarget();
        if (dtVdist2DSqr(end, want) > 1e-6f || std::abs(end[1] - want[1]) > settings.agentMaxClimb + 0.5f) return false;
        ag->targetRef = a.destinationRef;
        dtVcopy(ag->targetPos, end);
        ag->partial = false;
        a.partial = false;
        a.pending = false;
        return true;
    }

    // Puts a crowd agent whose polygon was rebuilt away back on the mesh where it stands.
    bool Reseat(dtCrowdAgent& ag) {
        dtPolyRef ref = 0;
        float nearest[3];
        query->findNearestPoly(ag.npos, PlacementExtents(), &filter, &ref, nearest);
        if (ref == 0) return false;
        dtVcopy(ag.npos, nearest);
        ag.corridor.reset(ref, nearest);
        ag.boundary.reset();
        ag.targetState = DT_CROWDAGENT_TARGET_NONE;
        return true;
    }

    void NoPath(AgentProxy& a) {
        a.pending = false;
        a.hasPath = false;
        a.partial = false;
        if (a.crowdIndex >= 0) crowd->resetMoveTarget(a.crowdIndex);
    }

    // Hands a planned corridor to the crowd. The agent may have walked on while it was planned.
    bool Deliver(AgentProxy& a, int n, bool partial, const Vec3& destination) {
        dtCrowdAgent* ag = CrowdAgent(a);
        const dtPolyRef current = ag->corridor.getFirstPoly();
        const dtPolyRef* result = path.data();
        int count = n;
        auto at = std::find(path.begin(), path.begin() + n, current);
        if (at != path.begin() + n) {
            result = &*at;
            count = static_cast<int>((path.begin() + n) - at);
        } else {
            // The plan starts where the agent was: lead in along its old corridor.
            const dtPolyRef* old = ag->corridor.getPath();
            const int oldCount = ag->corridor.getPathCount();
            const dtPolyRef* j = std::find(old, old + oldCount, path[0]);
            if (j == old + oldCount) {
                Enqueue(a);
                return false;
            }
            const int lead = static_cast<int>(j - old);
            int m = 0;
            for (int i = 0; i < lead; ++i) merged[static_cast<std::size_t>(m++)] = old[i];
            for (int i = 0; i < n && m < nav::kMaxPathPolys; ++i) {
                merged[static_cast<std::size_t>(m++)] = path[static_cast<std::size_t>(i)];
                // Drop there-and-back steps (a, b, a).
                while (m >= 3 && merged[static_cast<std::size_t>(m - 1)] == merged[static_cast<std::size_t>(m - 3)])
                    m -= 2;
            }
            result = merged.data();
            count = m;
        }
        float target[3];
        Copy(target, destination);
        if (partial) {
            float closest[3];
            if (dtStatusSucceed(query->closestPointOnPoly(result[count - 1], target, closest, nullptr)))
                dtVcopy(target, closest);
        }
        ag->corridor.setCorridor(target, result, count);
        ag->boundary.reset();
        ag->partial = partial;
        ag->targetRef = result[count - 1];
        dtVcopy(ag->targetPos, target);
        ag->targetPathqRef = DT_PATHQ_INVALID;
        ag->targetReplan = false;
        ag->targetReplanTime = 0.0f;
        ag->targetState = DT_CROWDAGENT_TARGET_VALID;
        a.pending = false;
        a.hasPath = true;
        a.partial = partial;
        a.paramsDirty = true;
        a.plannedAt = tick;
        return true;
    }

    // --- agent queries ----------------------------------------------------------------------

    float Remaining(AgentProxy& a) {
        if (a.pending) return std::numeric_limits<float>::infinity();
        dtCrowdAgent* ag = CrowdAgent(a);
        if (!a.hasPath || ag == nullptr || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return 0.0f;
        if (a.remainingTick == tick && a.remainingSerial == a.serial) return a.remaining;
        constexpr int kCorners = 8;
        float verts[kCorners * 3];
        unsigned char flags[kCorners];
        dtPolyRef polys[kCorners];
        const int n = ag->corridor.findCorners(verts, flags, polys, kCorners, query.get(), &filter);
        float total = 0.0f;
        if (n > 0 && (flags[n - 1] & DT_STRAIGHTPATH_END) != 0) {
            Vec3 from = ToVec(ag->npos);
            for (int i = 0; i < n; ++i) {
                total += glm::length(ToVec(&verts[i * 3]) - from);
                from = ToVec(&verts[i * 3]);
            }
        } else if (n > 0) {
            int count = 0;
            query->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                                    ag->corridor.getPathCount(), straight.data(), straightFlags.data(),
                                    straightPolys.data(), &count, nav::kMaxPathPolys);
            for (int i = 1; i < count; ++i) {
                total += glm::length(ToVec(&straight[static_cast<std::size_t>(i) * 3]) -
                                     ToVec(&straight[static_cast<std::size_t>(i - 1) * 3]));
            }
        }
        a.remaining = total;
        a.remainingTick = tick;
        a.remainingSerial = a.serial;
        return total;
    }

    // --- the tick ---------------------------------------------------------------------------

    void Tick(float dt) {
        if (!EnsureReady() || !crowd) return;
        ++tick;
        for (auto& ap : agents) {
            AgentProxy& a = *ap;
            const Transform& t = a.agent->transform();
            if (a.crowdIndex < 0) {
                if (a.placeTriedAt != meshVersion || a.placeTriedVersion != t.worldVersion()) {
                    if (Place(a, t.position()) && a.hasDestination) Enqueue(a);
                }
                continue;
            }
            dtCrowdAgent* ag = CrowdAgent(a);
            if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
                // The mesh under it went away: try again where it stands.
                Unplace(a);
                if (Place(a, t.position()) && a.hasDestination) Enqueue(a);
                continue;
            }
            if (t.worldVersion() != a.seenVersion) {
                // Set by the game: a warp, unless only the turn changed.
                a.seenVersion = t.worldVersion();
                if (glm::length(t.position() - ToVec(ag->npos)) > 1e-4f) {
                    Unplace(a);
                    if (Place(a, t.position()) && a.hasDestination) Enqueue(a);
                    continue;
                }
            }
            // A partial path (too long to plan at once, or blocked) is planned again as the agent
            // nears its end, at most once a second.
            if (a.partial && a.hasPath && !a.pending && tick - a.plannedAt >= nav::kPartialReplanTicks &&
                ag->corridor.getPathCount() < nav::kPartialReplanCorridor) {
                Enqueue(a);
            }
            if (a.paramsDirty || a.agent->stoppingDistance() > 0.0f || a.appliedSpeed != EffectiveSpeed(a)) {
                const float before = a.appliedSpeed;
                const dtCrowdAgentParams p = ParamsFor(a);
                if (a.paramsDirty || p.maxSpeed != before) crowd->updateAgentParameters(a.crowdIndex, &p);
                a.paramsDirty = false;
            }
        }
        Plan();
        if (dt <= 0.0f) return;
        crowd->update(dt, nullptr);
        for (auto& ap : agents) {
            AgentProxy& a = *ap;
            const dtCrowdAgent* ag = CrowdAgent(a);
            if (ag == nullptr || ag->state == DT_CROWDAGENT_STATE_INVALID) continue;
            const bool packed = a.packed ? ag->nneis > nav::kUnpackedNeighbours : ag->nneis >= nav::kPackedNeighbours;
            if (packed != a.packed) {
                a.packed = packed;
                a.paramsDirty = true;
            }
            Transform& t = a.agent->transform();
            WriteTransform(a, ToVec(ag->npos));
            const NavMeshAgent& n = *a.agent;
            const Vec3 v = ToVec(ag->vel);
            const float flat = std::sqrt(v.x * v.x + v.z * v.z);
            if (n.updateRotation() && flat > nav::kTurnMinSpeed) {
                // Turn about the vertical towards the motion, at most angularSpeed this tick.
                const Vec3 f = t.rotation() * math::kForward;
                const float have = std::atan2(f.x, f.z);
                const float want = std::atan2(v.x, v.z);
                float delta = std::remainder(want - have, 2.0f * math::kPi);
                const float step = n.angularSpeed() * math::kDeg2Rad * dt;
                delta = std::clamp(delta, -step, step);
                if (std::abs(delta) > 1e-5f || std::abs(f.y) > 1e-4f) {
                    t.SetRotation(glm::angleAxis(have + delta, math::kUp));
                    a.seenVersion = t.worldVersion();
                }
            }
        }
    }
};

// --- NavigationSystem ---------------------------------------------------------------------------

NavigationSystem::NavigationSystem() : impl_(std::make_unique<Impl>()) {}
NavigationSystem::~NavigationSystem() {
    for (auto& a : impl_->agents) a->agent->proxy_ = nullptr;
}

NavigationSystem& NavigationSystem::Get() {
    return Engine::Get().GetOrAddSystem<NavigationSystem>();
}

void NavigationSystem::OnNavigation(float deltaTime) {
    impl_->Tick(deltaTime);
}

void NavigationSystem::OnSceneLoaded(Scene&) {
    impl_->Bake();
}

void NavigationSystem::OnSceneUnloaded() {
    impl_->Clear();
    impl_->needsBake = true;
}

bool NavigationSystem::Bake() {
    return impl_->Bake();
}
bool NavigationSystem::isBaked() const {
    return impl_->baked;
}
int NavigationSystem::tileCount() const {
    return impl_->tiles;
}
int NavigationSystem::tileRebuilds() const {
    return impl_->rebuilds;
}
const dtNavMesh* NavigationSystem::detourMesh() const {
    return impl_->mesh.get();
}
int NavigationSystem::agentCount() const {
    return static_cast<int>(impl_->agents.size());
}
int NavigationSystem::pendingPaths() const {
    int n = 0;
    for (const auto& a : impl_->agents) n += a->pending ? 1 : 0;
    return n;
}

bool NavigationSystem::SamplePosition(const Vec3& point, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit{};
    if (std::isnan(maxDistance) || maxDistance < 0.0f || !OnMap(point)) return false;
    Impl& s = *impl_;
    if (!s.EnsureReady()) return false;
    dtQueryFilter f = s.filter;
    f.setIncludeFlags(IncludeFlags(areaMask));
    // Grow a box around the point until it meets the mesh; a polygon found at distance d is the
    // nearest once the box reaches d every way. The box is clipped to the mesh, so even an
    // unlimited search visits each tile once.
    const Bounds& mesh = s.meshBounds;
    auto search = [&](float extent, NearestQuery& q) {
        const Bounds box{glm::max(point - Vec3(extent), mesh.min), glm::min(point + Vec3(extent), mesh.max)};
        if (box.isEmpty()) return;
        float centre[3];
        float half[3];
        Copy(centre, box.center());
        Copy(half, box.extents());
        q.query = s.query.get();
        Copy(q.point, point);
        s.query->queryPolygons(centre, half, &f, &q);
    };
    auto covers = [&](float extent) {
        return mesh.min.x >= point.x - extent && mesh.max.x <= point.x + extent && mesh.min.y >= point.y - extent &&
               mesh.max.y <= point.y + extent && mesh.min.z >= point.z - extent && mesh.max.z <= point.z + extent;
    };
    float extent = std::min(nav::kSampleFirstExtent, maxDistance);
    for (;;) {
        NearestQuery q;
        search(extent, q);
        if (q.ref != 0) {
            float d = std::sqrt(q.best);
            if (d > extent && d <= maxDistance) {
                NearestQuery exact;
                search(d, exact);
                if (exact.ref != 0) q = exact;
                d = std::sqrt(q.best);
            }
            if (d > maxDistance) return false;
            const dtMeshTile* tile = nullptr;
            const dtPoly* poly = nullptr;
            s.mesh->getTileAndPolyByRef(q.ref, &tile, &poly);
            hit.position = ToVec(q.nearest);
            hit.distance = d;
            hit.mask = poly != nullptr ? 1 << poly->getArea() : 1;
            hit.hit = true;
            return true;
        }
        if (extent >= maxDistance || covers(extent)) return false;
        extent = std::min(extent * 4.0f, maxDistance);
    }
}

bool NavigationSystem::CalculatePath(const Vec3& source, const Vec3& target, NavMeshPath& out, int areaMask) {
    out.corners.clear();
    out.status = NavMeshPathStatus::PathInvalid;
    Impl& s = *impl_;
    if (!OnMap(source) || !OnMap(target) || !s.EnsureReady()) return false;
    dtQueryFilter f = s.filter;
    f.setIncludeFlags(IncludeFlags(areaMask));
    float a[3];
    float b[3];
    float na[3];
    float nb[3];
    Copy(a, source);
    Copy(b, target);
    dtPolyRef ra = 0;
    dtPolyRef rb = 0;
    s.query->findNearestPoly(a, Impl::PlacementExtents(), &f, &ra, na);
    s.query->findNearestPoly(b, Impl::PlacementExtents(), &f, &rb, nb);
    if (ra == 0 || rb == 0) return false;
    int n = 0;
    const dtStatus st = s.query->findPath(ra, rb, na, nb, &f, s.path.data(), &n, nav::kMaxPathPolys);
    if (dtStatusFailed(st) || n == 0) return false;
    const bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || s.path[static_cast<std::size_t>(n - 1)] != rb;
    float end[3];
    dtVcopy(end, nb);
    if (partial) s.query->closestPointOnPoly(s.path[static_cast<std::size_t>(n - 1)], nb, end, nullptr);
    int count = 0;
    s.query->findStraightPath(na, end, s.path.data(), n, s.straight.data(), s.straightFlags.data(),
                              s.straightPolys.data(), &count, nav::kMaxPathPolys);
    for (int i = 0; i < count; ++i) out.corners.push_back(ToVec(&s.straight[static_cast<std::size_t>(i) * 3]));
    out.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

void NavigationSystem::Register(NavMeshAgent& agent) {
    if (agent.proxy_ != nullptr) return;
    auto proxy = std::make_unique<AgentProxy>();
    proxy->agent = &agent;
    proxy->slot = impl_->agents.size();
    proxy->seenVersion = agent.transform().worldVersion();
    agent.proxy_ = proxy.get();
    AgentProxy& a = *proxy;
    impl_->agents.push_back(std::move(proxy));
    // Placed now when the mesh exists; otherwise at the bake (a scene's objects wake before it).
    if (!impl_->needsBake && impl_->crowd) impl_->Place(a, agent.transform().position());
}

void NavigationSystem::Unregister(NavMeshAgent& agent) {
    AgentProxy* a = agent.proxy_;
    if (a == nullptr) return;
    Impl& s = *impl_;
    s.Unplace(*a);
    if (s.active == a) s.active = nullptr;
    std::replace(s.queue.begin(), s.queue.end(), a, static_cast<AgentProxy*>(nullptr));
    agent.proxy_ = nullptr;
    const std::size_t slot = a->slot;
    if (slot + 1 != s.agents.size()) {
        s.agents[slot] = std::move(s.agents.back());
        s.agents[slot]->slot = slot;
    }
    s.agents.pop_back();
}

void NavigationSystem::ParamsChanged(NavMeshAgent& agent) {
    if (AgentProxy* a = agent.proxy_) {
        a->paramsDirty = true;
        if (agent.radius() > impl_->crowdRadius && impl_->crowd) impl_->RebuildCrowd(impl_->crowdCapacity);
    }
}

bool NavigationSystem::SetDestination(NavMeshAgent& agent, const Vec3& target) {
    AgentProxy* a = agent.proxy_;
    Impl& s = *impl_;
    if (a == nullptr || !OnMap(target)) return false;
    if (!s.EnsureReady() || !s.crowd) return false;
    if (a->crowdIndex < 0 && !s.Place(*a, agent.transform().position())) return false;
    if (!(target == s.memoPoint) || s.memoMesh != s.meshVersion) {
        float p[3];
        float nearest[3];
        Copy(p, target);
        dtPolyRef ref = 0;
        s.query->findNearestPoly(p, Impl::PlacementExtents(), &s.filter, &ref, nearest);
        s.memoPoint = target;
        s.memoMesh = s.meshVersion;
        s.memoRef = ref;
        s.memoNearest = ToVec(nearest);
    }
    if (s.memoRef == 0) return false;
    const Vec3 previous = a->destination;
    const bool had = a->hasDestination;
    a->hasDestination = true;
    a->destination = s.memoNearest;
    a->destinationRef = s.memoRef;
    ++a->serial;
    // A destination that moved a little along the surface (a chased target) extends the corridor
    // in place instead of planning again.
    const bool near = had && glm::length(previous - a->destination) <= nav::kExtendReach;
    if (near && a->hasPath && !a->pending && s.Extend(*a)) return true;
    s.Enqueue(*a);
    return true;
}

void NavigationSystem::ResetPath(NavMeshAgent& agent) {
    AgentProxy* a = agent.proxy_;
    if (a == nullptr) return;
    a->hasDestination = false;
    a->pending = false;
    a->hasPath = false;
    a->partial = false;
    ++a->serial;
    if (a->crowdIndex >= 0) impl_->crowd->resetMoveTarget(a->crowdIndex);
}

bool NavigationSystem::Warp(NavMeshAgent& agent, const Vec3& position) {
    AgentProxy* a = agent.proxy_;
    Impl& s = *impl_;
    if (a == nullptr || !s.EnsureReady() || !s.crowd) return false;
    s.Unplace(*a);
    if (!s.Place(*a, position)) return false;
    if (a->hasDestination) s.Enqueue(*a);
    return true;
}

float NavigationSystem::RemainingDistance(const NavMeshAgent& agent) {
    AgentProxy* a = agent.proxy_;
    if (a == nullptr) return 0.0f;
    return impl_->Remaining(*a);
}

Vec3 NavigationSystem::Velocity(const NavMeshAgent& agent) const {
    const AgentProxy* a = agent.proxy_;
    const dtCrowdAgent* ag = a != nullptr ? impl_->CrowdAgent(*a) : nullptr;
    return ag != nullptr ? ToVec(ag->vel) : Vec3(0.0f);
}

NavAgentStatus NavigationSystem::Status(const NavMeshAgent& agent) const {
    NavAgentStatus st;
    const AgentProxy* a = agent.proxy_;
    if (a == nullptr) return st;
    st.onMesh = a->crowdIndex >= 0;
    st.hasPath = a->hasPath;
    st.pathPending = a->pending;
    st.partial = a->hasPath && a->partial;
    st.hasDestination = a->hasDestination;
    st.destination = a->destination;
    return st;
}

}  // namespace ot
