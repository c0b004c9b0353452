// Rigid bodies: gravity, kinematic and dynamic bodies and their transforms, the four force
// modes, explosions, and walls that stop bodies moved through their transforms.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/core/Engine.h"

namespace ot::test {
namespace {

// Builds small worlds of boxes and balls, advances time and compares positions and velocities with
// motion worked out by hand. Except for the scene file test, which reads back loaded fields, the
// tests set transforms, velocities or forces first and then let FixedSteps or Step carry them out.
// Gravity is often off so that a single effect shows alone. The tolerances leave room for
// integration in steps and for the slight overlap that bodies in contact may keep.
class BodyTest : public PhysicsTest {};

// One second of fall covers 0.5 * 9.81 = 4.9 m, so the ball should be near y = 5.1. Stepwise
// integration does not match the formula exactly: adding the speed before each move gives about
// 5.0 m, hence the tolerance of 0.25.
TEST_F(BodyTest, gravity_pulls_dynamic_bodies_only_when_on) {
    GameObject& falling = Ball("falling", {0, 10, 0}, 0.5f);
    Rigidbody& fb = Body(falling);
    GameObject& floating = Ball("floating", {5, 10, 0}, 0.5f);
    Rigidbody& hb = Body(floating, false, false);
    FixedSteps(50);  // one second
    EXPECT_NEAR(falling.transform().position().y, 10.0f - 0.5f * 9.81f, 0.25f);
    EXPECT_NEAR(fb.velocity().y, -9.81f, 0.1f);
    EXPECT_FLOAT_EQ(floating.transform().position().y, 10.0f);
    hb.SetUseGravity(true);
    // Ten steps are 0.2 s, a fall of about 0.2 m, so the ball passes 9.9 only if gravity starts on
    // a body that had been floating at rest.
    FixedSteps(10);
    EXPECT_LT(floating.transform().position().y, 9.9f);
}

TEST_F(BodyTest, a_kinematic_body_follows_its_transform_and_pushes_dynamic_ones) {
    GameObject& pusher = Box("pusher", {-2, 0.5f, 0}, {1, 1, 1});
    Rigidbody& kb = Body(pusher, true);
    GameObject& crate = Box("crate", {0, 0.5f, 0}, {1, 1, 1});
    Body(crate, false, false);
    for (int i = 0; i < 40; ++i) {
        // Forty moves of 0.05 take the pusher from x = -2 to 0. Each is made in one step of 0.02
        // s, which gives the 2.5 m/s expected below.
        pusher.transform().Translate({0.05f, 0, 0});
        FixedSteps(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 0.0f, 1e-4f) << "nothing moves a kinematic body";
    EXPECT_NEAR(kb.velocity().x, 2.5f, 1e-3f) << "its velocity is that of its moves";
    // Both boxes are 1 wide, so with the pusher at 0 the crate's centre belongs at 1 or beyond;
    // 0.98 allows 2 cm of overlap.
    EXPECT_GT(crate.transform().position().x, 0.98f) << "the crate was pushed ahead";
    // A step without a move must bring the derived velocity back to zero, or the body would go on
    // pushing as if it still moved.
    FixedSteps(1);
    EXPECT_EQ(kb.velocity(), Vec3(0.0f));
    // A jump too far for one step is a teleport, not a blow.
    pusher.transform().SetPosition({-20, 0.5f, 0});
    FixedSteps(1);
    EXPECT_EQ(kb.velocity(), Vec3(0.0f));
    kb.AddForce({100, 0, 0}, ForceMode::VelocityChange);
    FixedSteps(5);
    EXPECT_NEAR(pusher.transform().position().x, -20.0f, 1e-4f) << "forces do not move it either";
}

TEST_F(BodyTest, a_body_an_agent_drives_nudges_others_without_throwing_them) {
    // A zombie walked by its agent into a player standing still (no gravity, as roles are).
    GameObject& zombie = Box("zombie", {-2, 0.9f, 0}, {0.8f, 1.8f, 0.8f}, "Role");
    Rigidbody& driven = Body(zombie, false, false);
    // The body stays dynamic, but its motion comes from the Translate calls below, so contacts
    // must see the speed of those moves although no velocity is set here.
    driven.SetDrivenByTransform(true);
    GameObject& player = Box("player", {0, 0.9f, 0}, {0.8f, 1.8f, 0.8f}, "Role");
    Rigidbody& rb = Body(player, false, false);
    Listen(player);
    for (int i = 0; i < 30; ++i) {
        // Thirty moves end at x = -0.5. The boxes are 0.8 wide and touch once the zombie passes
        // -0.8, so the last 0.3 m of the walk push the player.
        zombie.transform().Translate({0.05f, 0, 0});
        FixedSteps(1);
    }
    // The contact lasts for several steps but counts as a single enter.
    EXPECT_EQ(CountOf("player>C:zombie"), 1);
    EXPECT_NEAR(player.GetComponent<ContactLog>()->last.relativeVelocity.x, 2.5f, 0.01f) << "the zombie's walk";
    FixedSteps(30);
    EXPECT_GE(player.transform().position().x - zombie.transform().position().x, 0.79f) << "pushed aside";
    EXPECT_LT(glm::length(rb.velocity()), 0.05f) << "and not sent sliding";
    const float x = player.transform().position().x;
    // Another second without moves shows that no leftover speed carries the player on.
    FixedSteps(50);
    EXPECT_NEAR(player.transform().position().x, x, 0.01f);
}

TEST_F(BodyTest, setting_a_dynamic_body_s_transform_teleports_it_and_keeps_its_velocity) {
    GameObject& ball = Ball("ball", {0, 0, 0}, 0.5f);
    Rigidbody& rb = Body(ball, false, false);
    rb.SetVelocity({1, 0, 0});
    // This step runs before the teleport, so the body is already moving when its transform is set.
    // The 50 steps after it add 1 m at 1 m/s, taking the ball from 50 to 51.
    FixedSteps(1);
    ball.transform().SetPosition({50, 0, 0});
    FixedSteps(50);
    EXPECT_NEAR(ball.transform().position().x, 51.0f, 0.03f);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-4f);
}

// Pairs a force mode with the speed it should give. Force uses both time and mass (10 * 0.02 / 2 =
// 0.1), Acceleration only time (0.2), Impulse only mass (5) and VelocityChange neither (10).
struct ForceCase {
    ForceMode mode;
    float expectedSpeed;  // for a push of 10 on a body of mass 2, one step of 0.02 s
};

TEST_F(BodyTest, force_modes_change_the_velocity_as_documented) {
    const ForceCase cases[] = {{ForceMode::Force, 10.0f * 0.02f / 2.0f},
                               {ForceMode::Acceleration, 10.0f * 0.02f},
                               {ForceMode::Impulse, 10.0f / 2.0f},
                               {ForceMode::VelocityChange, 10.0f}};
    std::vector<Rigidbody*> bodies;
    for (const ForceCase& c : cases) {
        // The balls start 10 apart, and the fastest moves 0.2 in a step, so they cannot touch and
        // disturb each other's speed.
        GameObject& go = Ball("b", {static_cast<float>(bodies.size()) * 10.0f, 0, 0}, 0.5f);
        Rigidbody& rb = Body(go, false, false);
        rb.SetMass(2.0f);
        rb.AddForce({10, 0, 0}, c.mode);
        EXPECT_EQ(rb.velocity(), Vec3(0.0f)) << "forces act at the next fixed step";
        bodies.push_back(&rb);
    }
    FixedSteps(1);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(static_cast<int>(cases[i].mode));
        EXPECT_NEAR(bodies[i]->velocity().x, cases[i].expectedSpeed, 1e-4f);
    }
    // No force is added before this second step, so the speed must stay at 0.1; a force that was
    // kept would double it.
    FixedSteps(1);
    EXPECT_NEAR(bodies[0]->velocity().x, cases[0].expectedSpeed, 1e-4f) << "a force lasts one step";
}

TEST_F(BodyTest, an_explosion_throws_bodies_up_and_out_weaker_with_distance) {
    Box("ground", {0, -0.5f, 0}, {40, 1, 40}, "Ground");
    auto role = [&](const char* name, Vec3 pos) -> Rigidbody& {
        GameObject& go = Box(name, pos, {0.8f, 1.8f, 0.8f}, "Role");
        return Body(go, false, false);
    };
    Rigidbody& nearBody = role("near", {1, 0.9f, 0});
    Rigidbody& farBody = role("far", {0, 0.9f, -2.5f});
    Rigidbody& outside = role("outside", {6, 0.9f, 0});
    Rigidbody& flat = role("flat", {-2, 0.9f, 0});
    const Vec3 blast(0, 0.9f, 0);
    // With radius 3, the near body at distance 1 keeps 2/3 of the force, the far one at 2.5 keeps
    // 1/6, and the one at 6 gets nothing.
    for (Rigidbody* rb : {&nearBody, &farBody, &outside}) rb->AddExplosionForce(500.0f, blast, 3.0f, 1.0f);
    flat.AddExplosionForce(500.0f, blast, 3.0f, 0.0f);
    FixedSteps(1);
    const Vec3 vn = nearBody.velocity();
    const Vec3 vf = farBody.velocity();
    EXPECT_GT(vn.x, 0.0f);
    EXPECT_GT(vn.y, 0.0f);
    EXPECT_NEAR(vn.z, 0.0f, 1e-3f);
    EXPECT_LT(vf.z, 0.0f);
    EXPECT_GT(vf.y, 0.0f);
    EXPECT_GT(glm::length(vn), glm::length(vf)) << "the push falls off with distance";
    // No mode is passed, and the result is that of a force over one step: 500 * 2/3 * 0.02 = 6.67
    // m/s. The distance of 1 runs to the body's centre, not to its nearer face at 0.6, and the
    // upward modifier turns the push without changing its strength.
    EXPECT_NEAR(glm::length(vn), 500.0f * (1.0f - 1.0f / 3.0f) * 0.02f, 0.05f);
    EXPECT_EQ(outside.velocity(), Vec3(0.0f));
    EXPECT_LT(flat.velocity().x, 0.0f);
    EXPECT_NEAR(flat.velocity().y, 0.0f, 1e-3f) << "without the modifier the push is purely outwards";

    // The game's blast lifts with a modifier of 1000: almost straight up, a little out.
    Rigidbody& lifted = role("lifted", {0, 0.9f, 2});
    lifted.AddExplosionForce(5000.0f, blast, 3.0f, 1000.0f, ForceMode::Impulse);
    FixedSteps(1);
    // The ratio is tested instead of exact speeds: up must exceed out a hundredfold, while the
    // next check keeps the outward part above zero.
    EXPECT_GT(lifted.velocity().y, 100.0f * lifted.velocity().z);
    EXPECT_GT(lifted.velocity().z, 0.0f);
    FixedSteps(25);
    EXPECT_GT(lifted.transform().position().y, 5.0f);
    EXPECT_GT(nearBody.transform().position().x, 1.1f);
}

TEST_F(BodyTest, walls_stop_bodies_moved_through_their_transforms) {
    for (bool kinematic : {false, true}) {
        SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
        // The first pass leaves its wall and player in the world, so the second uses a lane 10
        // away along z, clear of a wall that is only 4 deep.
        const float z = kinematic ? 10.0f : 0.0f;
        Box("wall", {0, 1, z}, {0.5f, 2, 4}, "Obstacle");
        GameObject& player = Box("player", {-3, 0.9f, z}, {0.8f, 1.8f, 0.8f}, "Role");
        Body(player, kinematic, false);
        for (int frame = 0; frame < 120; ++frame) {
            // The 120 moves add up to 7 m and would end at x = 4, beyond the wall. Its near face
            // is at -0.25, so the player has to stop with its centre near -0.65, and the later
            // moves keep pressing against the wall.
            player.transform().Translate({3.5f / 60.0f, 0, 0});  // walking at 3.5 m/s
            Step();
        }
        const Bounds p = player.GetComponent<BoxCollider>()->bounds();
        EXPECT_LE(p.max.x, -0.25f + 0.01f) << "the player ends outside the wall";
        EXPECT_GT(p.max.x, -0.25f - 0.1f) << "pressed against it";
        EXPECT_NEAR(player.transform().position().y, 0.9f, 1e-3f);
        EXPECT_NEAR(player.transform().position().z, z, 1e-3f);
        EXPECT_LT(glm::length(player.GetComponent<Rigidbody>()->velocity()), 1e-3f);
    }
}

// The centres start 0.5 apart although the radii add up to 1, so the overlap alone has to separate
// the balls; 0.98 allows 2 cm to remain.
TEST_F(BodyTest, dynamic_bodies_push_each_other_apart) {
    GameObject& a = Ball("a", {0, 0, 0}, 0.5f);
    GameObject& b = Ball("b", {0.5f, 0, 0}, 0.5f);
    Body(a, false, false);
    Body(b, false, false);
    FixedSteps(30);
    EXPECT_GE(glm::length(a.transform().position() - b.transform().position()), 0.98f);
}

TEST_F(BodyTest, frozen_rotation_and_a_disabled_body) {
    GameObject& spinner = Box("spinner", {0, 0, 0}, {1, 1, 1});
    Rigidbody& rb = Body(spinner, false, false);
    rb.SetFreezeRotation(true);
    rb.SetAngularVelocity({0, 5, 0});
    FixedSteps(10);
    EXPECT_EQ(rb.angularVelocity(), Vec3(0.0f));
    EXPECT_NEAR(glm::dot(spinner.transform().rotation(), math::Identity()), 1.0f, 1e-5f);
    rb.SetFreezeRotation(false);
    rb.SetAngularVelocity({0, 5, 0});
    // Ten steps at 5 rad/s turn the box by about 1 rad, and the quaternion dot product is the
    // cosine of half that angle, about 0.88. The absolute value is taken because q and -q are the
    // same rotation.
    FixedSteps(10);
    EXPECT_LT(std::abs(glm::dot(spinner.transform().rotation(), math::Identity())), 0.95f);

    // Disabled, the body counts as absent: its collider stays put as a static one.
    GameObject& crate = Box("crate", {10, 5, 0}, {1, 1, 1});
    Rigidbody& cb = Body(crate);
    cb.SetEnabled(false);
    FixedSteps(20);
    EXPECT_FLOAT_EQ(crate.transform().position().y, 5.0f);
    EXPECT_EQ(crate.GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    cb.SetEnabled(true);
    FixedSteps(20);
    EXPECT_LT(crate.transform().position().y, 4.9f);
}

TEST_F(BodyTest, physics_stands_still_at_time_scale_zero) {
    GameObject& ball = Ball("ball", {0, 10, 0}, 0.5f);
    Body(ball);
    // The scale is global, so the test sets it back to 1 itself, which also proves that the fall
    // resumes.
    Time::SetTimeScale(0.0f);
    Step(30);
    EXPECT_FLOAT_EQ(ball.transform().position().y, 10.0f);
    Time::SetTimeScale(1.0f);
    Step(30);
    EXPECT_LT(ball.transform().position().y, 10.0f);
}

TEST_F(BodyTest, components_load_from_a_scene_file_with_their_field_names) {
    ASSERT_TRUE(engine().LoadSceneNow("phys_fields"));
    GameObject* crate = GameObject::Find("crate");
    ASSERT_NE(crate, nullptr);
    const BoxCollider* box = crate->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size(), Vec3(0.5f, 2.0f, 0.5f));
    EXPECT_EQ(box->center(), Vec3(0.0f, 1.0f, 0.0f));
    const Rigidbody* rb = crate->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FLOAT_EQ(rb->mass(), 3.0f);
    EXPECT_FALSE(rb->useGravity());
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_TRUE(rb->freezeRotation());
    EXPECT_FLOAT_EQ(rb->drag(), 0.5f);
    const CapsuleCollider* cap = GameObject::Find("pillar")->GetComponent<CapsuleCollider>();
    EXPECT_FLOAT_EQ(cap->radius(), 0.25f);
    EXPECT_FLOAT_EQ(cap->height(), 3.0f);
    EXPECT_EQ(cap->direction(), 2);
    const SphereCollider* orb = GameObject::Find("orb")->GetComponent<SphereCollider>();
    EXPECT_TRUE(orb->isTrigger());
    EXPECT_FLOAT_EQ(orb->radius(), 1.5f);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 20}, 0.1f).size(), 1u);
    // Bad values in the scene are logged as errors and do not make the load fail, as LoadSceneNow
    // returned true above.
    EXPECT_TRUE(Log::Contains("direction 7 is not 0, 1 or 2", LogLevel::Error));
    EXPECT_TRUE(Log::Contains("mass -1 must be positive", LogLevel::Error));
}

}  // namespace
}  // namespace ot::test
