#pragma once
// The primitive shapes every model of the game is built from, and their vertex data.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/serialize/FieldTraits.h"

namespace ot {

/// Unit-sized, centred on the origin (the plane lies on y = 0): box 1×1×1, sphere diameter 1,
/// capsule height 2 diameter 1 (along y), cylinder height 2 diameter 1 (along y), plane 10×10 on xz.
enum class PrimitiveMesh : std::uint8_t { Box = 0, Sphere, Capsule, Cylinder, Plane, Count };

template <>
struct EnumNames<PrimitiveMesh> {
    static constexpr std::pair<const char*, PrimitiveMesh> kNames[] = {{"box", PrimitiveMesh::Box},
                                                                       {"sphere", PrimitiveMesh::Sphere},
                                                                       {"capsule", PrimitiveMesh::Capsule},
                                                                       {"cylinder", PrimitiveMesh::Cylinder},
                                                                       {"plane", PrimitiveMesh::Plane}};
};

/// How finely the round primitives are built (boxes and planes have one form): full, coarse for
/// parts small on screen, small for parts a few pixels thick, and for the shadow map a silhouette
/// and a sliver for casters a few texels thick.
enum class MeshDetail : std::uint8_t { Full = 0, Coarse, Small, Silhouette, Sliver };

/// One vertex of a primitive: position, outward normal, texture coordinate (v = 0 at the top).
struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

/// Triangles of a primitive, wound counter-clockwise seen from outside in the mesh's own axes.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

/// Builds the vertex data of each primitive and knows their bounding radii.
class PrimitiveMeshes {
public:
    static MeshData Build(PrimitiveMesh mesh, MeshDetail detail = MeshDetail::Full);
    /// Radius of the sphere around the origin that holds the unscaled primitive.
    static float BoundingRadius(PrimitiveMesh mesh);
    /// Half sizes of the unscaled primitive's box along x, y and z.
    static Vec3 HalfExtents(PrimitiveMesh mesh);
};

}  // namespace ot
