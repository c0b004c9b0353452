/*
 * Bakes one tile of walkable ground out of static colliders. Build sizes a Recast heightfield from
 * TileRegion and the heights of the colliders, writes each collider into it as solid columns, and
 * then passes the result through Recast's stages until Detour can pack it. Round ground is also
 * rasterized as triangles first, because its slope varies over the surface, while a box is judged
 * once as a whole. Each stage reads what the one before it produced, so their order is fixed. An
 * early exit returns an empty NavTileData, whether there was no ground or a stage failed.
 */
#include "platform/nav/NavTileBuilder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/Log.h"
#include "platform/nav/NavConstants.h"

namespace ot {

namespace {

// Recast's messages go to the engine log; errors only, its timers stay off.
class RecastLog final : public rcContext {
public:
    RecastLog() : rcContext(true) { enableTimer(false); }

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) Log::Error("navigation bake: ", std::string(msg, static_cast<std::size_t>(len)));
    }
};

// Recast objects come from its own rcAlloc functions and must go back through the matching rcFree.
// With these deleters in a unique_ptr, every early return in Build releases what was allocated so
// far.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Triangles of one collider, wound so that their normals face outwards.
struct Mesh {
    // Flat x, y, z triples, and three vertex indices per triangle: the layout Recast's triangle
    // functions take.
    std::vector<float> verts;
    std::vector<int> tris;

    // Clearing a vector keeps its capacity, so one Mesh can serve many colliders without
    // allocating each time.
    void Clear() {
        verts.clear();
        tris.clear();
    }
    // Returns the new vertex's index: after the third vertex there are 9 floats, so 9 / 3 - 1 = 2.
    int Add(const Vec3& p) {
        verts.push_back(p.x);
        verts.push_back(p.y);
        verts.push_back(p.z);
        return static_cast<int>(verts.size() / 3 - 1);
    }
    Vec3 At(int i) const {
        const std::size_t k = static_cast<std::size_t>(i) * 3;
        return {verts[k], verts[k + 1], verts[k + 2]};
    }
    // Adds a triangle, flipped if needed so that it faces away from `inside`.
    void Tri(int a, int b, int c, const Vec3& inside) {
        const Vec3 pa = At(a);
        // Not normalized, since just the sign of the dot product below counts. That sign is
        // reliable because the shapes are convex and `inside` is their centre; swapping two
        // corners reverses the normal.
        const Vec3 n = glm::cross(At(b) - pa, At(c) - pa);
        if (glm::dot(n, (pa + At(b) + At(c)) / 3.0f - inside) < 0.0f) std::swap(b, c);
        tris.push_back(a);
        tris.push_back(b);
        tris.push_back(c);
    }
};

void AppendBox(const ColliderShape& s, Mesh& m) {
    const glm::mat3 r = glm::mat3_cast(s.rotation);
    int v[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the side on x, y and z: corner 5 (binary 101) is (+1, -1, +1).
        // The face table relies on this numbering.
        const Vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        v[i] = m.Add(s.center + r * (sign * s.halfExtents));
    }
    // Faces as pairs of triangles over the corner indices.
    static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                     {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    // Each row walks around its face's edge, so corners 0-1-2 and 0-2-3 of the row split it along
    // a diagonal. The rows need no consistent winding, as Tri corrects it.
    for (const auto& f : kFaces) {
        m.Tri(v[f[0]], v[f[1]], v[f[2]], s.center);
        m.Tri(v[f[0]], v[f[2]], v[f[3]], s.center);
    }
}

// Spheres and capsules as rings of eight around their axis.
void AppendRound(const ColliderShape& s, Mesh& m) {
    constexpr int kSegments = 8;
    constexpr int kRings = 4;  // per half sphere
    Vec3 a;
    Vec3 b;
    s.Segment(a, b);
    // The comparisons become 0 or 1, so an axis index of 1 gives (0, 1, 0) before rotation. A
    // sphere looks the same from all sides and simply takes the vertical.
    Vec3 axis = s.kind == ColliderShape::Kind::Capsule ? s.rotation * Vec3(s.axis == 0, s.axis == 1, s.axis == 2)
                                                       : Vec3(0, 1, 0);
    axis = glm::normalize(axis);
    // The helper vector must not be parallel to the axis, or the cross product would be zero and
    // could not be normalized. Near-vertical axes therefore use X instead of Y.
    const Vec3 side = std::abs(axis.y) < 0.9f ? glm::normalize(glm::cross(axis, Vec3(0, 1, 0)))
                                              : glm::normalize(glm::cross(axis, Vec3(1, 0, 0)));
    const Vec3 side2 = glm::cross(axis, side);
    std::vector<int> rings;
    // The two poles are single vertices outside the ring list; the rings between them hold
    // kSegments vertices each.
    const int bottom = m.Add(a - axis * s.radius);
    auto ring = [&](const Vec3& base, int step) {
        // Steps run from pole to pole over 180 degrees. Step 4 of 8 is the equator, with h = 0 and
        // rr = radius; step 1 is at 22.5 degrees, about 0.92 radius below the base and 0.38 radius
        // wide.
        const float phi = math::kPi * static_cast<float>(step) / static_cast<float>(2 * kRings);  // from the bottom
        const float h = -std::cos(phi) * s.radius;
        const float rr = std::sin(phi) * s.radius;
        for (int k = 0; k < kSegments; ++k) {
            const float t = 2.0f * math::kPi * static_cast<float>(k) / kSegments;
            rings.push_back(m.Add(base + axis * h + (side * std::cos(t) + side2 * std::sin(t)) * rr));
        }
    };
    // The lower half around one end, the upper half around the other; a capsule's side is the
    // band between the two equators.
    for (int step = 1; step <= kRings; ++step) ring(a, step);
    // A capsule repeats the equator at its other end, giving 4 + 4 = 8 rings. For a sphere that
    // ring would coincide with the one already added, so it starts a step later and has 4 + 3 = 7.
    for (int step = s.halfSegment > 0.0f ? kRings : kRings + 1; step < 2 * kRings; ++step) ring(b, step);
    const int top = m.Add(b + axis * s.radius);
    const int ringCount = static_cast<int>(rings.size()) / kSegments;
    const Vec3 centre = (a + b) * 0.5f;
    for (int k = 0; k < kSegments; ++k) {
        // Wraps around, so the last segment joins up with the first.
        const int k2 = (k + 1) % kSegments;
        m.Tri(bottom, rings[static_cast<std::size_t>(k)], rings[static_cast<std::size_t>(k2)], centre);
        const std::size_t last = static_cast<std::size_t>((ringCount - 1) * kSegments);
        m.Tri(top, rings[last + static_cast<std::size_t>(k)], rings[last + static_cast<std::size_t>(k2)], centre);
        // Each pair of neighbouring rings forms a quad per segment, cut into two triangles; the
        // poles are closed by the fans above.
        for (int r = 0; r + 1 < ringCount; ++r) {
            const std::size_t lo = static_cast<std::size_t>(r * kSegments);
            const std::size_t hi = lo + kSegments;
            const int p0 = rings[lo + static_cast<std::size_t>(k)];
            const int p1 = rings[lo + static_cast<std::size_t>(k2)];
            const int q0 = rings[hi + static_cast<std::size_t>(k)];
            const int q1 = rings[hi + static_cast<std::size_t>(k2)];
            m.Tri(p0, p1, q1, centre);
            m.Tri(p0, q1, q0, centre);
        }
    }
}

// Where the vertical line through (x, z) passes through the shape: its solid from y0 to y1.
bool ColumnThrough(const ColliderShape& s, float x, float z, float& y0, float& y1) {
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            const Quat inv = glm::conjugate(s.rotation);
            // The vertical line is moved into the box's own frame, where the box is aligned to the
            // axes. It starts at the height of the centre, so the distances found along it are
            // heights relative to center.y. The conjugate is the inverse only for a unit
            // quaternion.
            const Vec3 o = inv * (Vec3(x, s.center.y, z) - s.center);
            const Vec3 d = inv * Vec3(0, 1, 0);
            float lo = -1e30f;
            float hi = 1e30f;
            for (int i = 0; i < 3; ++i) {
                // The line runs parallel to this pair of faces: it is either between them all the
                // way or misses the box. Handling it here also avoids dividing by almost zero.
                if (std::abs(d[i]) < 1e-6f) {
                    if (std::abs(o[i]) > s.halfExtents[i]) return false;
                    continue;
                }
                float t1 = (-s.halfExtents[i] - o[i]) / d[i];
                float t2 = (s.halfExtents[i] - o[i]) / d[i];
                if (t1 > t2) std::swap(t1, t2);
                // The solid part is what the intervals of all three axes share. An upright box
                // with a half height of 0.5 centred at y = 2 gives -0.5 to 0.5, so y0 = 1.5 and y1
                // = 2.5.
                lo = std::max(lo, t1);
                hi = std::min(hi, t2);
                if (lo > hi) return false;
            }
            y0 = s.center.y + lo;
            y1 = s.center.y + hi;
            return true;
        }
        case ColliderShape::Kind::Sphere: {
            const float dx = x - s.center.x;
            const float dz = z - s.center.z;
            // Squared half length of the chord by Pythagoras: radius 5 at a horizontal distance of
            // 3 leaves 25 - 9 = 16, so the line is inside for 4 above and below the centre. A
            // negative value means it passes by.
            const float h2 = s.radius * s.radius - dx * dx - dz * dz;
            if (h2 < 0.0f) return false;
            const float h = std::sqrt(h2);
            y0 = s.center.y - h;
            y1 = s.center.y + h;
            return true;
        }
        case ColliderShape::Kind::Capsule: {
            // Inside where the distance to the segment is at most the radius: convex along the
            // line, so find its lowest point, then each edge by bisection.
            Vec3 a;
            Vec3 b;
            s.Segment(a, b);
            auto dist = [&](float y) {
                const Vec3 p(x, y, z);
                const Vec3 ab = b - a;
                const float len2 = glm::dot(ab, ab);
                // The nearest point on the segment, as a fraction from a to b. A segment of almost
                // no length is treated as the point a, which avoids a division by zero.
                const float t = len2 > 1e-12f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
                return glm::length(p - (a + ab * t));
            };
            // No point of the capsule lies beyond these heights, so they bracket both the search
            // for the minimum and the two edges.
            float lo = std::min(a.y, b.y) - s.radius;
            float hi = std::max(a.y, b.y) + s.radius;
            float l = lo;
            float h = hi;
            // Ternary search: each pass drops the third that cannot hold the minimum. After 40
            // passes the range has shrunk to about a ten-millionth of its start, down to what
            // float precision allows.
            for (int i = 0; i < 40; ++i) {
                const float m1 = l + (h - l) / 3.0f;
                const float m2 = h - (h - l) / 3.0f;
                (dist(m1) <= dist(m2) ? h : l) = dist(m1) <= dist(m2) ? m2 : m1;
            }
            const float mid = 0.5f * (l + h);
            // mid is where the line comes closest to the segment; if even that is too far away,
            // the line misses the capsule.
            if (dist(mid) > s.radius) return false;
            float in = mid;
            // `in` stays at a height within the radius while `out` closes in on it from below, so
            // y0 ends on the inner side of the edge. The second loop does the same upwards for y1.
            float out = lo;
            for (int i = 0; i < 30; ++i) ((dist(0.5f * (in + out)) <= s.radius) ? in : out) = 0.5f * (in + out);
            y0 = in;
            in = mid;
            out = hi;
            for (int i = 0; i < 30; ++i) ((dist(0.5f * (in + out)) <= s.radius) ? in : out) = 0.5f * (in + out);
            y1 = in;
            return true;
        }
    }
    return false;
}

// The cell holding `offset` along an axis of `count` cells, clamped to the grid. Clamped as a
// double before the cast: an offset from a tampered file may lie far beyond int range.
int CellIndex(float offset, float cellSize, int count) {
    // With cells of 0.5, an offset of 2.7 falls in cell 5, and a negative offset goes to cell 0.
    const double cell = std::floor(static_cast<double>(offset) / cellSize);
    return static_cast<int>(std::clamp(cell, 0.0, static_cast<double>(count - 1)));
}

// Recast voxelizes surfaces only, leaving a closed shape hollow: a building's floor would stay
// walkable inside it. Filling each column the shape passes through makes it solid.
bool FillColumns(rcContext& ctx, rcHeightfield& hf, const ColliderShape& shape, unsigned char area,
                 int mergeThreshold) {
    const float cs = hf.cs;
    // Grown by half a cell so that every column the shape touches is filled, as Recast's own
    // rasterizer does for triangles.
    ColliderShape s = shape;
    // The height is left alone: growing it would raise the top of an upright box, and with it the
    // ground that agents walk on. This changes a local copy, not the caller's shape.
    s.halfExtents += Vec3(0.5f * cs, 0.0f, 0.5f * cs);
    s.radius += 0.5f * cs;
    const Bounds b = s.bounds();
    // Clamping means a shape wholly outside the grid still yields edge cells; the column test
    // below then rejects those it does not reach.
    const int x0 = CellIndex(b.min.x - hf.bmin[0], cs, hf.width);
    const int x1 = CellIndex(b.max.x - hf.bmin[0], cs, hf.width);
    const int z0 = CellIndex(b.min.z - hf.bmin[2], cs, hf.height);
    const int z1 = CellIndex(b.max.z - hf.bmin[2], cs, hf.height);
    const double ich = 1.0 / hf.ch;
    for (int cz = z0; cz <= z1; ++cz) {
        for (int cx = x0; cx <= x1; ++cx) {
            float y0 = 0.0f;
            float y1 = 0.0f;
            // Columns are sampled at the cell's centre: cell 3 with a size of 0.5 is sampled 1.75
            // from the grid's edge.
            const float x = hf.bmin[0] + (static_cast<float>(cx) + 0.5f) * cs;
            const float z = hf.bmin[2] + (static_cast<float>(cz) + 0.5f) * cs;
            if (!ColumnThrough(s, x, z, y0, y1)) continue;
            // Clamped as doubles first: a shape from a tampered file may reach far beyond int range.
            const int lo =
                static_cast<int>(std::clamp(std::floor((y0 - hf.bmin[1]) * ich), 0.0, double{RC_SPAN_MAX_HEIGHT - 1}));
            // Bottoms round down and tops up: with cells 0.2 high, 0.5 to 1.1 above the floor
            // becomes 2 to 6. At least one cell is kept, so a very thin collider still makes a
            // span. As lo stops one short of the maximum, lo + 1 is a valid lower bound for the
            // clamp.
            const int hi = static_cast<int>(std::clamp(std::ceil((y1 - hf.bmin[1]) * ich), static_cast<double>(lo + 1),
                                                       double{RC_SPAN_MAX_HEIGHT}));
            // Recast merges spans that overlap in a column. If their tops differ by no more than
            // mergeThreshold, the merged span takes the higher area id, so walkable wins over
            // RC_NULL_AREA.
            if (!rcAddSpan(&ctx, hf, cx, cz, static_cast<unsigned short>(lo), static_cast<unsigned short>(hi), area,
                           mergeThreshold)) {
                return false;
            }
        }
    }
    return true;
}

void AppendShape(const ColliderShape& s, Mesh& m) {
    if (s.kind == ColliderShape::Kind::Box) {
        AppendBox(s, m);
    } else {
        AppendRound(s, m);
    }
}

}  // namespace

NavTileBuilder::NavTileBuilder(const NavigationSettings& settings, Vec3 gridOrigin, int tileCells)
    : settings_(settings), origin_(gridOrigin), tileCells_(tileCells) {
    const int radiusCells = static_cast<int>(std::ceil(settings_.agentRadius / settings_.cellSize));
    // The border brings in geometry from beyond the tile's edge, so that erosion and regions there
    // come out as they do in the neighbouring tile. A radius of 0.5 with cells of 0.2 rounds up to
    // 3 cells, so the border is 6.
    border_ = radiusCells + 3;
    tileWorld_ = static_cast<float>(tileCells_) * settings_.cellSize;
}

Bounds NavTileBuilder::TileRegion(int tx, int tz) const {
    const float pad = static_cast<float>(border_) * settings_.cellSize;
    Bounds b;
    // With tiles 12.8 wide, a pad of 1.2 and the origin at 0, tile 1 covers x from 11.6 to 26.8.
    // Neighbouring regions overlap, so one collider can matter to several tiles. The huge height
    // range keeps y from excluding anything.
    b.min = {origin_.x + static_cast<float>(tx) * tileWorld_ - pad, -1e6f,
             origin_.z + static_cast<float>(tz) * tileWorld_ - pad};
    b.max = {b.min.x + tileWorld_ + 2.0f * pad, 1e6f, b.min.z + tileWorld_ + 2.0f * pad};
    return b;
}

NavTileData NavTileBuilder::Build(int tx, int tz, const std::vector<StaticGeometry>& geometry, int maxPolygons) const {
    NavTileData out;
    // Besides saving work, this guarantees that the height range computed below has at least one
    // collider behind it.
    if (geometry.empty()) return out;
    const NavigationSettings& s = settings_;
    RecastLog ctx;

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Rounding goes against the agent: height and radius up, climb down. With cells of 0.2, a
    // height of 1.9 needs 10 cells, a climb of 0.5 allows 2 and a radius of 0.5 takes 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(nav::kMaxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = nav::kMaxSimplificationError;
    // Recast wants an area in cells, hence the side length squared.
    cfg.minRegionArea = nav::kMinRegionSize * nav::kMinRegionSize;
    cfg.maxVertsPerPoly = nav::kMaxVertsPerPoly;
    cfg.tileSize = tileCells_;
    cfg.borderSize = border_;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    cfg.detailSampleDist = nav::kDetailSampleDistance * s.cellSize;
    cfg.detailSampleMaxError = nav::kDetailSampleMaxError * s.cellHeight;

    const Bounds region = TileRegion(tx, tz);
    float ymin = 1e30f;
    float ymax = -1e30f;
    for (const StaticGeometry& g : geometry) {
        const Bounds b = g.shape.bounds();
        ymin = std::min(ymin, b.min.y);
        ymax = std::max(ymax, b.max.y);
    }
    // Spans hold 13-bit heights: keep the column within what they can express.
    ymax = std::min(ymax, ymin + 8000.0f * s.cellHeight);
    cfg.bmin[0] = region.min.x;
    // One cell of slack below the lowest collider; above the highest there is also room for an
    // agent to stand.
    cfg.bmin[1] = ymin - s.cellHeight;
    cfg.bmin[2] = region.min.z;
    cfg.bmax[0] = region.max.x;
    cfg.bmax[1] = ymax + s.agentHeight + s.cellHeight;
    cfg.bmax[2] = region.max.z;

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        Log::Error("navigation bake: out of memory for tile ", tx, ",", tz);
        return out;
    }
    Mesh mesh;
    std::vector<unsigned char> areas;
    bool anyWalkable = false;
    // Cosine of the steepest slope allowed, to compare with the vertical part of a unit normal: 45
    // degrees gives about 0.71.
    const float flatEnough = std::cos(s.agentMaxSlope * math::kDeg2Rad);
    for (const StaticGeometry& g : geometry) {
        const std::uint32_t bit = 1u << g.layer;
        // Obstacles win over ground: a collider on both kinds of layer blocks.
        const bool walkable = (s.obstacleMask & bit) == 0 && (s.walkableMask & bit) != 0;
        // Obstacles are still filled in when no ground has turned up yet, since ground may follow
        // later in the list.
        anyWalkable = anyWalkable || walkable;
        unsigned char fillArea = RC_NULL_AREA;
        if (walkable && g.shape.kind == ColliderShape::Kind::Box) {
            // A box's top face is its one upward face: walkable when it is flat enough.
            const Vec3 up = g.shape.rotation * Vec3(0, 1, 0);
            // The largest vertical part among the box's three axes belongs to the face that points
            // most nearly up. A box rolled 90 degrees about Z has up.y = 0, but its X axis is now
            // vertical, so it still counts as flat.
            const float upness = std::max({std::abs(up.y), std::abs((g.shape.rotation * Vec3(1, 0, 0)).y),
                                           std::abs((g.shape.rotation * Vec3(0, 0, 1)).y)});
            if (upness >= flatEnough) fillArea = RC_WALKABLE_AREA;
        } else if (walkable) {
            // Round ground: its surface decides, by the slope of each triangle.
            mesh.Clear();
            AppendShape(g.shape, mesh);
            const int nt = static_cast<int>(mesh.tris.size() / 3);
            // rcMarkWalkableTriangles marks the triangles that qualify and leaves the others
            // untouched, so they must start as null. It goes by the normal's upward part, which is
            // why Mesh winds its triangles outwards.
            areas.assign(static_cast<std::size_t>(nt), RC_NULL_AREA);
            rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, mesh.verts.data(),
                                    static_cast<int>(mesh.verts.size() / 3), mesh.tris.data(), nt, areas.data());
            if (!rcRasterizeTriangles(&ctx, mesh.verts.data(), static_cast<int>(mesh.verts.size() / 3),
                                      mesh.tris.data(), areas.data(), nt, *solid, cfg.walkableClimb)) {
                return out;
            }
        }
        // Runs for ground and obstacles alike. Round ground is filled with the null area, after
        // its surface: where the tops lie within walkableClimb of each other, the merge keeps the
        // walkable mark.
        if (!FillColumns(ctx, *solid, g.shape, fillArea, cfg.walkableClimb)) return out;
    }
    if (!anyWalkable) return out;

    // Makes unwalkable spans walkable when they rise no more than the climb above walkable ground,
    // such as kerbs. It comes first so that the ledge and headroom filters also test the spans it
    // has changed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return out;
    // The compact heightfield holds all that later stages read, so the larger one is freed before
    // they allocate.
    solid.reset();
    // Pulls the ground back from walls and edges by the agent's radius, so that paths can treat
    // the agent as a point. It must happen before regions are built from what is left.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return out;
    // Layer regions need no distance field, so none is built beforehand.
    if (!rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea)) return out;

    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return out;
    // Ground can vanish entirely through filtering and erosion; that is an ordinary empty tile and
    // is not logged.
    if (cset->nconts == 0) return out;
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return out;
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    // Detail heights are sampled from the compact heightfield, which therefore has to live until
    // here.
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        return out;
    }
    if (pmesh->npolys == 0) return out;
    // The whole tile is dropped rather than cut down to the limit.
    if (pmesh->npolys > maxPolygons) {
        Log::Error("navigation bake: tile ", tx, ",", tz, " has ", pmesh->npolys, " polygons, more than the ",
                   maxPolygons, " a tile may hold; it is left out");
        return out;
    }
    for (int i = 0; i < pmesh->npolys; ++i) {
        // Recast's walkable id is replaced by area 0, and flag 1 matches the include flags of
        // NavigationSystem's query filter. Detour's filter rejects polygons whose flags are 0.
        if (pmesh->areas[i] == RC_WALKABLE_AREA) {
            pmesh->areas[i] = 0;
            pmesh->flags[i] = 1;
        } else {
            pmesh->flags[i] = 0;
        }
    }

    // The parameters merely point into pmesh and dmesh, so both must outlive the
    // dtCreateNavMeshData call, which copies them into one block.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // World units here, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    params.tileX = tx;
    // Detour's second tile coordinate is the row along z.
    params.tileY = tz;
    params.tileLayer = 0;
    // Taken from the polygon mesh and not from cfg: Recast has already removed the border from
    // these bounds, leaving the tile proper.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
        Log::Error("navigation bake: tile ", tx, ",", tz, " could not be packed for Detour");
        // Resets all fields, so a failed tile looks the same to the caller as an empty one.
        out = NavTileData{};
        return out;
    }
    // Set on success alone, so a count above zero comes with data that is ready to hand to Detour.
    out.polygons = pmesh->npolys;
    return out;
}

}  // namespace ot
