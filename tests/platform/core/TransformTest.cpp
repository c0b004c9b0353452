// Local and world poses, the hierarchy and look-ups.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "support/EngineTest.h"

namespace ot::test {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    // Compared by component, so a failure shows which axis is off.
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

using TransformTest = EngineTest;

TEST_F(TransformTest, world_pose_composes_parent_rotation_scale_and_position) {
    Transform& p = Make("p").transform();
    p.SetPosition({10, 0, 0});
    p.SetEulerAngles({0, 90, 0});
    p.SetLocalScale(Vec3(2.0f));
    Transform& c = Make("c", &p).transform();
    c.SetLocalPosition({0, 0, 1});
    // The child's local z of 1 is doubled by the parent's scale, turned onto +x and added to 10.
    ExpectNear(c.position(), {12, 0, 0});  // +z turned 90 degrees about y points along +x
    ExpectNear(c.lossyScale(), Vec3(2.0f));
    c.SetPosition({10, 5, 0});
    // Going from world to local undoes the parent in reverse: (10, 5, 0) less (10, 0, 0) is (0, 5,
    // 0), the turn about y leaves that alone, and dividing by the scale of 2 gives 2.5.
    ExpectNear(c.localPosition(), {0, 2.5f, 0});
    ExpectNear(c.forward(), {1, 0, 0});
}

TEST_F(TransformTest, euler_angles_round_trip_in_degrees) {
    Transform& t = Make("t").transform();
    // Angles must come back between 0 and 360: 270 and 350 may not return as -90 and -10, though
    // they mean the same rotation.
    for (const Vec3 e : {Vec3(0, 90, 0), Vec3(30, 45, 10), Vec3(0, 270, 0), Vec3(350, 10, 20)}) {
        t.SetEulerAngles(e);
        ExpectNear(t.eulerAngles(), e, 1e-2f);
    }
    t.SetLocalEulerAngles({0, 0, 0});
    ExpectNear(t.eulerAngles(), {0, 0, 0});
}

TEST_F(TransformTest, set_parent_keeps_world_pose_unless_asked_not_to) {
    Transform& p = Make("p").transform();
    p.SetPosition({5, 0, 0});
    Transform& c = Make("c").transform();
    c.SetPosition({1, 1, 1});
    // The world position stays, so the local one becomes (1, 1, 1) - (5, 0, 0) = (-4, 1, 1).
    c.SetParent(&p);
    ExpectNear(c.position(), {1, 1, 1});
    ExpectNear(c.localPosition(), {-4, 1, 1});
    // With false the local values are kept instead, and without a parent they are the world
    // position.
    c.SetParent(nullptr, false);
    ExpectNear(c.position(), {-4, 1, 1});
}

TEST_F(TransformTest, a_parent_cannot_become_its_own_descendant) {
    Transform& a = Make("a").transform();
    Transform& b = Make("b", &a).transform();
    // The call must change nothing but the log. A cycle here would make any walk to the root, such
    // as the one in WorldFromLocals, run forever.
    a.SetParent(&b);
    EXPECT_EQ(b.parent(), &a);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_TRUE(Log::Contains("own descendant", LogLevel::Error));
}

TEST_F(TransformTest, find_walks_a_path_of_child_names) {
    Transform& role = Make("zombie").transform();
    Transform& model = Make("black_man", &role).transform();
    Transform& hand = Make("handPoint", &model).transform();
    EXPECT_EQ(role.Find("black_man/handPoint"), &hand);
    EXPECT_EQ(role.Find("black_man/missing"), nullptr);
    EXPECT_EQ(role.Find(""), &role);
}

TEST_F(TransformTest, look_at_points_forward_at_the_target_and_ignores_its_own_position) {
    Transform& t = Make("t").transform();
    t.SetPosition({0, 0, 0});
    t.LookAt(Vec3(0, 0, -3));
    ExpectNear(t.forward(), {0, 0, -1});
    const Quat before = t.rotation();
    // The direction to its own position has zero length and cannot be normalized. The rotation
    // must stay exactly as it was, hence the comparison without a tolerance.
    t.LookAt(t.position());
    EXPECT_EQ(t.rotation(), before);
}

TEST_F(TransformTest, world_version_bumps_for_descendants_when_an_ancestor_moves) {
    Transform& p = Make("p").transform();
    Transform& c = Make("c", &p).transform();
    const auto v = c.worldVersion();
    p.SetPosition({1, 2, 3});
    // The version is asked for before any pose is read after the move, so it must not depend on
    // somebody first fetching the position.
    EXPECT_GT(c.worldVersion(), v);
    ExpectNear(c.position(), {1, 2, 3});
}

TEST_F(TransformTest, a_watched_transform_joins_its_watchers_list_once_per_clear_and_leaves_it_when_freed) {
    std::vector<Transform*> moved;
    // The watcher goes on filling this vector until RemoveWatcher, so the vector has to outlive
    // the registration.
    const int id = Transform::AddWatcher(moved);
    ASSERT_GE(id, 0);
    Transform& p = Make("p").transform();
    Transform& c = Make("c", &p).transform();
    Transform& quiet = Make("quiet").transform();
    p.Watch(id);
    c.Watch(id);
    quiet.SetPosition({5, 0, 0});  // not watched
    EXPECT_TRUE(moved.empty());

    p.SetPosition({1, 0, 0});
    // A second change without a clear in between must not list either transform again.
    p.SetRotation(glm::angleAxis(1.0f, math::kUp));
    EXPECT_EQ(moved, (std::vector<Transform*>{&p, &c})) << "the child moved with its parent; each listed once";
    // Clearing empties the list and also lets the same transforms be listed again on their next
    // move.
    Transform::ClearMoved(id);
    EXPECT_TRUE(moved.empty());
    ExpectNear(c.position(), {1, 0, 0});  // read: clean again
    c.SetLocalPosition({0, 1, 0});
    // A child's move does not touch its parent, so p stays off the list.
    EXPECT_EQ(moved, (std::vector<Transform*>{&c}));

    // The child is still on the list when it is destroyed. If it were not taken off, the vector
    // would hold a pointer to freed memory.
    Destroy(&c.gameObject());
    Step();
    EXPECT_TRUE(moved.empty()) << "a freed transform leaves the list";
    Transform::RemoveWatcher(id);
    p.SetPosition({2, 0, 0});
    EXPECT_TRUE(moved.empty()) << "a removed watcher is told nothing";
}

// The world matrix from the local values alone, walking to the root each time.
Mat4 WorldFromLocals(const Transform& t) {
    Mat4 m(1.0f);
    for (const Transform* a = &t; a != nullptr; a = a->parent()) {
        // Each ancestor's translation * rotation * scale goes on the left of what is gathered so
        // far. For a child c of p the result is p's matrix times c's, so a point passes through
        // the child's values first.
        m = glm::translate(Mat4(1.0f), a->localPosition()) * glm::mat4_cast(a->localRotation()) *
            glm::scale(Mat4(1.0f), a->localScale()) * m;
    }
    return m;
}

bool Near(const Mat4& a, const Mat4& b, float eps = 1e-3f) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            // The tolerance is absolute and applies to each element; glm indexes the column first,
            // then the row.
            if (std::abs(a[c][r] - b[c][r]) > eps) return false;
        }
    }
    return true;
}

// Random moves, turns, reparentings and reads over a small hierarchy: whatever was read or left
// unread in between, every world pose matches the one built from the locals, and a transform's
// world version changes whenever its world pose did.
TEST_F(TransformTest, world_poses_and_versions_follow_any_order_of_changes_and_reads) {
    // Fixed seeds make every run repeat, and the trace names the seed of a failing one.
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        auto coord = [&rng] { return std::uniform_real_distribution<float>(-5.0f, 5.0f)(rng); };
        constexpr int kNodes = 7;
        std::array<Transform*, kNodes> t{};
        // Node 0 is a root and node i takes a parent among 0 to i - 1, so the starting hierarchy
        // cannot contain a cycle.
        for (int i = 0; i < kNodes; ++i) t[i] = &Make("n", i == 0 ? nullptr : t[pick(i)]).transform();
        struct Seen {
            std::uint32_t version;
            Mat4 world;
        };
        std::array<Seen, kNodes> seen{};
        for (int i = 0; i < kNodes; ++i) seen[i] = {t[i]->worldVersion(), t[i]->localToWorldMatrix()};
        // Compares one node with the pose built from its locals, then stores what it saw as the
        // base for that node's next check. The version is taken before the matrix is read, so it
        // has to be current without that read.
        auto check = [&](int i) {
            const Mat4 expected = WorldFromLocals(*t[i]);
            const std::uint32_t version = t[i]->worldVersion();
            EXPECT_TRUE(Near(t[i]->localToWorldMatrix(), expected)) << "node " << i;
            // Only one direction is required: a changed pose needs a higher version, but a version
            // may rise while the pose ends up the same, as when a node moves away and back between
            // checks.
            if (!Near(expected, seen[i].world, 1e-6f)) {
                EXPECT_GT(version, seen[i].version) << "node " << i;
            }
            seen[i] = {version, expected};
        };
        for (int step = 0; step < 300; ++step) {
            Transform& n = *t[pick(kNodes)];
            switch (pick(6)) {
                case 0:
                    n.SetLocalPosition({coord(), coord(), coord()});
                    break;
                case 1:
                    // The fixed z of 6 keeps the axis away from zero length, which normalize could
                    // not handle.
                    n.SetLocalRotation(glm::angleAxis(coord(), glm::normalize(Vec3(coord(), coord(), 6.0f))));
                    break;
                case 2:
                    n.SetPosition({coord(), coord(), coord()});
                    break;
                case 3:
                    n.LookAt(Vec3(coord(), coord(), coord()));
                    break;
                case 4: {
                    Transform* p = pick(4) == 0 ? nullptr : t[pick(kNodes)];
                    // Parents below n are skipped because SetParent refuses them. Half of the
                    // remaining calls keep the world pose and half keep the local values.
                    if (p == nullptr || !p->IsChildOf(n)) n.SetParent(p, pick(2) == 0);
                    break;
                }
                // One step in six is a read, so several changes usually pile up between reads and
                // leave parts of the hierarchy stale.
                default:
                    check(pick(kNodes));
                    break;
            }
        }
        // The final pass covers nodes the random reads missed. Going from the highest index down
        // may reach a child while its ancestors are still unread.
        for (int i = kNodes - 1; i >= 0; --i) check(i);
    }
}

TEST_F(TransformTest, a_watched_descendant_is_listed_whenever_an_ancestor_moves_and_follows_reparenting) {
    std::vector<Transform*> moved;
    const int id = Transform::AddWatcher(moved);
    ASSERT_GE(id, 0);
    Transform& p = Make("p").transform();
    Transform& mid = Make("mid", &p).transform();
    Transform& leaf = Make("leaf", &mid).transform();
    Transform& q = Make("q").transform();
    leaf.Watch(id);
    leaf.SetLocalPosition({0, 1, 0});  // the chain below p is stale and nobody reads it
    Transform::ClearMoved(id);
    // Nothing reads a pose between the rounds, so in the second one the whole chain is already
    // stale. Marking that stops at a stale transform must still list the watched leaf.
    for (int round = 0; round < 2; ++round) {
        p.SetPosition({static_cast<float>(round + 1), 0, 0});
        // p and mid moved as well, but only the leaf is watched.
        EXPECT_EQ(moved, (std::vector<Transform*>{&leaf})) << "round " << round;
        Transform::ClearMoved(id);
    }
    // The last round put p at x = 2, and the leaf adds its own y of 1.
    ExpectNear(leaf.position(), {2, 1, 0});

    mid.SetParent(&q, false);  // the subtree holding the watched leaf changes parents
    // Reparenting may itself list the leaf, so the list is emptied before the old parent moves.
    Transform::ClearMoved(id);
    p.SetPosition({9, 0, 0});
    EXPECT_TRUE(moved.empty()) << "the old parent no longer carries it";
    q.SetPosition({0, 0, 4});
    EXPECT_EQ(moved, (std::vector<Transform*>{&leaf}));
    // mid kept its local zero position under q, so the leaf sits at (0, 0, 4) + (0, 1, 0).
    ExpectNear(leaf.position(), {0, 1, 4});
    Transform::ClearMoved(id);

    Destroy(&leaf.gameObject());
    Step();
    // Moving the freed leaf's former ancestor shows that nothing up the chain still leads to it.
    q.SetPosition({0, 0, 5});
    EXPECT_TRUE(moved.empty());
    Transform::RemoveWatcher(id);
}

TEST_F(TransformTest, find_by_name_and_tag_see_only_active_objects) {
    GameObject& a = Make("Target");
    a.SetTag("Player");
    GameObject& hidden = Make("Hidden");
    hidden.SetActive(false);
    EXPECT_EQ(GameObject::Find("Target"), &a);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), &a);
    // An unknown tag is refused with an error and the old tag stays.
    a.SetTag("NoSuchTag");
    EXPECT_TRUE(a.CompareTag("Player"));
    EXPECT_TRUE(Log::Contains("NoSuchTag", LogLevel::Error));
    // A layer is a bit in a 32-bit mask, so 40 is out of range and the object keeps layer 0.
    a.SetLayer(40);
    EXPECT_EQ(a.layer(), 0);
}

}  // namespace
}  // namespace ot::test
