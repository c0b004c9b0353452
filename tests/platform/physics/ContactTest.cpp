// Trigger and collision enters: once per pair, to both sides, fresh after enabling or a change of
// kind, filtered by the layer matrix, and never for colliders that have gone.
#include <gtest/gtest.h>

#include <stdexcept>

#include "PhysicsFixture.h"

namespace ot::test {
namespace {

// Moves, enables and reshapes colliders, then reads which enter hooks ran. Objects passed to
// Listen write a line for each enter they are told of into the shared contacts list, and CountOf
// checks how often a line such as "player>T:pickup" appears. Contacts are found and delivered
// while fixed steps run, so a change needs at least one step before its effect can be counted.
// Objects without a listener take part in contacts but leave no line.
class ContactTest : public PhysicsTest {
protected:
    // A role as the game makes it: a box on "Role" with a body that ignores gravity.
    GameObject& Role(const std::string& name, Vec3 pos) {
        GameObject& go = Box(name, pos, {0.8f, 1.8f, 0.8f}, "Role");
        Body(go, false, false);
        Listen(go);
        return go;
    }
};

TEST_F(ContactTest, trigger_enter_is_told_once_to_both_sides_per_overlap) {
    GameObject& player = Role("player", {-3, 0.9f, 0});
    Listen(Box("pickup", {0, 0.5f, 0}, {1, 1, 1}, "Prop", true));
    // The boxes overlap once the player passes x = -0.9, and it walks on to 0. The overlap
    // therefore lasts for several steps, which must not repeat the enter.
    for (int i = 0; i < 30; ++i) {
        player.transform().Translate({0.1f, 0, 0});
        FixedSteps(1);
    }
    EXPECT_EQ(CountOf("player>T:pickup"), 1);
    EXPECT_EQ(CountOf("pickup>T:player"), 1);
    player.transform().SetPosition({-5, 0.9f, 0});
    // These steps let the world see the pair apart; without them the return would look like one
    // unbroken overlap.
    FixedSteps(2);
    player.transform().SetPosition({0, 0.9f, 0});
    FixedSteps(3);
    EXPECT_EQ(CountOf("player>T:pickup"), 2) << "leaving and coming back is a new enter";
    // Two enters, each told to both sides, make four lines, so nothing else was reported.
    EXPECT_EQ(contacts.size(), 4u);
}

TEST_F(ContactTest, enabling_a_collider_or_changing_its_kind_while_overlapping_is_a_fresh_enter) {
    GameObject& player = Role("player", {0, 0.9f, 0});
    GameObject& pickup = Listen(Box("pickup", {0, 0.5f, 0}, {1, 1, 1}, "Prop", true)).gameObject();
    FixedSteps(2);
    ASSERT_EQ(CountOf("player>T:pickup"), 1);
    pickup.GetComponent<BoxCollider>()->SetEnabled(false);
    // The steps between switching off and on matter here as well: the pair has to be dropped
    // before it can enter afresh.
    FixedSteps(2);
    pickup.GetComponent<BoxCollider>()->SetEnabled(true);
    FixedSteps(2);
    EXPECT_EQ(CountOf("player>T:pickup"), 2);
    pickup.SetActive(false);
    FixedSteps(1);
    pickup.SetActive(true);
    FixedSteps(1);
    EXPECT_EQ(CountOf("player>T:pickup"), 3);

    // A kinematic body inside a solid crate meets nothing until the crate becomes a trigger.
    GameObject& mover = Box("mover", {20, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
    Body(mover, true);
    Listen(mover);
    // The crate has no body and is solid, and a kinematic body is not pushed by such a collider,
    // so neither kind of enter is expected until SetTrigger makes it a trigger.
    GameObject& crate = Box("crate", {20, 0.5f, 0}, {2, 2, 2});
    FixedSteps(2);
    EXPECT_EQ(CountOf("mover>T:crate") + CountOf("mover>C:crate"), 0);
    crate.GetComponent<BoxCollider>()->SetTrigger(true);
    FixedSteps(2);
    EXPECT_EQ(CountOf("mover>T:crate"), 1);
    (void)player;
}

TEST_F(ContactTest, a_trigger_made_solid_pushes_what_it_overlaps_and_reports_a_collision) {
    // The role's left face is at 0.6 - 0.4 = 0.2 and the wall's right face at 0.25. They overlap
    // by 0.05 from the start, which a trigger reports but does not resolve.
    GameObject& role = Role("role", {0.6f, 0.9f, 0});
    GameObject& wall = Listen(Box("wall", {0, 1, 0}, {0.5f, 2, 3}, "PropObstacleMask", true)).gameObject();
    FixedSteps(2);
    EXPECT_EQ(CountOf("wall>T:role"), 1);
    EXPECT_EQ(CountOf("role>T:wall"), 1);
    wall.GetComponent<BoxCollider>()->SetTrigger(false);
    // Thirty steps give the push time to finish and would also expose a collision reported again
    // while the two stay in touch.
    FixedSteps(30);
    EXPECT_EQ(CountOf("wall>C:role"), 1);
    EXPECT_EQ(CountOf("role>C:wall"), 1);
    const Bounds r = role.GetComponent<BoxCollider>()->bounds();
    EXPECT_GE(r.min.x, 0.25f - 0.01f) << "the role was pushed out of the wall";
    EXPECT_LT(glm::length(role.GetComponent<Rigidbody>()->velocity()), 0.05f) << "and does not drift away";
}

TEST_F(ContactTest, collision_enter_carries_the_relative_velocity_and_contacts_once) {
    Listen(Box("ground", {0, -0.5f, 0}, {20, 1, 20}, "Ground"));
    GameObject& dart = Listen(Ball("dart", {0, 2.0f, 0}, 0.1f, "Default")).gameObject();
    Body(dart);
    // The fall of 1.9 m takes about 0.62 s, or 31 steps; the rest let the dart settle before its
    // position is checked.
    FixedSteps(60);
    ASSERT_EQ(CountOf("dart>C:ground"), 1);
    EXPECT_EQ(CountOf("ground>C:dart"), 1);
    const Collision& hit = dart.GetComponent<ContactLog>()->last;
    // Falling 1.9 m: about 6 m/s; seen from the dart the ground comes up at it.
    EXPECT_NEAR(hit.relativeVelocity.y, std::sqrt(2.0f * 9.81f * 1.9f), 0.5f);
    EXPECT_NEAR(hit.relativeVelocity.x, 0.0f, 1e-3f);
    // Stops the test if there are no contacts, since GetContact(0) is read next.
    ASSERT_GE(hit.contactCount, 1);
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1.0f, 1e-3f) << "normals point away from the other side";
    EXPECT_NEAR(hit.GetContact(0).point.y, 0.0f, 0.05f);
    EXPECT_EQ(hit.GetContact(0).otherCollider, hit.collider);
    // The ground got its listener first, and the checks below count on this lookup finding it. The
    // dart's own log would show the same velocity instead of the opposite one.
    const Collision& felt = FindObjectOfType<ContactLog>()->last;  // the ground's view
    EXPECT_NEAR(felt.relativeVelocity.y, -hit.relativeVelocity.y, 1e-4f);
    EXPECT_NEAR(felt.GetContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(dart.transform().position().y, 0.1f, 0.02f) << "resting on the ground";
}

TEST_F(ContactTest, the_layer_matrix_decides_which_layers_meet) {
    // Bullets pass props (ignored pair) but stop on obstacles.
    GameObject& bullet = Listen(Ball("bullet", {-4, 0.5f, 0}, 0.1f, "Bullet", true)).gameObject();
    Body(bullet, true);
    Box("pickup", {-2, 0.5f, 0}, {1, 1, 1}, "Prop", true);
    Box("wall", {0, 0.5f, 0}, {1, 1, 1}, "Obstacle");
    // Twenty-five moves of 0.2 carry the bullet from x = -4 to 1, through the pickup and into the
    // wall.
    for (int i = 0; i < 25; ++i) {
        bullet.transform().Translate({0.2f, 0, 0});
        FixedSteps(1);
    }
    // Comparing the whole list also proves that the pickup was never reported. The pickup and the
    // wall have no listeners, so one line is all there can be.
    EXPECT_EQ(contacts, (std::vector<std::string>{"bullet>T:wall"}));

    // A prop lying on the ground falls through it: props and ground do not meet.
    Box("ground", {0, -0.5f, 0}, {20, 1, 20}, "Ground");
    GameObject& crate = Box("crate", {5, 1, 0}, {0.5f, 0.5f, 0.5f}, "Prop");
    Body(crate);
    // The ball is the control: it rests at its radius of 0.25, so the crate falls because of its
    // layer and not because the ground fails to hold.
    GameObject& ball = Ball("ball", {7, 1, 0}, 0.25f, "Default");
    Body(ball);
    FixedSteps(50);
    EXPECT_LT(crate.transform().position().y, -1.0f);
    EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.02f);
}

TEST_F(ContactTest, a_collider_gone_during_delivery_is_not_told_and_throwing_hooks_are_contained) {
    // Switches off another object in the middle of delivery and then throws, so one hook tests
    // both cases.
    class Deactivator : public Behaviour {
    public:
        GameObject* victim = nullptr;
        void OnTriggerEnter(Collider&) override {
            if (victim) victim->SetActive(false);
            throw std::runtime_error("boom");
        }
    };
    GameObject& player = Role("player", {0, 0.9f, 0});
    GameObject& first = Box("first", {0, 0.5f, 0}, {1, 1, 1}, "Prop", true);
    // The player spans y from 0 to 1.8 and overlaps both pickups in the same step. The zero counts
    // below rely on the pair with first being delivered before the pair with second, while second
    // is still waiting.
    GameObject& second = Listen(Box("second", {0, 1.5f, 0}, {1, 1, 1}, "Prop", true)).gameObject();
    first.AddComponent<Deactivator>().victim = &second;
    FixedSteps(2);
    EXPECT_EQ(CountOf("player>T:first"), 1);
    EXPECT_EQ(CountOf("player>T:second"), 0);
    EXPECT_EQ(CountOf("second>T:player"), 0);
    EXPECT_TRUE(Log::Contains("boom", LogLevel::Error));
    (void)player;
}

TEST_F(ContactTest, a_receiver_switching_itself_off_in_its_hook_is_told_once_and_its_body_still_hears) {
    // Counts its calls before switching off, so a second delivery to the same object would show as
    // 2.
    class SelfOff : public Behaviour {
    public:
        int told = 0;
        void OnTriggerEnter(Collider&) override {
            ++told;
            gameObject().SetActive(false);
        }
    };
    // A body's part that switches itself off: the body's own object is still told.
    GameObject& root = Box("root", {0, 1, 0}, {1, 1, 1});
    Body(root, false, false);
    Listen(root);
    GameObject& arm = Make("arm", &root.transform());
    arm.transform().SetLocalPosition({3, 0, 0});
    // The arm has no body of its own, so its collider belongs to the root's body. It sits at (3,
    // 1, 0), right inside the zone, while the root's own box ends at x = 0.5.
    arm.AddComponent<SphereCollider>().SetRadius(0.5f);
    SelfOff& armOff = arm.AddComponent<SelfOff>();
    Listen(Box("zone", {3, 1, 0}, {0.5f, 0.5f, 0.5f}, "Trigger", true));
    // A trigger that switches itself off when something walks in.
    GameObject& walker = Role("walker", {-6, 0.9f, 0});
    GameObject& gate = Box("gate", {-6, 0.5f, 0}, {1, 1, 1}, "Trigger", true);
    SelfOff& gateOff = gate.AddComponent<SelfOff>();
    // More steps than the first enter needs, so that a repeated call would be noticed.
    FixedSteps(3);
    EXPECT_EQ(armOff.told, 1);
    EXPECT_FALSE(arm.activeSelf());
    EXPECT_EQ(CountOf("root>T:zone"), 1);
    EXPECT_EQ(gateOff.told, 1);
    EXPECT_FALSE(gate.activeSelf());
    (void)walker;
}

TEST_F(ContactTest, a_child_collider_of_a_body_reports_as_itself_and_to_the_body) {
    GameObject& root = Box("root", {0, 1, 0}, {1, 1, 1});
    Body(root, false, false);
    Listen(root);
    GameObject& arm = Make("arm", &root.transform());
    arm.transform().SetLocalPosition({3, 0, 0});
    arm.AddComponent<SphereCollider>().SetRadius(0.5f);
    Listen(arm);
    Listen(Box("zone", {3, 1, 0}, {0.5f, 0.5f, 0.5f}, "Trigger", true));
    FixedSteps(2);
    EXPECT_EQ(CountOf("zone>T:arm"), 1);
    EXPECT_EQ(CountOf("arm>T:zone"), 1);
    // The root's own box never reaches the zone, so this line can only come from the arm's
    // contact. The zone names the arm as the other side, not the root.
    EXPECT_EQ(CountOf("root>T:zone"), 1) << "the body's own object hears about its parts";
    EXPECT_EQ(CountOf("zone>T:root"), 0);
}

}  // namespace
}  // namespace ot::test
