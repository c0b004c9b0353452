// Agents on the crowd: paths around obstacles, avoiding each other, barriers that open, warps,
// disabled agents, stopping, and bodies that follow their agent.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>

#include "NavFixture.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace ot::test {
namespace {

class AgentTest : public NavTest {};

TEST_F(AgentTest, an_agent_walks_around_a_box_to_its_destination) {
    Ground(30, 30);
    Obstacle("block", {0, 0, 0}, {4, 2, 4});
    // Starting 0.2 off the block's axis makes the way round its positive z side the shorter one.
    NavMeshAgent& agent = Agent("walker", {-7, 0, 0.2f});
    ASSERT_TRUE(agent.SetDestination({7, 0, 0}));
    // SetDestination only asks for a path; the next Step finds it. Until then the distance left is
    // infinite, so an arrival check cannot succeed too early.
    EXPECT_TRUE(agent.pathPending());
    EXPECT_EQ(agent.remainingDistance(), std::numeric_limits<float>::infinity());
    Step();
    EXPECT_FALSE(agent.pathPending());
    EXPECT_TRUE(agent.hasPath());
    EXPECT_FALSE(agent.isPathPartial());
    // The straight line is about 14 m. Round the corners, kept 0.4 m off, it is about 15.1 m, so
    // more than 14.5 shows the path does not cut through the block.
    EXPECT_GT(agent.remainingDistance(), 14.5f);
    float fastest = 0.0f;
    const bool arrived = RunUntil(12.0f, [&] {
        const Vec3 p = agent.transform().position();
        // The flat distance from the block's footprint, whose half size is 2. At (-2.3, 2.4) the
        // parts outside are 0.3 and 0.4, which gives 0.5; anywhere inside it is 0 and fails the
        // check.
        const Vec2 out = glm::max(glm::abs(Vec2(p.x, p.z)) - Vec2(2.0f), Vec2(0.0f));
        EXPECT_GE(glm::length(out), 0.3f) << "too close to the block at " << p.x << "," << p.z;
        fastest = std::max(fastest, glm::length(agent.velocity()));
        // Being near is not enough: the agent must also have come to rest, so an overshoot would
        // not count as arrival.
        return agent.remainingDistance() < 0.05f && glm::length(agent.velocity()) < 0.05f;
    });
    EXPECT_TRUE(arrived);
    EXPECT_LT(FlatDistance(agent.transform().position(), {7, 0, 0}), 0.1f);
    EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.15f);
    EXPECT_GT(fastest, 3.0f);
    EXPECT_LE(fastest, 3.5f + 1e-3f);
    // Arriving does not drop the path; ResetPath does that.
    EXPECT_TRUE(agent.hasPath());
}

TEST_F(AgentTest, agents_turn_to_face_their_way_unless_told_not_to) {
    Ground(30, 30);
    NavMeshAgent& turner = Agent("turner", {0, 0, -5});
    NavMeshAgent& fixed = Agent("fixed", {5, 0, -5});
    fixed.SetUpdateRotation(false);
    turner.SetDestination({-8, 0, -5});
    fixed.SetDestination({-3, 0, -5});
    // A condition that is never true makes RunUntil run for its whole time.
    RunUntil(1.5f, [] { return false; });
    EXPECT_NEAR(turner.transform().forward().x, -1.0f, 0.05f);
    // This agent walks towards negative x as well, but its forward stays at the +z it was made
    // with.
    EXPECT_NEAR(fixed.transform().forward().z, 1.0f, 1e-4f);
}

TEST_F(AgentTest, agents_do_not_walk_through_each_other) {
    Ground(40, 12);
    // The walls' inner faces are at z = 1.75 and -1.75. With a radius of 0.4 off each side, the
    // agents' centres have 2.7 m to pass in and need 0.8 m between them.
    Obstacle("north wall", {0, 0, 2}, {30, 2, 0.5f});
    Obstacle("south wall", {0, 0, -2}, {30, 2, 0.5f});
    NavMeshAgent& a = Agent("a", {-10, 0, 0});
    // The 0.1 sideways keeps the two from meeting exactly head-on.
    NavMeshAgent& b = Agent("b", {10, 0, 0.1f});
    a.SetDestination({10, 0, 0});
    b.SetDestination({-10, 0, 0});
    float closest = 100.0f;
    const bool done = RunUntil(15.0f, [&] {
        closest = std::min(closest, FlatDistance(a.transform().position(), b.transform().position()));
        return FlatDistance(a.transform().position(), {10, 0, 0}) < 0.3f &&
               FlatDistance(b.transform().position(), {-10, 0, 0}) < 0.3f;
    });
    EXPECT_TRUE(done) << "both get past each other in a corridor";
    // Avoidance steers and is no hard wall, so a slight overlap is allowed: 0.8 * (0.4 + 0.4) =
    // 0.64 m between the centres.
    EXPECT_GE(closest, 0.8f * (a.radius() + b.radius()));
}

TEST_F(AgentTest, a_crowd_gathering_on_one_point_keeps_apart) {
    Ground(30, 30);
    std::vector<NavMeshAgent*> crowd;
    for (int i = 0; i < 12; ++i) {
        std::string name = "z";
        name += std::to_string(i);
        // Rows of four, 1.5 m apart: agent 6 is in column 2 of row 1, at x = -5 and z = -6.5.
        crowd.push_back(&Agent(name, {-8.0f + static_cast<float>(i % 4) * 1.5f, 0, -8.0f + (i / 4) * 1.5f}));
    }
    for (NavMeshAgent* a : crowd) a->SetDestination({6, 0, 6});
    RunUntil(8.0f, [] { return false; });
    for (std::size_t i = 0; i < crowd.size(); ++i) {
        for (std::size_t j = i + 1; j < crowd.size(); ++j) {
            // Two radii make 0.8 m; 0.6 leaves room for the squeeze around a point only one agent
            // can stand on.
            EXPECT_GE(FlatDistance(crowd[i]->transform().position(), crowd[j]->transform().position()), 0.6f);
        }
        // The crowd must still have gathered, so agents that keep apart by staying away would fail
        // here.
        EXPECT_LT(FlatDistance(crowd[i]->transform().position(), {6, 0, 6}), 4.0f);
    }
}

TEST_F(AgentTest, the_crowd_grows_to_take_every_agent) {
    Ground(60, 60);
    ASSERT_TRUE(NavMesh::Bake());  // a scene built in code: agents are put on the mesh as they come
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 100; ++i) {  // more than the crowd is first made for
        std::string name = "a";
        name += std::to_string(i);
        // Ten to a row, 5 m apart in x and 2 m in z: agent 37 stands at x = 10 and z = -19. The
        // last row is at z = -7, so every goal 20 m ahead is still on the ground.
        agents.push_back(&Agent(name, {-25.0f + (i % 10) * 5.0f, 0, -25.0f + (i / 10) * 2.0f}));
    }
    for (NavMeshAgent* a : agents) {
        ASSERT_TRUE(a->isOnNavMesh());
        a->SetDestination(a->transform().position() + Vec3(0, 0, 20));
    }
    // At 3.5 m/s an agent covers at most 7 m of its 20 in this time, so all of them should still
    // be walking when the speed is checked.
    RunUntil(2.0f, [] { return false; });
    for (NavMeshAgent* a : agents) {
        EXPECT_TRUE(a->hasPath());
        EXPECT_GT(glm::length(a->velocity()), 1.0f);
    }
}

TEST_F(AgentTest, a_barrier_that_opens_lets_paths_and_bodies_through) {
    Ground(20, 40);
    // As wide as the ground, so there is no way round it and a path to the other side can only be
    // partial.
    GameObject& barrier = Obstacle("barrier", {0, 0, 0}, {20, 3, 0.5f});
    NavMeshAgent& agent = Agent("walker", {0, 0, -8});
    ASSERT_TRUE(agent.SetDestination({0, 0, 8}));
    RunUntil(6.0f, [] { return false; });
    EXPECT_TRUE(agent.isPathPartial());
    // -0.25 is the barrier's near face, half of its 0.5 m thickness.
    EXPECT_LT(agent.transform().position().z, -0.25f) << "stopped at the barrier";
    RaycastHit hit;
    EXPECT_TRUE(Physics::Linecast({0, 1, -5}, {0, 1, 5}, hit));

    // The counter runs on from earlier builds, so only the difference tells what opening the
    // barrier cost.
    const int rebuiltBefore = nav().tileRebuilds();
    barrier.SetActive(false);
    EXPECT_FALSE(Physics::Linecast({0, 1, -5}, {0, 1, 5}, hit)) << "bodies pass at once";
    // The destination is not set again: the agent must take up the full path by itself once the
    // tiles are rebuilt.
    const bool through = RunUntil(8.0f, [&] { return FlatDistance(agent.transform().position(), {0, 0, 8}) < 0.1f; });
    EXPECT_TRUE(through) << "at " << agent.transform().position().z << " pending " << agent.pathPending() << " partial "
                         << agent.isPathPartial() << " path " << agent.hasPath();
    EXPECT_FALSE(agent.isPathPartial());
    const int rebuilt = nav().tileRebuilds() - rebuiltBefore;
    EXPECT_GT(rebuilt, 0);
    EXPECT_LT(rebuilt, nav().tileCount()) << "only the tiles under the barrier";

    barrier.SetActive(true);
    Step();
    NavMeshPath path;
    // CalculatePath also returns true for a partial path, so success says nothing about reaching
    // the target; the status has to be checked.
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, 8}, {0, 0, -8}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial) << "and closing it shuts the way again";
    Destroy(&barrier);
    Step(2);
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, 8}, {0, 0, -8}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
}

TEST_F(AgentTest, the_arrival_check_agrees_with_the_distance_left_all_the_way) {
    // Round two blocks towards a point behind a barrier (a partial path at first), then through
    // the barrier once it opens (rebuilt tiles), asking a different distance each frame before
    // the distance left is measured.
    Ground(40, 40);
    Obstacle("left", {-6, 0, -6}, {4, 2, 4});
    Obstacle("right", {5, 0, -2}, {4, 2, 4});
    GameObject& barrier = Obstacle("barrier", {0, 0, 6}, {40, 3, 0.5f});
    NavMeshAgent& agent = Agent("walker", {-12, 0, -14});
    ASSERT_TRUE(agent.SetDestination({3, 0, 14}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The last three are edge cases: nothing left is at most NaN or -1, while any distance left is
    // at most infinity, even the infinite one of a path still pending. The answer must match what
    // a plain <= gives.
    const float asked[] = {0.0f, 0.3f, 1.0f, 2.5f, 5.0f, 9.0f, 14.0f, 22.0f, 35.0f, inf, nan, -1.0f};
    int frame = 0;
    auto check = [&] {
        // Goes through the twelve values in turn, one a frame, so each is asked at many stages of
        // the walk.
        const float d = asked[static_cast<std::size_t>(frame++) % std::size(asked)];
        // Asked before remainingDistance, so the answer cannot lean on a distance just measured
        // for this frame.
        const bool within = agent.remainingAtMost(d);
        const float left = agent.remainingDistance();
        EXPECT_EQ(within, left <= d) << "frame " << frame << ": " << left << " left, asked " << d;
    };
    for (int i = 0; i < 360; ++i) {
        check();
        Step();
    }
    EXPECT_TRUE(agent.isPathPartial());
    // The destination stays as it was; the checks go on across the tile rebuild and the change
    // from a partial to a full path.
    barrier.SetActive(false);
    for (int i = 0; i < 480; ++i) {
        check();
        Step();
    }
    EXPECT_LT(FlatDistance(agent.transform().position(), {3, 0, 14}), 0.2f);
    // A chase: the same last polygon, its target moving every frame.
    for (int i = 0; i < 240; ++i) {
        const float turn = static_cast<float>(i) * 0.03f;
        // A circle of radius 3 round (3, 11). It starts at (3, 14), the point the agent has just
        // reached, and its z stays between 8 and 14, beyond the barrier's place.
        ASSERT_TRUE(agent.SetDestination({3.0f + 3.0f * std::sin(turn), 0, 11.0f + 3.0f * std::cos(turn)}));
        check();
        Step();
    }
    agent.ResetPath();
    // 360 + 480 + 240 = 1080 checks came before, a multiple of twelve, so this one asks 0. Without
    // a path the distance left is 0, and the answer must be yes.
    check();
}

TEST_F(AgentTest, setting_the_transform_of_an_enabled_agent_warps_it_and_keeps_its_destination) {
    Ground(40, 40);
    NavMeshAgent& agent = Agent("walker", {-10, 0, 0});
    agent.SetDestination({10, 0, 0});
    Step(30);
    const float xBefore = agent.transform().position().x;
    EXPECT_GT(xBefore, -10.0f);
    // A position written from outside counts as a warp: the crowd must take it over instead of
    // writing its own position back on the next Step.
    agent.transform().SetPosition({5, 0, 12});
    Step();
    EXPECT_NEAR(agent.transform().position().z, 12.0f, 0.2f) << "the crowd took the new position";
    // No new SetDestination: the walk to (10, 0, 0) goes on from the new place.
    EXPECT_TRUE(RunUntil(8.0f, [&] { return FlatDistance(agent.transform().position(), {10, 0, 0}) < 0.1f; }));

    // Turning the object (as a behaviour facing its way does) is no warp.
    agent.SetDestination({-10, 0, 0});
    Step(20);
    const Vec3 before = agent.transform().position();
    // Faces +z while the path leads towards negative x, so only the rotation differs from what the
    // agent would set.
    agent.transform().LookAt(before + Vec3(0, 0, 1));
    Step();
    EXPECT_LT(agent.transform().position().x, before.x) << "still walking its path";

    // The point is 3 m above the ground; Warp brings it down to the mesh within the call, so the
    // checks need no Step first.
    ASSERT_TRUE(agent.Warp({0, 3, -15}));
    EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.15f) << "put on the mesh";
    EXPECT_NEAR(agent.transform().position().z, -15.0f, 0.05f);
    EXPECT_TRUE(RunUntil(8.0f, [&] { return FlatDistance(agent.transform().position(), {-10, 0, 0}) < 0.1f; }));
}

TEST_F(AgentTest, a_disabled_agent_leaves_its_transform_alone) {
    Ground(20, 20);
    NavMeshAgent& agent = Agent("walker", {-5, 0, 0});
    agent.SetDestination({5, 0, 0});
    Step(10);
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.SetDestination({0, 0, 5}));
    EXPECT_EQ(agent.velocity(), Vec3(0.0f));
    agent.transform().SetPosition({1, 4, 1});
    Step(30);
    // Compared exactly: the point hangs in the air off the mesh, and a disabled agent must not
    // write to the transform at all.
    EXPECT_EQ(agent.transform().position(), Vec3(1, 4, 1));
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.15f) << "enabling puts it on the mesh where it stands";
    // Disabling gives up the path, and enabling does not bring it back; a caller has to set the
    // destination again.
    EXPECT_FALSE(agent.hasPath());

    // Far from any mesh an agent waits, and says why once.
    agent.transform().SetPosition({100, 0, 100});
    // Three frames off the mesh, but the count below allows one message, so the log is not filled
    // every frame.
    Step(3);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({0, 0, 0}));
    EXPECT_EQ(Log::CountContaining("not close enough to the navigation mesh"), 1u);
    // Coming back within reach is enough: the agent joins the mesh on the next Step without being
    // enabled again.
    agent.transform().SetPosition({2, 0, 2});
    Step();
    EXPECT_TRUE(agent.isOnNavMesh());
}

TEST_F(AgentTest, stopping_distance_and_the_stopped_flag) {
    Ground(40, 10);
    NavMeshAgent& agent = Agent("walker", {-15, 0, 0});
    agent.SetStoppingDistance(2.0f);
    agent.SetDestination({15, 0, 0});
    // Zero speed alone also holds before the agent sets off, so a path is asked for as well.
    EXPECT_TRUE(RunUntil(15.0f, [&] { return agent.hasPath() && glm::length(agent.velocity()) < 0.01f; }));
    EXPECT_NEAR(agent.remainingDistance(), 2.0f, 0.35f);
    EXPECT_TRUE(agent.hasPath());

    agent.SetStoppingDistance(0.0f);
    agent.SetDestination({-15, 0, 0});
    Step(60);
    agent.SetStopped(true);
    // At an acceleration of 20, stopping from 3.5 m/s takes about 0.2 s, so a second is ample.
    RunUntil(1.0f, [] { return false; });
    EXPECT_LT(glm::length(agent.velocity()), 0.01f);
    EXPECT_TRUE(agent.hasPath());
    const float x = agent.transform().position().x;
    Step(30);
    EXPECT_NEAR(agent.transform().position().x, x, 1e-3f);
    // Stopping holds the agent but keeps its path, so it goes on to the old destination from here.
    // ResetPath below drops the path instead.
    agent.SetStopped(false);
    EXPECT_TRUE(RunUntil(10.0f, [&] { return FlatDistance(agent.transform().position(), {-15, 0, 0}) < 0.1f; }));

    agent.SetDestination({0, 0, 0});
    Step(5);
    agent.ResetPath();
    EXPECT_FALSE(agent.hasPath());
    // No path means 0 left, whereas a path still pending means infinity; code that waits for
    // arrival has to tell the two apart.
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
}

TEST_F(AgentTest, chasing_a_moving_target_keeps_a_path_without_replanning_each_frame) {
    Ground(40, 40);
    NavMeshAgent& chaser = Agent("chaser", {-10, 0, -10}, 4.0f);
    Vec3 target(0, 0, 0);
    int pendingFrames = 0;
    for (int frame = 0; frame < 600; ++frame) {
        // Round a circle at 2.4 m/s, slower than the chaser.
        target = Vec3(std::cos(frame * 0.005f) * 8.0f, 0, std::sin(frame * 0.005f) * 8.0f);
        ASSERT_TRUE(chaser.SetDestination(target));
        // Read between SetDestination and Step, because Step answers a pending request and would
        // hide it. One frame counts for each path planned from scratch.
        pendingFrames += chaser.pathPending() ? 1 : 0;
        Step();
    }
    EXPECT_LT(pendingFrames, 5) << "small moves of the target extend the path in place";
    EXPECT_LT(FlatDistance(chaser.transform().position(), target), 1.0f);
}

TEST_F(AgentTest, chasing_a_target_out_of_reach_walks_the_partial_path_without_planning_each_frame) {
    // The near floor ends at x = 0 and the far one covers x from 8 to 16, so no path joins them
    // and the chaser can only get as close as the near edge.
    Solid("near", {-10, -0.5f, 0}, {20, 1, 20}, "Ground");
    Solid("far", {12, -0.5f, 0}, {8, 1, 20}, "Ground");  // across a gap of 4 m
    NavMeshAgent& chaser = Agent("chaser", {-15, 0, 0}, 4.0f);
    int pendingFrames = 0;
    for (int frame = 0; frame < 600; ++frame) {
        // A target pacing a little on the far side, as a chased role does.
        ASSERT_TRUE(chaser.SetDestination({12.0f + 0.2f * std::sin(frame * 0.05f), 0, 0}));
        pendingFrames += chaser.pathPending() ? 1 : 0;
        Step();
    }
    EXPECT_TRUE(chaser.isPathPartial());
    EXPECT_LT(pendingFrames, 15) << "planned again about once a second, not every frame";
    // The mesh ends about an agent radius inside the floor, so the chaser stops a little short of
    // x = 0.
    EXPECT_NEAR(chaser.transform().position().x, 0.0f, 0.8f) << "at the edge nearest the target";
}

TEST_F(AgentTest, a_body_on_an_agent_follows_it_and_falls_once_the_agent_is_off) {
    Ground(20, 20);
    NavMeshAgent& agent = Agent("zombie", {-5, 0, 0});
    GameObject& go = agent.gameObject();
    go.SetLayer(LayerMask::NameToLayer("Role"));
    auto& box = go.AddComponent<BoxCollider>();
    // 1.8 m high round a centre at 0.95, so the box's underside is 0.05 above the agent's feet and
    // clear of the floor.
    box.SetSize({0.8f, 1.8f, 0.8f});
    box.SetCenter({0, 0.95f, 0});
    Rigidbody& rb = go.AddComponent<Rigidbody>();
    agent.SetEnabled(false);
    agent.SetEnabled(true);  // as a role's Init and SetActive do
    // While the agent is on, it moves the transform and the body follows. Disabling the agent
    // hands the object back to physics, as checked further down.
    EXPECT_TRUE(rb.isDrivenByTransform());
    agent.SetDestination({5, 0, 0});
    RunUntil(4.0f, [] { return false; });
    EXPECT_NEAR(go.transform().position().x, 5.0f, 0.1f);
    EXPECT_NEAR(go.transform().position().y, 0.0f, 0.15f) << "gravity does not pull a body the agent owns";

    agent.SetEnabled(false);
    EXPECT_FALSE(rb.isDrivenByTransform());
    rb.AddExplosionForce(20.0f, go.transform().position() + Vec3(-1, 0, 0), 3.0f, 1000.0f, ForceMode::Impulse);
    Step(10);
    // Standing on the mesh can be up to 0.15 off in height, so more than 0.3 can only come from
    // the blast.
    EXPECT_GT(go.transform().position().y, 0.3f) << "thrown up once the agent lets go";
}

}  // namespace
}  // namespace ot::test
