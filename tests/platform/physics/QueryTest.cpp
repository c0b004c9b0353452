// Sphere overlaps, ray casts and line casts: masks, triggers, the documented order, and objects
// seen where their transforms put them now.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace ot::test {
namespace {

// Builds a small scene in each test, asks Physics a question about it and compares the answer with
// what the geometry says. Overlap results pass through Overlap and Names, which turn colliders
// into a list of object names, so one comparison covers both membership and order. Casts fill a
// RaycastHit instead, and its fields are checked after the cast has returned true. Several tests
// then move, disable or relayer objects and query again with no Step between, because a query must
// see the current state and not that of the last step. Destroyed objects are queried only after a
// Step.
class QueryTest : public PhysicsTest {
protected:
    // Gives one name per collider, in the order received. An object with two colliders therefore
    // appears twice, which the shared-object test relies on when it expects "o4" two times.
    std::vector<std::string> Names(const std::vector<Collider*>& found) {
        std::vector<std::string> names;
        for (Collider* c : found) names.push_back(c->gameObject().name());
        return names;
    }
    // Triggers are included unless a test passes Ignore, so an empty result is not caused by
    // trigger filtering.
    std::vector<std::string> Overlap(Vec3 c, float r, std::uint32_t mask,
                                     QueryTriggers triggers = QueryTriggers::Collide) {
        return Names(Physics::OverlapSphere(c, r, mask, triggers));
    }
};

// Distance is measured to the collider's surface, not to its centre. From the origin, "around"
// contains the centre and counts as 0, "near" is 2 - 0.5 = 1.5 away, and "far" and "far twin" are
// both 3 - 0.5 = 2.5 away, so only creation order separates those two.
TEST_F(QueryTest, overlap_lists_colliders_by_distance_then_creation_order_on_the_mask) {
    Box("far", {3, 0, 0}, {1, 1, 1}, "Role");
    Ball("near", {-2, 0, 0}, 0.5f, "Role");
    Box("around", {0, 0, 0}, {1, 1, 1}, "Role");
    Box("far twin", {0, 0, 3}, {1, 1, 1}, "Role");  // same surface distance as "far", made later
    Box("prop", {1, 0, 0}, {1, 1, 1}, "Prop");
    Box("out of range", {9, 0, 0}, {1, 1, 1}, "Role");
    const std::vector<std::string> expected = {"around", "near", "far", "far twin"};
    EXPECT_EQ(Overlap({0, 0, 0}, 4.0f, Mask("Role")), expected);
    EXPECT_EQ(Overlap({0, 0, 0}, 4.0f, Mask("Prop")), (std::vector<std::string>{"prop"}));
    // Four Role objects and one Prop make five. "out of range" has its nearest face at 8.5, beyond
    // the radius of 4.
    EXPECT_EQ(Overlap({0, 0, 0}, 4.0f, Mask("Role") | Mask("Prop")).size(), 5u);
    EXPECT_TRUE(Overlap({0, 20, 0}, 4.0f, Physics::kAllLayers).empty());
}

TEST_F(QueryTest, overlap_fills_the_given_list_without_growing_it) {
    // The balls sit one unit apart with radius 0.4, which leaves a gap of 0.2 between neighbours.
    for (int i = 0; i < 8; ++i) Ball(std::string("b") + std::to_string(i), {static_cast<float>(i), 0, 0}, 0.4f);
    std::vector<Collider*> out;
    out.reserve(16);
    out.push_back(nullptr);  // stale content is cleared
    // Taken after the reserve, so a changed pointer later can only mean that the query reallocated
    // the list. Eight results fit in the sixteen reserved places.
    const Collider* const* storage = out.data();
    Physics::OverlapSphere({0, 0, 0}, 100.0f, Physics::kAllLayers, out);
    EXPECT_EQ(out.size(), 8u);
    EXPECT_EQ(out.data(), storage);
    // This sphere spans x from 2.5 to 3.5, while b2 ends at 2.4 and b4 begins at 3.6, so b3 alone
    // is touched. The eight results of the previous call must be gone.
    Physics::OverlapSphere({3, 0, 0}, 0.5f, Physics::kAllLayers, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->gameObject().name(), "b3");
}

TEST_F(QueryTest, overlaps_see_triggers_and_casts_do_not_unless_asked) {
    // The last argument makes this box a trigger. It spans z from 1.5 to 2.5, in front of the
    // wall, so a cast that counts triggers has to stop at it first.
    Box("pickup", {0, 0, 2}, {1, 1, 1}, "Prop", true);
    Box("wall", {0, 0, 5}, {1, 1, 1}, "Obstacle");
    EXPECT_EQ(Overlap({0, 0, 0}, 3.0f, Physics::kAllLayers), (std::vector<std::string>{"pickup"}));
    EXPECT_TRUE(Overlap({0, 0, 0}, 3.0f, Physics::kAllLayers, QueryTriggers::Ignore).empty());
    RaycastHit hit;
    // No trigger argument is given here: casts ignore triggers by default, while the overlap above
    // found the same one.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f));
    EXPECT_EQ(hit.collider->gameObject().name(), "wall");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f, Physics::kAllLayers, QueryTriggers::Collide));
    EXPECT_EQ(hit.collider->gameObject().name(), "pickup");
}

TEST_F(QueryTest, raycast_gives_the_nearest_hit_with_point_normal_and_distance) {
    Box("back", {0, 1, 10}, {2, 2, 2});
    Box("front", {0, 1, 6}, {2, 2, 2});
    RaycastHit hit;
    // The direction has length 2, yet the distance must come out as 5 and not 2.5, so it is
    // measured in world units whatever the direction's length. The front box has edge 2 around z =
    // 6, which puts its near face at z = 5. An infinite range is accepted.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 2}, hit, std::numeric_limits<float>::infinity()));
    EXPECT_EQ(hit.collider->gameObject().name(), "front");
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 5.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    // The range stops 0.1 short of the face at z = 5.
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 4.9f));
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 0}, hit, 100.0f)) << "a zero direction finds nothing";
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, -1}, hit, 100.0f));

    EXPECT_FALSE(Physics::Linecast({0, 1, 0}, {0, 1, 4.5f}, hit));
    // Cast from the other side, the order of the boxes is reversed: the back box ends at z = 11,
    // which is 20 - 11 = 9 from the start, and the normal points towards +z, back at the caster.
    ASSERT_TRUE(Physics::Linecast({0, 1, 20}, {0, 1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "back");
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, 1.0f, 1e-4f);
}

TEST_F(QueryTest, default_raycast_layers_skip_ignore_raycast) {
    Box("ghost", {0, 0, 3}, {1, 1, 1}, "Ignore Raycast");
    Box("wall", {0, 0, 6}, {1, 1, 1}, "Obstacle");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 20.0f));
    EXPECT_EQ(hit.collider->gameObject().name(), "wall");
    // An explicit mask replaces the default one, so the layer that was skipped above is now hit,
    // at z = 2.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 20.0f, Physics::kAllLayers));
    EXPECT_EQ(hit.collider->gameObject().name(), "ghost");
    ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 20}, hit, Mask("Obstacle")));
    EXPECT_EQ(hit.collider->gameObject().name(), "wall");
}

TEST_F(QueryTest, a_cast_from_inside_a_collider_sees_past_it) {
    // The box spans y from 0 to 2, so the line below starts inside it at y = 1.5. Neither the
    // start nor the way out through its side may count as a hit, or a character could not look out
    // of its own collider.
    GameObject& self = Box("self", {0, 1, 0}, {1, 2, 1}, "Role");
    Body(self, false, false);
    Box("target", {0, 1, 5}, {1, 2, 1}, "Role");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Linecast({0, 1.5f, 0}, {0, 1, 5}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "target");
}

TEST_F(QueryTest, queries_see_objects_where_their_transforms_are_now) {
    GameObject& mover = Box("mover", {0, 0, 0}, {1, 1, 1}, "Role");
    GameObject& body = Box("body", {0, 0, 10}, {1, 1, 1}, "Role");
    Body(body, false, false);
    EXPECT_EQ(Overlap({0, 0, 0}, 1.0f, Mask("Role")).size(), 1u);
    mover.transform().SetPosition({20, 0, 0});
    body.transform().SetPosition({-20, 0, 0});
    // No Step runs between the moves and these queries, and both kinds of object are covered: one
    // with a body and one without.
    EXPECT_TRUE(Overlap({0, 0, 0}, 1.0f, Mask("Role")).empty());
    EXPECT_EQ(Overlap({20, 0, 0}, 1.0f, Mask("Role")), (std::vector<std::string>{"mover"}));
    EXPECT_EQ(Overlap({-20, 0, 0}, 1.0f, Mask("Role")), (std::vector<std::string>{"body"}));

    // Scale and rotation follow too: a box stretched along x reaches a point it did not.
    mover.transform().SetLocalScale({6, 1, 1});
    // With edge 6 around x = 20 the box reaches x = 23. Before the scaling it ended at 20.5.
    EXPECT_EQ(Overlap({22.8f, 0, 0}, 0.1f, Mask("Role")), (std::vector<std::string>{"mover"}));
    // A quarter turn about y lays the long side along z, so the box now covers z from -3 to 3 and
    // x only from 19.5 to 20.5.
    mover.transform().SetEulerAngles({0, 90, 0});
    EXPECT_TRUE(Overlap({22.8f, 0, 0}, 0.1f, Mask("Role")).empty());
    EXPECT_EQ(Overlap({20, 0, 2.8f}, 0.1f, Mask("Role")), (std::vector<std::string>{"mover"}));
}

TEST_F(QueryTest, a_layer_set_or_a_plain_parent_moved_between_queries_is_seen_by_the_next_one) {
    GameObject& holder = Make("holder");
    GameObject& box = Box("box", {0, 0, 0}, {1, 1, 1}, "Role");
    box.transform().SetParent(&holder.transform());
    GameObject& other = Box("other", {0, 0, 5}, {1, 1, 1}, "Role");
    EXPECT_EQ(Overlap({0, 0, 0}, 1.0f, Mask("Role")), (std::vector<std::string>{"box"}));
    box.SetLayer(LayerMask::NameToLayer("Ground"));
    EXPECT_TRUE(Overlap({0, 0, 0}, 1.0f, Mask("Role")).empty()) << "its layer is no longer asked for";
    EXPECT_EQ(Overlap({0, 0, 0}, 1.0f, Mask("Ground")), (std::vector<std::string>{"box"}));
    holder.transform().SetPosition({0, 0, 5});  // the holder has no collider of its own
    // Both boxes now surround the query's centre and tie at distance 0, so the one made first is
    // listed first.
    EXPECT_EQ(Overlap({0, 0, 5}, 1.0f, Physics::kAllLayers), (std::vector<std::string>{"box", "other"}));
    Step();
    // This move comes after a Step, so changes must still be noticed once the world has been
    // stepped.
    other.transform().SetPosition({0, 0, 9});
    EXPECT_EQ(Overlap({0, 0, 5}, 1.0f, Physics::kAllLayers), (std::vector<std::string>{"box"}));
    EXPECT_EQ(Overlap({0, 0, 9}, 1.0f, Physics::kAllLayers), (std::vector<std::string>{"other"}));
}

TEST_F(QueryTest, colliders_sharing_an_object_follow_it_as_their_neighbours_come_and_go) {
    // Objects with a box and a ball each (every other one with a body), built and removed in an
    // order that mixes their places in the world's lookup of moved transforms.
    std::vector<GameObject*> objects;
    for (int i = 0; i < 8; ++i) {
        std::string name = "o";
        name += std::to_string(i);
        // Objects stand 10 apart, so a query of radius 0.2 at one of them cannot reach another's
        // colliders.
        GameObject& go = Box(name, {static_cast<float>(10 * i), 0, 0}, {1, 1, 1});
        go.AddComponent<SphereCollider>().SetRadius(0.5f);
        if (i % 2 == 0) Body(go, true, false);
        objects.push_back(&go);
    }
    objects[3]->GetComponent<BoxCollider>()->SetEnabled(false);
    objects[4]->GetComponent<SphereCollider>()->SetEnabled(false);
    // objects[6] is not used again after this, and the loops below skip its index or expect
    // nothing there.
    Destroy(objects[6]);
    Step();
    for (int i = 0; i < 8; ++i) {
        if (i != 6) objects[static_cast<std::size_t>(i)]->transform().SetPosition({static_cast<float>(10 * i), 0, 50});
    }
    // This box was off while its object moved, so it must come back at z = 50 and not where it was
    // switched off.
    objects[3]->GetComponent<BoxCollider>()->SetEnabled(true);
    for (int i = 0; i < 8; ++i) {
        const Vec3 at{static_cast<float>(10 * i), 0, 50};
        // Object 6 is destroyed and gives 0, object 4 still has its ball switched off and gives 1,
        // and the others give both box and ball.
        const std::size_t expected = i == 6 ? 0u : (i == 4 ? 1u : 2u);
        EXPECT_EQ(Physics::OverlapSphere(at, 0.2f, Physics::kAllLayers).size(), expected) << "object " << i;
        EXPECT_TRUE(Physics::OverlapSphere({static_cast<float>(10 * i), 0, 0}, 0.2f, Physics::kAllLayers).empty())
            << "object " << i << " left behind";
    }
    // The ball switched off while it moved is found where its object is now once it is back.
    objects[4]->GetComponent<SphereCollider>()->SetEnabled(true);
    objects[4]->transform().SetPosition({40, 0, 80});
    FixedSteps(1);
    EXPECT_EQ(Overlap({40, 0, 80}, 0.2f, Physics::kAllLayers), (std::vector<std::string>{"o4", "o4"}));
}

TEST_F(QueryTest, disabled_inactive_and_destroyed_colliders_vanish_at_once) {
    GameObject& a = Box("a", {0, 0, 0}, {1, 1, 1});
    GameObject& b = Box("b", {0, 0, 0.5f}, {1, 1, 1});
    GameObject& c = Box("c", {0, 0, -0.5f}, {1, 1, 1});
    Body(c);
    EXPECT_EQ(Overlap({0, 0, 0}, 1.0f, Physics::kAllLayers).size(), 3u);
    a.SetActive(false);
    b.GetComponent<BoxCollider>()->SetEnabled(false);
    // Switching off the object and switching off the component must both take effect without a
    // Step.
    EXPECT_EQ(Overlap({0, 0, 0}, 1.0f, Physics::kAllLayers), (std::vector<std::string>{"c"}));
    a.SetActive(true);
    b.GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_EQ(Overlap({0, 0, 0}, 1.0f, Physics::kAllLayers).size(), 3u);
    Destroy(&a);
    Destroy(&c);
    Step();
    EXPECT_EQ(Overlap({0, 0, 0}, 1.0f, Physics::kAllLayers), (std::vector<std::string>{"b"}));
    // Only c was given a body, so destroying it must leave the world with none.
    EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 0u);
}

TEST_F(QueryTest, colliders_below_a_body_are_found_as_themselves) {
    GameObject& root = Box("root", {0, 0, 0}, {1, 1, 1});
    Body(root, false, false);
    GameObject& arm = Make("arm", &root.transform());
    arm.transform().SetLocalPosition({3, 0, 0});
    arm.AddComponent<SphereCollider>().SetRadius(0.5f);
    EXPECT_EQ(Overlap({3, 0, 0}, 0.2f, Physics::kAllLayers), (std::vector<std::string>{"arm"}));
    EXPECT_EQ(arm.GetComponent<SphereCollider>()->attachedRigidbody(), root.GetComponent<Rigidbody>());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, hit, 10.0f));
    EXPECT_EQ(hit.collider->gameObject().name(), "arm");
    // The hit names the arm's own collider but the root's body, since the arm has no body and its
    // collider attaches to the one above it.
    EXPECT_EQ(hit.rigidbody(), root.GetComponent<Rigidbody>());
    // Moving the root carries the arm along at its local offset of 3 on x.
    root.transform().SetPosition({0, 0, 10});
    EXPECT_EQ(Overlap({3, 0, 10}, 0.2f, Physics::kAllLayers), (std::vector<std::string>{"arm"}));
}

TEST_F(QueryTest, bad_query_arguments_find_nothing) {
    // Each call below has one bad argument aimed at this box. The NaN cases matter because
    // comparisons with NaN are false, so a plain range test can let them through.
    Box("box", {0, 0, 0}, {1, 1, 1});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    RaycastHit hit;
    EXPECT_TRUE(Overlap({0, 0, 0}, -1.0f, Physics::kAllLayers).empty());
    EXPECT_TRUE(Overlap({nan, 0, 0}, 1.0f, Physics::kAllLayers).empty());
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit, nan));
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {nan, 0, 1}, hit, 10.0f));
    EXPECT_FALSE(Physics::Linecast({0, 0, -5}, {0, 0, -5}, hit));
}

}  // namespace
}  // namespace ot::test
