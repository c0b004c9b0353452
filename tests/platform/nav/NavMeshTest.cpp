// Baking the mesh from colliders, sampling it and paths over it.
#include <gtest/gtest.h>

#include <limits>

#include "NavFixture.h"

namespace ot::test {
namespace {

// As a reach, this means no limit on how far the nearest point may be.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

class NavMeshTest : public NavTest {};

TEST_F(NavMeshTest, sampling_finds_the_nearest_mesh_point_within_reach) {
    Ground(20, 20);
    Obstacle("block", {5, 0, 5}, {2, 3, 2});
    NavMeshHit hit;
    // The point is 2 m straight above the floor, so a reach of 5 finds it with a distance of 2,
    // and the reach of 1 further down does not.
    ASSERT_TRUE(NavMesh::SamplePosition({3, 2, -3}, hit, 5.0f));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.x, 3.0f, 0.05f);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
    EXPECT_NEAR(hit.position.z, -3.0f, 0.05f);
    EXPECT_NEAR(hit.distance, 2.0f, 0.15f);
    EXPECT_EQ(hit.mask, 1);
    EXPECT_FALSE(NavMesh::SamplePosition({3, 2, -3}, hit, 1.0f));
    // A miss also clears the flag left by the earlier success, so a reused hit does not look
    // valid.
    EXPECT_FALSE(hit.hit);
    // Unlimited reach: a point far outside still finds the edge (kept in by the agent radius).
    ASSERT_TRUE(NavMesh::SamplePosition({100, 0, 0}, hit, kInfinity));
    // The floor ends at x = 10 and the mesh a radius of 0.4 before it, at 9.6; from x = 100 that
    // is 90.4 away.
    EXPECT_NEAR(hit.position.x, 10.0f - 0.4f, 0.25f);
    EXPECT_NEAR(hit.distance, 90.4f, 0.3f);
    // Inside an obstacle the nearest point lies outside its footprint, about an agent radius off
    // (less the contour simplification's quarter metre).
    ASSERT_TRUE(NavMesh::SamplePosition({5, 0, 5}, hit, kInfinity));
    EXPECT_GE(FlatDistance(hit.position, {5, 0, 5}), 1.0f + 0.25f);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, kInfinity, 0)) << "an empty area mask matches nothing";
    EXPECT_FALSE(NavMesh::SamplePosition({1e30f, 0, 0}, hit, kInfinity)) << "beyond any level";
    // NaN compares false with everything, so it can slip through a plain range check; it has to be
    // refused like a point too far out.
    EXPECT_FALSE(NavMesh::SamplePosition({std::nanf(""), 0, 0}, hit, kInfinity));
}

TEST_F(NavMeshTest, the_inside_of_a_building_is_not_walkable) {
    Ground(40, 40);
    Obstacle("hall", {0, 0, 0}, {12, 6, 12});
    Solid("platform", {10, 1, 10}, {6, 2, 6}, "Ground");  // a raised walkable slab
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, kInfinity));
    // The larger of the two offsets measures distance from a square: the hall's half size is 6,
    // and the mesh keeps at least 0.3 more off its walls.
    EXPECT_GE(std::max(std::abs(hit.position.x), std::abs(hit.position.z)), 6.0f + 0.3f);
    ASSERT_TRUE(NavMesh::SamplePosition({10, 2.2f, 10}, hit, 1.0f)) << "the slab's top is walkable";
    EXPECT_NEAR(hit.position.y, 2.0f, 0.15f);
    // Inside the slab, 0.5 above the ground and 1.5 below its top. If the ground underneath were
    // walkable it would be nearer, so an answer at the top shows it is not.
    ASSERT_TRUE(NavMesh::SamplePosition({10, 0.5f, 10}, hit, kInfinity));
    EXPECT_GT(hit.position.y, 1.5f) << "but nothing under it";
}

TEST_F(NavMeshTest, a_scene_without_ground_bakes_nothing_and_says_so) {
    Obstacle("lonely", {0, 0, 0}, {1, 1, 1});
    NavMeshHit hit;
    // Sampling bakes first when there is no mesh yet. An obstacle alone gives nothing to stand on,
    // so the question fails and the system stays unbaked.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, kInfinity));
    EXPECT_FALSE(nav().isBaked());
    EXPECT_TRUE(Log::Contains("nothing to bake", LogLevel::Info));
    // Ground that arrives later is baked at the next question.
    Ground(10, 10);
    // No Bake or Step in between: the earlier failure is not remembered, and this question tries
    // again.
    EXPECT_TRUE(NavMesh::SamplePosition({2, 0, 2}, hit, 1.0f));
}

TEST_F(NavMeshTest, ground_too_large_to_bake_is_refused_with_a_message) {
    Solid("continent", {0, -0.5f, 0}, {50000, 1, 50000}, "Ground");
    EXPECT_FALSE(NavMesh::Bake());
    EXPECT_TRUE(Log::Contains("too large to bake", LogLevel::Error));
    NavMeshHit hit;
    // After the refusal a question simply finds no mesh.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10.0f));
}

TEST_F(NavMeshTest, absurd_collider_sizes_from_content_do_not_break_the_bake) {
    Ground(20, 20);
    // Stands at x = 30, well outside the ground, which ends at x = 10, so at its normal size it
    // does not touch the mesh.
    GameObject& monolith = Obstacle("monolith", {30, 0, 0}, {1, 1, 1});
    ASSERT_TRUE(NavMesh::Bake());
    // The square of 1e25 is too large for a float and becomes infinite, so sizes like this test
    // the bake's arithmetic as well as its coverage.
    monolith.GetComponent<BoxCollider>()->SetSize({1e25f, 1e25f, 1e25f});  // a tampered template
    Step();
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10.0f)) << "it covers the ground";
    // The ground must come back once the box is small again, so the mesh is rebuilt from the
    // colliders and not just cut away.
    monolith.GetComponent<BoxCollider>()->SetSize({1, 1, 1});
    Step();
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 10.0f));
}

TEST_F(NavMeshTest, paths_go_around_obstacles_and_end_short_of_unreachable_targets) {
    Ground(30, 30);
    Obstacle("block", {0, 0, 0}, {4, 2, 4});
    Obstacle("pen north", {0, 0, 11}, {8, 2, 0.5f});  // three walls and the edge close a pen
    // The side walls run from z = 10.75 to 15.25. They overlap the north wall and pass the floor's
    // edge at 15, so no gap is left.
    Obstacle("pen west", {-4, 0, 13}, {0.5f, 2, 4.5f});
    Obstacle("pen east", {4, 0, 13}, {0.5f, 2, 4.5f});
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // A start, an end and at least one bend: a straight line through the block would have two
    // corners.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, -8.0f, 0.05f);
    EXPECT_NEAR(path.corners.back().x, 8.0f, 0.05f);
    float length = 0.0f;
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        length += glm::length(path.corners[i] - path.corners[i - 1]);
        // Corners keep the agent radius off the block.
        const Vec3 c = path.corners[i];
        // One axis outside is enough, since a point beside the block may be level with its middle.
        // 2.3 is the half size of 2 plus most of the 0.4 radius.
        EXPECT_TRUE(std::abs(c.x) >= 2.3f || std::abs(c.z) >= 2.3f) << c.x << "," << c.z;
    }
    // The straight line is 16 m and the shortest way round about 17, so the bounds rule out both a
    // cut through the block and a needless detour.
    EXPECT_GT(length, 16.5f);
    EXPECT_LT(length, 20.0f);

    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -8}, {0, 0, 13}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_LT(path.corners.back().z, 11.0f);
    // The target lies 85 m past the floor's edge. With no mesh point near it there is no path at
    // all, unlike the walled-in target above, which still gives a partial one.
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, -8}, {0, 0, 100}, path)) << "no mesh near the target";
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
}

TEST_F(NavMeshTest, loading_a_scene_bakes_it_and_places_its_agents) {
    nav();  // installed before the load, as the game's first scene does
    ASSERT_TRUE(engine().LoadSceneNow("nav_yard"));
    EXPECT_TRUE(nav().isBaked());
    EXPECT_GT(nav().tileCount(), 0);
    GameObject* walker = GameObject::Find("walker");
    ASSERT_NE(walker, nullptr);
    NavMeshAgent* agent = walker->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->isOnNavMesh());
    // The values from here on come from the scene, not from the fixture's Agent helper, so they
    // show that each field is read on loading.
    EXPECT_FLOAT_EQ(agent->speed(), 2.0f);
    EXPECT_FLOAT_EQ(agent->acceleration(), 20.0f);
    EXPECT_FLOAT_EQ(agent->angularSpeed(), 360.0f);
    EXPECT_FLOAT_EQ(agent->stoppingDistance(), 0.5f);
    EXPECT_FLOAT_EQ(agent->radius(), 0.3f);
    EXPECT_FLOAT_EQ(agent->height(), 1.6f);
    EXPECT_FALSE(agent->updateRotation());
    ASSERT_TRUE(agent->SetDestination({6, 0, 6}));
    // 0.5 is the agent's stopping distance, so it comes to rest about there; the 0.6 below leaves
    // 0.1 to spare.
    EXPECT_TRUE(RunUntil(10.0f, [&] { return !agent->pathPending() && agent->remainingDistance() <= 0.5f; }));
    EXPECT_LT(FlatDistance(walker->transform().position(), {6, 0, 6}), 0.6f);
}

}  // namespace
}  // namespace ot::test
