// NavigationSystem: baking the tiled mesh and rebuilding the tiles under static changes.
#include "platform/nav/NavigationSystemImpl.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"

namespace ot {

using namespace detail;

// Bakes the walkable static ground into a Detour mesh of square tiles and keeps that mesh in step
// with the static colliders. EnsureReady is the way in: it bakes when needsBake is set, and
// otherwise rebuilds the tiles under the changes physics reports. A bake starts from Clear, then
// makes the mesh, the queries and the crowd in that order, since each needs the one before. Each
// outcome of a bake, and each rebuild, raises meshVersion, which expires whatever was remembered
// for the old mesh.
void NavigationSystem::Impl::Clear() {
    for (auto& a : agents) {
        // Crowd slots die with the crowd below. hasDestination stays set, so RebuildCrowd can
        // queue the agent again after the next bake.
        a->crowdIndex = -1;
        a->hasPath = false;
        a->pending = false;
        a->queued = false;
    }
    // The crowd and both queries hold plain pointers to the mesh, so they go first.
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

bool NavigationSystem::Impl::Bake() {
    Clear();
    // Cleared before the outcome is known, so a failed bake is not repeated on every call. While
    // baked is false, the next static change tries again.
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
    // Written as a negation so that a NaN count is refused too, before the spans are cast to int.
    if (!(cells <= nav::kMaxBakeCells)) {
        Log::Error("navigation: the walkable ground spans ", spanX, " x ", spanZ, " m, too large to bake at cell size ",
                   settings.cellSize, " (at most ", nav::kMaxBakeCells, " cells)");
        ++meshVersion;
        return false;
    }
    tilesX = std::max(1, static_cast<int>(std::ceil(spanX / tileWorld)));
    tilesZ = std::max(1, static_cast<int>(std::ceil(spanZ / tileWorld)));
    // Tile and polygon indices share 22 bits of a polygon reference. A grid of 3 x 2 tiles needs 3
    // bits (8 slots), which leaves 19 bits, or 524288 polygons per tile.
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
    // While this is zero, PlainlyFartherThan can skip checking each corridor polygon for validity.
    tilesReplaced = 0;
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
    // A sliced search keeps its state in its query object between ticks, so one-off searches on
    // the other query must not share it.
    planner.reset(dtAllocNavMeshQuery());
    if (!query || !planner || dtStatusFailed(query->init(mesh.get(), nav::kMaxSearchNodes)) ||
        dtStatusFailed(planner->init(mesh.get(), nav::kMaxSearchNodes))) {
        Log::Error("navigation: out of memory for path queries");
        Clear();
        ++meshVersion;
        return false;
    }
    baked = true;
    // Raised before the crowd is rebuilt: Place records this version when it fails, and Tick tries
    // again only once the version or the transform differs.
    ++meshVersion;
    RebuildCrowd(std::max(nav::kInitialCrowdCapacity, static_cast<int>(agents.size()) * 2));
    return true;
}

void NavigationSystem::Impl::BuildTile(int tx, int tz, bool replace) {
    if (replace) {
        const dtTileRef old = mesh->getTileRefAt(tx, tz, 0);
        if (old != 0) {
            // The tile was added with DT_TILE_FREE_DATA, so Detour frees its data here.
            mesh->removeTile(old, nullptr, nullptr);
            --tiles;
            ++tilesReplaced;
        }
    }
    geometry.clear();
    PhysicsWorld::Get().CollectStaticGeometry(builder->TileRegion(tx, tz),
                                              settings.walkableMask | settings.obstacleMask, geometry);
    NavTileData data = builder->Build(tx, tz, geometry, maxPolysPerTile);
    // With no data the slot stays empty; a replaced tile is already gone by now.
    if (data.data == nullptr) return;
    // On success the mesh owns the data. On failure it is still ours and must be freed.
    if (dtStatusFailed(mesh->addTile(data.data, data.size, DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(data.data);
        Log::Error("navigation: tile ", tx, ",", tz, " could not be added");
        return;
    }
    ++tiles;
}

bool NavigationSystem::Impl::EnsureReady() {
    if (needsBake) return Bake();
    ApplyStaticChanges();
    // Read after ApplyStaticChanges, which may itself have baked.
    return baked;
}

// Rebuilds the tiles under static colliders that appeared, vanished or moved.
void NavigationSystem::Impl::ApplyStaticChanges() {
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
        // The clamp to -1 and count leaves an empty range for bounds wholly off the grid. With 3
        // tiles of 10 m, offsets from -25 to -12 both give -1, so x0 = 0 and x1 = -1.
        const int x0 = std::max(0, tile(b.min.x - pad - origin.x, tilesX));
        const int x1 = std::min(tilesX - 1, tile(b.max.x + pad - origin.x, tilesX));
        const int z0 = std::max(0, tile(b.min.z - pad - origin.z, tilesZ));
        const int z1 = std::min(tilesZ - 1, tile(b.max.z + pad - origin.z, tilesZ));
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                // Marking first means a tile touched by several changes is rebuilt once.
                dirtyTiles[static_cast<std::size_t>(z * tilesX + x)] = 1;
                any = true;
            }
        }
    }
    // No tile was touched, so the version stays and current paths remain usable.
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
void NavigationSystem::Impl::MeshChanged() {
    ++meshVersion;
    queue.clear();
    queueHead = 0;
    active = nullptr;
    for (auto& ap : agents) {
        AgentProxy& a = *ap;
        // Must be reset along with the queue: Enqueue does not add an agent whose queued flag is
        // still set.
        a.queued = false;
        a.pending = false;
        // Agents off the mesh need nothing here, as the new version makes Tick try to place them
        // again.
        if (a.crowdIndex < 0) continue;
        dtCrowdAgent* ag = CrowdAgent(a);
        // References into a removed tile are no longer valid. Reseat starts a fresh corridor at
        // the nearest polygon; if none is near, the agent is not queued.
        if (!query->isValidPolyRef(ag->corridor.getFirstPoly(), &filter) && !Reseat(*ag)) continue;
        if (!a.hasDestination) continue;
        float nearest[3];
        float at[3];
        Copy(at, a.destination);
        a.destinationRef = 0;
        query->findNearestPoly(at, PlacementExtents(), &filter, &a.destinationRef, nearest);
        if (a.destinationRef != 0) a.destination = ToVec(nearest);
        // Queued even when no polygon was found: the planner refuses a zero reference, and Plan
        // then drops the old path through NoPath.
        Enqueue(a);
    }
}

}  // namespace ot
