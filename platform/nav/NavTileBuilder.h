#pragma once
// Builds one tile of the navigation mesh from static colliders with Recast.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/ProjectSettings.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/PhysicsWorld.h"

namespace ot {

/// Mesh data of one tile in Detour's format, allocated for Detour (it frees it with the tile).
struct NavTileData {
    unsigned char* data = nullptr;
    int size = 0;
    int polygons = 0;
};

/// Rasterizes walkable ground (slopes up to the agent's limit) and obstacles (never walkable,
/// blocking whatever lies under them) into a heightfield, erodes it by the agent radius and turns
/// it into Detour polygons. Polygons get area 0 and flag bit 0.
class NavTileBuilder {
public:
    NavTileBuilder(const NavigationSettings& settings, Vec3 gridOrigin, int tileCells);

    float tileWorldSize() const { return tileWorld_; }
    /// World bounds of a tile's heightfield, its border included (the region whose geometry matters).
    Bounds TileRegion(int tx, int tz) const;
    /// The tile's mesh data, or empty when nothing walkable lies in it. Failures are logged.
    NavTileData Build(int tx, int tz, const std::vector<StaticGeometry>& geometry, int maxPolygons) const;

private:
    NavigationSettings settings_;
    Vec3 origin_;
    int tileCells_;
    int border_;
    float tileWorld_;
};

}  // namespace ot
