/*
 * Generates vertices and indices for the built-in shapes, at sizes fixed in the code. Build turns
 * a detail level into segment and ring counts and hands them to one shape builder. Round shapes
 * start as a profile of points from top to bottom, which Revolve spins around the y axis; the
 * cylinder adds flat caps through Disc, while box and plane ignore the detail. The helpers offset
 * their indices by the vertices already in the mesh, so parts can be appended one after another.
 * HalfExtents and BoundingRadius repeat the sizes by hand and must change together with the
 * builders.
 */
#include "platform/render/PrimitiveMesh.h"

#include <cmath>

#include "platform/render/RenderConfig.h"

namespace ot {

namespace {

/// Segment and ring counts of one detail level.
struct Detail {
    int segments;
    int rings;
};

// Appends four corners, going round from the origin, and two triangles sharing the diagonal 0 to
// 2. Box counts on exactly four vertices and six indices per call to find each face again.
void AddQuad(MeshData& m, const Vec3& origin, const Vec3& right, const Vec3& up, const Vec3& normal) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({origin, normal, {0, 1}});
    m.vertices.push_back({origin + right, normal, {1, 1}});
    m.vertices.push_back({origin + right + up, normal, {1, 0}});
    m.vertices.push_back({origin + up, normal, {0, 0}});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

MeshData Box() {
    MeshData m;
    const float h = 0.5f;
    // Each face: lower-left corner, right and up edges, chosen so right × up points outwards.
    AddQuad(m, {-h, -h, h}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0});
    AddQuad(m, {h, -h, -h}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0});
    AddQuad(m, {-h, -h, -h}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
    AddQuad(m, {h, -h, h}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    AddQuad(m, {-h, h, -h}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    AddQuad(m, {-h, -h, h}, {1, 0, 0}, {0, 0, -1}, {0, -1, 0});
    // right × up must equal the normal for counter-clockwise winding; fix faces where it does not.
    for (std::size_t f = 0; f < 6; ++f) {
        MeshVertex* v = &m.vertices[f * 4];
        const Vec3 n = glm::cross(v[1].position - v[0].position, v[3].position - v[0].position);
        // The first face has edges (0, 0, -1) and (0, 1, 0), whose cross product (1, 0, 0) opposes
        // its normal (-1, 0, 0), so its indices 0 1 2, 0 2 3 become 0 2 1, 0 3 2. Only the order
        // changes, not the vertices.
        if (glm::dot(n, v[0].normal) < 0.0f) {
            std::uint32_t* idx = &m.indices[f * 6];
            std::swap(idx[1], idx[2]);
            std::swap(idx[4], idx[5]);
        }
    }
    return m;
}

/// A surface of revolution around y from a profile of (radius, y, normal radius, normal y, v).
struct ProfilePoint {
    float radius;
    float y;
    Vec2 normal;
    float v;
};

// Lays down one row of vertices per profile point, then joins neighbouring rows with up to two
// triangles per segment. A profile running from bottom to top would turn the triangles inwards.
void Revolve(MeshData& m, const std::vector<ProfilePoint>& profile, const Detail& d) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    // The extra column repeats the first position with u = 1 instead of 0; without it the last
    // segment would run the texture backwards to u = 0.
    const int cols = d.segments + 1;
    for (const ProfilePoint& p : profile) {
        for (int s = 0; s < cols; ++s) {
            const float a = 2.0f * math::kPi * static_cast<float>(s) / d.segments;
            const float c = std::cos(a);
            const float sn = std::sin(a);
            m.vertices.push_back({{p.radius * c, p.y, p.radius * sn},
                                  glm::normalize(Vec3(p.normal.x * c, p.normal.y, p.normal.x * sn)),
                                  {static_cast<float>(s) / d.segments, p.v}});
        }
    }
    for (std::size_t r = 0; r + 1 < profile.size(); ++r) {
        // At a pole one triangle of each quad has no area; leave it out.
        const bool topPole = profile[r].radius <= 1e-6f;
        const bool bottomPole = profile[r + 1].radius <= 1e-6f;
        for (int s = 0; s < d.segments; ++s) {
            // a lies in the upper row and b directly below it. With 10 segments a row has 11
            // vertices, so r = 1, s = 2 gives base + 13 and base + 24.
            const auto a = base + static_cast<std::uint32_t>(r * cols + s);
            const auto b = a + static_cast<std::uint32_t>(cols);
            // Profile runs top to bottom; this order faces outwards.
            if (!topPole) {
                for (std::uint32_t i : {a, a + 1, b}) m.indices.push_back(i);
            }
            if (!bottomPole) {
                for (std::uint32_t i : {a + 1, b + 1, b}) m.indices.push_back(i);
            }
        }
    }
}

// Builds a fan around a centre vertex. Its vertices are its own, with flat normals, so the edge
// against a curved side stays sharp. The rim's first point is repeated at the end, so a + 1 needs
// no wrapping.
void Disc(MeshData& m, float y, float radius, bool up, const Detail& d) {
    const auto centre = static_cast<std::uint32_t>(m.vertices.size());
    const Vec3 n(0, up ? 1.0f : -1.0f, 0);
    m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int s = 0; s <= d.segments; ++s) {
        const float a = 2.0f * math::kPi * static_cast<float>(s) / d.segments;
        m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)},
                              n,
                              {0.5f + 0.5f * std::cos(a), 0.5f - 0.5f * std::sin(a)}});
    }
    for (int s = 0; s < d.segments; ++s) {
        const std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(s);
        // Angles run from +x towards +z, clockwise seen from above, so the upper cap takes the rim
        // backwards to face up.
        if (up) {
            for (std::uint32_t i : {centre, a + 1, a}) m.indices.push_back(i);
        } else {
            for (std::uint32_t i : {centre, a, a + 1}) m.indices.push_back(i);
        }
    }
}

// Appends one cap's profile, pole and equator included, with v spread evenly from v0 to v1. Six
// rings give three steps, so the top cap has latitudes 90, 60, 30 and 0 degrees; two rings leave
// just pole and equator, a cone. Fewer than two would divide by zero.
void HemisphereRings(std::vector<ProfilePoint>& out, float centreY, float radius, bool top, float v0, float v1,
                     const Detail& d) {
    const int rings = d.rings / 2;
    for (int r = 0; r <= rings; ++r) {
        const float t = static_cast<float>(r) / rings;
        // Top cap: from the pole (90°) down to the equator; bottom cap: equator to the pole.
        const float lat = top ? (math::kPi / 2) * (1.0f - t) : -(math::kPi / 2) * t;
        // The cosine of a rounded 90 degrees is not exactly zero, so the pole's radius is set to 0
        // and its row meets in one point.
        const bool pole = top ? r == 0 : r == rings;
        out.push_back({pole ? 0.0f : radius * std::cos(lat),
                       centreY + radius * std::sin(lat),
                       {std::cos(lat), std::sin(lat)},
                       v0 + (v1 - v0) * t});
    }
}

MeshData Sphere(const Detail& d) {
    MeshData m;
    std::vector<ProfilePoint> p;
    HemisphereRings(p, 0.0f, 0.5f, true, 0.0f, 0.5f, d);
    std::vector<ProfilePoint> bottom;
    HemisphereRings(bottom, 0.0f, 0.5f, false, 0.5f, 1.0f, d);
    // Both halves hold the same equator point, so the second copy is dropped; keeping it would add
    // a band of triangles without area.
    p.insert(p.end(), bottom.begin() + 1, bottom.end());
    Revolve(m, p, d);
    return m;
}

MeshData Capsule(const Detail& d) {
    MeshData m;
    std::vector<ProfilePoint> p;
    HemisphereRings(p, 0.5f, 0.5f, true, 0.0f, 0.25f, d);
    std::vector<ProfilePoint> bottom;
    HemisphereRings(bottom, -0.5f, 0.5f, false, 0.75f, 1.0f, d);
    // Here both equators stay: they lie at y = 0.5 and -0.5, and the band between them becomes the
    // straight wall, with v from 0.25 to 0.75.
    p.insert(p.end(), bottom.begin(), bottom.end());
    Revolve(m, p, d);
    return m;
}

MeshData Cylinder(const Detail& d) {
    MeshData m;
    Revolve(m, {{0.5f, 1.0f, {1, 0}, 0.0f}, {0.5f, -1.0f, {1, 0}, 1.0f}}, d);
    Disc(m, 1.0f, 0.5f, true, d);
    Disc(m, -1.0f, 0.5f, false, d);
    return m;
}

MeshData Plane() {
    MeshData m;
    const int cells = 10;  // subdivided so per-vertex fog and lighting stay smooth on a large ground
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            const float fx = static_cast<float>(x) / cells;
            const float fz = static_cast<float>(z) / cells;
            m.vertices.push_back({{-5.0f + 10.0f * fx, 0.0f, -5.0f + 10.0f * fz}, {0, 1, 0}, {fx, 1.0f - fz}});
        }
    }
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            const auto a = static_cast<std::uint32_t>(z * (cells + 1) + x);
            const auto b = a + static_cast<std::uint32_t>(cells + 1);
            // b is one row further along +z, which makes this order face up.
            for (std::uint32_t i : {a, b, a + 1, a + 1, b, b + 1}) m.indices.push_back(i);
        }
    }
    return m;
}

Detail DetailOf(MeshDetail detail) {
    using namespace render_config;
    switch (detail) {
        case MeshDetail::Coarse:
            return {kCoarseRoundSegments, kCoarseSphereRings};
        case MeshDetail::Small:
            return {kSmallRoundSegments, kSmallSphereRings};
        case MeshDetail::Silhouette:
            return {kShadowRoundSegments, kShadowSphereRings};
        case MeshDetail::Sliver:
            return {kSliverRoundSegments, kSliverSphereRings};
        default:
            return {kRoundSegments, kSphereRings};
    }
}

}  // namespace

MeshData PrimitiveMeshes::Build(PrimitiveMesh mesh, MeshDetail detail) {
    const Detail d = DetailOf(detail);
    switch (mesh) {
        case PrimitiveMesh::Box:
            return Box();
        case PrimitiveMesh::Sphere:
            return Sphere(d);
        case PrimitiveMesh::Capsule:
            return Capsule(d);
        case PrimitiveMesh::Cylinder:
            return Cylinder(d);
        case PrimitiveMesh::Plane:
            return Plane();
        default:
            return Box();
    }
}

Vec3 PrimitiveMeshes::HalfExtents(PrimitiveMesh mesh) {
    switch (mesh) {
        case PrimitiveMesh::Capsule:
        case PrimitiveMesh::Cylinder:
            return {0.5f, 1.0f, 0.5f};
        case PrimitiveMesh::Plane:
            return {5.0f, 0.0f, 5.0f};
        default:
            return {0.5f, 0.5f, 0.5f};
    }
}

// Distance from the origin to the farthest point, rounded up so corners stay inside: sqrt(0.75) =
// 0.86603 for the box, sqrt(1.25) = 1.11803 for the cylinder's rim, sqrt(50) = 7.07107 for the
// plane.
float PrimitiveMeshes::BoundingRadius(PrimitiveMesh mesh) {
    switch (mesh) {
        case PrimitiveMesh::Box:
            return 0.8661f;
        case PrimitiveMesh::Sphere:
            return 0.5f;
        case PrimitiveMesh::Capsule:
            return 1.0f;
        case PrimitiveMesh::Cylinder:
            return 1.1181f;
        case PrimitiveMesh::Plane:
            return 7.0711f;
        default:
            return 1.0f;
    }
}

}  // namespace ot
