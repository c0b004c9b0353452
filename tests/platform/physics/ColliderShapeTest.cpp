// The exact shape tests behind queries and depenetration: ray hits, distances and the shortest
// push out of an overlap, for each pair of shape kinds.
#include <gtest/gtest.h>

#include "platform/physics/ColliderShape.h"

namespace ot::test {
namespace {

// Checks the geometry of ColliderShape by itself, without an engine, a world or time steps. Shapes
// are built as values and asked for ray hits, distances, pushes and bounds, with the ray and push
// cases kept in tables that a loop runs through. Boxes are given by half extents. Capsules take a
// radius, half the length of the inner segment and an axis of 0, 1 or 2 for x, y or z, so radius
// 0.5 and half length 1 reach 1.5 from the centre.
const Quat kNone = math::Identity();
const Quat kTurnedY45 = math::FromEuler({0.0f, 45.0f, 0.0f});

// Compares axis by axis, so eps limits the error of each component and not the length of the
// difference.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// One ray against one shape. The direction has unit length, so distance is in world units;
// distance and normal are compared only when hits is true.
struct RayCase {
    const char* name;
    ColliderShape shape;
    Vec3 origin;
    Vec3 dir;
    bool hits;
    float distance;
    Vec3 normal;
};

// Misses cover a ray passing by, one that ends too early, a shape behind the origin and a start
// inside the shape. For the turned box, a face looks straight back along the diagonal ray, so the
// distance is that to the centre, 5 * sqrt(2), less the half extent of 1.
TEST(ColliderShapeTest, rays_hit_the_near_surface_and_miss_from_inside) {
    const float diag = std::sqrt(0.5f);
    const RayCase cases[] = {
        {"box face", ColliderShape::Box({0, 0, 0}, kNone, {1, 1, 1}), {-5, 0, 0}, {1, 0, 0}, true, 4.0f, {-1, 0, 0}},
        {"box from above",
         ColliderShape::Box({0, 0, 0}, kNone, {1, 2, 1}),
         {0, 9, 0},
         {0, -1, 0},
         true,
         7.0f,
         {0, 1, 0}},
        {"turned box",
         ColliderShape::Box({0, 0, 0}, kTurnedY45, {1, 1, 1}),
         {-5, 0, -5},
         {diag, 0, diag},
         true,
         5.0f * std::sqrt(2.0f) - 1.0f,
         {-diag, 0, -diag}},
        {"box passed by", ColliderShape::Box({0, 0, 0}, kNone, {1, 1, 1}), {-5, 2, 0}, {1, 0, 0}, false, 0, {}},
        {"box out of reach", ColliderShape::Box({0, 0, 0}, kNone, {1, 1, 1}), {-5, 0, 0}, {1, 0, 0}, false, 0, {}},
        {"box from inside", ColliderShape::Box({0, 0, 0}, kNone, {1, 1, 1}), {0.5f, 0, 0}, {1, 0, 0}, false, 0, {}},
        {"sphere", ColliderShape::Sphere({0, 0, 3}, 1.0f), {0, 0, 0}, {0, 0, 1}, true, 2.0f, {0, 0, -1}},
        {"sphere behind", ColliderShape::Sphere({0, 0, -3}, 1.0f), {0, 0, 0}, {0, 0, 1}, false, 0, {}},
        {"sphere from inside", ColliderShape::Sphere({0, 0, 0}, 1.0f), {0, 0, 0.2f}, {0, 0, 1}, false, 0, {}},
        {"capsule side",
         ColliderShape::Capsule({0, 0, 0}, kNone, 0.5f, 1.0f, 1),
         {-4, 0.5f, 0},
         {1, 0, 0},
         true,
         3.5f,
         {-1, 0, 0}},
        {"capsule cap along its axis",
         ColliderShape::Capsule({0, 0, 0}, kNone, 0.5f, 1.0f, 1),
         {0, 5, 0},
         {0, -1, 0},
         true,
         3.5f,
         {0, 1, 0}},
        {"capsule lying along x",
         ColliderShape::Capsule({0, 0, 0}, kNone, 0.5f, 1.0f, 0),
         {-5, 0, 0},
         {1, 0, 0},
         true,
         3.5f,
         {-1, 0, 0}},
        {"capsule from inside",
         ColliderShape::Capsule({0, 0, 0}, kNone, 0.5f, 1.0f, 1),
         {0, 1.2f, 0},
         {1, 0, 0},
         false,
         0,
         {}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        float distance = 0.0f;
        Vec3 normal(0.0f);
        // This case uses the same box and ray as the first one, where the face is 4 away, and
        // misses only because the reach is 3. The name selects that reach, so renaming the case in
        // the table would turn it into a hit.
        const float reach = std::string(c.name) == "box out of reach" ? 3.0f : 100.0f;
        ASSERT_EQ(c.shape.Raycast(c.origin, c.dir, reach, distance, normal), c.hits);
        // A miss has no distance or normal to compare.
        if (!c.hits) continue;
        EXPECT_NEAR(distance, c.distance, 1e-3f);
        ExpectNear(normal, c.normal);
    }
}

TEST(ColliderShapeTest, distance_to_a_point_is_zero_inside_and_to_the_surface_outside) {
    const ColliderShape box = ColliderShape::Box({0, 0, 0}, kNone, {1, 1, 1});
    EXPECT_FLOAT_EQ(box.DistanceTo({0.5f, 0.2f, -0.9f}), 0.0f);
    EXPECT_NEAR(box.DistanceTo({4, 0, 0}), 3.0f, 1e-5f);
    // The nearest point lies on the box's edge at (1, 1, 1), so the offset is (1, 1, 0), of length
    // sqrt(2).
    EXPECT_NEAR(box.DistanceTo({2, 2, 1}), std::sqrt(2.0f), 1e-5f);
    const ColliderShape capsule = ColliderShape::Capsule({0, 0, 0}, kNone, 0.5f, 1.0f, 1);
    // Above the cap, the distance is 3 less the half length 1 and the radius 0.5. Beside the
    // straight part, only the radius comes off: 2 - 0.5.
    EXPECT_NEAR(capsule.DistanceTo({0, 3, 0}), 1.5f, 1e-5f);
    EXPECT_NEAR(capsule.DistanceTo({2, 0.3f, 0}), 1.5f, 1e-5f);
}

// push is the move that frees the moving shape while fixed stays put, so its sign depends on which
// of the two is moving. It is compared only when overlaps is true.
struct PushCase {
    const char* name;
    ColliderShape moving;
    ColliderShape fixed;
    bool overlaps;
    Vec3 push;
};

TEST(ColliderShapeTest, penetration_gives_the_shortest_push_out) {
    // The wall spans -0.25 to 0.25 in x, and its thin side gives the shortest way out. A box of
    // half width 0.4 at x = -0.5 reaches -0.1 and needs -0.15. A sphere of radius 0.5 at 0.1
    // leaves by the right, 0.65 away, because the left would take 0.85.
    const ColliderShape wall = ColliderShape::Box({0, 1, 0}, kNone, {0.25f, 1, 5});
    const PushCase cases[] = {
        {"box into wall from the left",
         ColliderShape::Box({-0.5f, 1, 0}, kNone, {0.4f, 0.9f, 0.4f}),
         wall,
         true,
         {-0.15f, 0, 0}},
        {"box into wall from the right",
         ColliderShape::Box({0.4f, 1, 0}, kNone, {0.4f, 0.9f, 0.4f}),
         wall,
         true,
         {0.25f, 0, 0}},
        {"box resting on the ground",
         ColliderShape::Box({0, 0.9f, 0}, kNone, {0.4f, 0.9f, 0.4f}),
         ColliderShape::Box({0, -0.5f, 0}, kNone, {50, 0.5f, 50}),
         false,
         {}},
        {"turned box",
         ColliderShape::Box({-0.6f, 1, 0}, kTurnedY45, {0.4f, 0.9f, 0.4f}),
         wall,
         true,
         {-(0.4f * std::sqrt(2.0f) - 0.35f), 0, 0}},
        {"sphere outside the wall", ColliderShape::Sphere({-0.6f, 1, 0}, 0.5f), wall, true, {-0.15f, 0, 0}},
        {"sphere centre inside", ColliderShape::Sphere({0.1f, 1, 0}, 0.5f), wall, true, {0.65f, 0, 0}},
        {"capsule beside the wall",
         ColliderShape::Capsule({-0.6f, 1, 0}, kNone, 0.5f, 0.5f, 1),
         wall,
         true,
         {-0.15f, 0, 0}},
        {"capsule through the wall",
         ColliderShape::Capsule({0.1f, 1, 0}, kNone, 0.3f, 0.4f, 0),
         wall,
         true,
         {0.85f, 0, 0}},
        {"spheres",
         ColliderShape::Sphere({1.5f, 0, 0}, 1.0f),
         ColliderShape::Sphere({0, 0, 0}, 1.0f),
         true,
         {0.5f, 0, 0}},
        {"capsules side by side",
         ColliderShape::Capsule({0.8f, 0, 0}, kNone, 0.5f, 1.0f, 1),
         ColliderShape::Capsule({0, 0.3f, 0}, kNone, 0.5f, 1.0f, 1),
         true,
         {0.2f, 0, 0}},
        {"apart", ColliderShape::Sphere({5, 0, 0}, 1.0f), wall, false, {}},
        {"wall moving into a ball", wall, ColliderShape::Sphere({0.5f, 1, 0}, 0.5f), true, {-0.25f, 0, 0}},
    };
    for (const PushCase& c : cases) {
        SCOPED_TRACE(c.name);
        Vec3 push(0.0f);
        // The box resting on the ground shares a face with it at y = 0, and such touching must not
        // count as an overlap.
        ASSERT_EQ(c.moving.Penetration(c.fixed, 1e-4f, push), c.overlaps);
        if (!c.overlaps) continue;
        ExpectNear(push, c.push);
        // Applies the push to a copy and asks again, which proves that it really separates the
        // pair. The second call passes 1e-3 where the first passed 1e-4, so that rounding left
        // over from the push is not taken for an overlap.
        ColliderShape moved = c.moving;
        moved.Translate(push);
        Vec3 again;
        EXPECT_FALSE(moved.Penetration(c.fixed, 1e-3f, again)) << "still overlapping after the push";
    }
}

TEST(ColliderShapeTest, bounds_cover_rotated_boxes_and_capsules) {
    // Turned by 45 degrees about y, the cube reaches sqrt(2) along x and z but still 1 along y.
    const Bounds b = ColliderShape::Box({1, 0, 0}, kTurnedY45, {1, 1, 1}).bounds();
    ExpectNear(b.min, {1 - std::sqrt(2.0f), -1, -std::sqrt(2.0f)});
    ExpectNear(b.max, {1 + std::sqrt(2.0f), 1, std::sqrt(2.0f)});
    // The axis is z, so the capsule reaches 1 + 0.5 = 1.5 that way and just its radius along x and
    // y.
    const Bounds c = ColliderShape::Capsule({0, 1, 0}, kNone, 0.5f, 1.0f, 2).bounds();
    ExpectNear(c.min, {-0.5f, 0.5f, -1.5f});
    ExpectNear(c.max, {0.5f, 1.5f, 1.5f});
}

}  // namespace
}  // namespace ot::test
