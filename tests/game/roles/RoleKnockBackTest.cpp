// A blast throws a role with real physics; once its body rests it stands again, upright at height 0.
#include <gtest/gtest.h>

#include <cmath>

#include "game/roles/AnimationState.h"
#include "game/roles/GameSceneTest.h"
#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

namespace ot::test {
namespace {

// A role is thrown by a blast and followed frame by frame until its animation state is switched on
// again, which marks the end of the flight. The time of that moment shows whether it fell on one
// of the regular checks, and the position from the frame before shows whether standing up moved
// the role sideways. A light and a heavy blast cover resting by the first check and resting later.
class RoleKnockBackTest : public GameSceneTest {};

TEST_F(RoleKnockBackTest, a_thrown_role_stands_upright_at_height_zero_at_the_first_check_after_it_rests) {
    LoadScene();
    struct Case {
        float power;
        bool restsByFirstCheck;
    };
    // A light push has settled after 2 s; a heavy one is still flying then and ends at a later check.
    const Case cases[] = {{8000.0f, true}, {60000.0f, false}};
    float x = 0.0f;
    for (const Case& c : cases) {
        Role& role = SpawnRole({x, 0, 0});
        // The roles stand 10 units apart, because the first one stays in the scene while the
        // second is thrown.
        x += 10.0f;
        role.transform().SetEulerAngles({0, 45, 0});
        Step();
        Rigidbody& body = *role.rigidBody;
        AnimationState& state = *role.aniState;
        // The state is switched on by hand so that the blast has something to freeze.
        state.SetEnabled(true);
        const float blastAt = Time::time();
        role.BeBombed(role.transform().position() + Vec3(0.5f, 0.0f, -1.0f), c.power, 5.0f);
        EXPECT_FALSE(state.enabled()) << "the animation freezes";
        EXPECT_FLOAT_EQ(state.aniComp->speed(), 0.0f);
        EXPECT_TRUE(body.useGravity());

        float highest = 0.0f;
        float endedAt = -1.0f;
        Vec3 before(0.0f);
        // If the role never stands up, the loop gives up after 8 s with endedAt still -1, and the
        // assertion below fails.
        while (Time::time() - blastAt < 8.0f && endedAt < 0.0f) {
            before = role.transform().position();
            Step();
            highest = std::max(highest, role.transform().position().y);
            if (state.enabled()) endedAt = Time::time() - blastAt;
        }
        ASSERT_GT(endedAt, 0.0f) << "power " << c.power;
        EXPECT_GT(highest, 0.05f) << "the blast threw the role up";
        // An end at 3.51 s gives (3.51 - 2) / 0.5 = 3.02, so 0.02 past the third check after the
        // first. The 0.05 allowed is 0.025 s of lateness.
        const float checks = (endedAt - 2.0f) / 0.5f;
        EXPECT_GE(endedAt, 2.0f);
        EXPECT_LT(checks - std::floor(checks), 0.05f)
            << "ended on a check, 2 s after the blast and every 0.5 s: " << endedAt;
        // The limit of 2.1 s lies between the first check at 2.0 and the next at 2.5.
        EXPECT_EQ(endedAt < 2.1f, c.restsByFirstCheck) << endedAt;

        const Vec3 p = role.transform().position();
        EXPECT_FLOAT_EQ(p.y, 0.0f);
        EXPECT_NEAR(p.x, before.x, 1e-3f) << "x and z stay where the body came to rest";
        EXPECT_NEAR(p.z, before.z, 1e-3f);
        EXPECT_LT(glm::length(role.transform().eulerAngles()), 1e-3f);
        EXPECT_FLOAT_EQ(state.aniComp->speed(), 1.0f);
        EXPECT_TRUE(body.useGravity()) << "gravity stays on";
        EXPECT_FALSE(role.IsInvoking("CheckBeBombedEffectEnd"));

        RunFor(1.0f);
        EXPECT_NEAR(role.transform().position().y, 0.0f, 1e-3f) << "and it stays standing on the floor";
        EXPECT_LT(glm::length(role.transform().eulerAngles()), 1e-3f);
    }
}

}  // namespace
}  // namespace ot::test
