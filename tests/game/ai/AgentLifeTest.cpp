// The AI roles' life around their trees: the boss's area centre, a member's player variable, a
// knock-back that pauses the tree and agent until the body rests, and death.
#include <gtest/gtest.h>

#include "game/ai/AiTest.h"
#include "game/ai/Boss.h"
#include "game/ai/Member.h"
#include "game/data/PropCfg.h"
#include "platform/physics/Rigidbody.h"

namespace ot::test {
namespace {

// Runs whole roles on the shipped trees and checks how a role's state, its tree runner and its
// navigation agent follow one another. SetUp builds the default world first, since every test here
// spawns into it. Making a role with a tree switches it on; the tests then advance time and read
// variables and flags through RunnerOf and AgentOf.
class AgentLifeTest : public AiTest {
protected:
    void SetUp() override {
        AiTest::SetUp();
        World();
    }
};

TEST_F(AgentLifeTest, the_boss_takes_its_area_centre_once_at_ground_height) {
    auto& boss = MakeRole<Boss>(7, ECampType::Enemy, {4, 3, -6}, Shipped("boss"));
    Step();
    EXPECT_EQ(RunnerOf(boss).GetVariable<Vec3>("ActiveAreaCenter"), Vec3(4, 0, -6));
    boss.transform().SetPosition({10, 0, 10});
    Step(3);
    EXPECT_EQ(RunnerOf(boss).GetVariable<Vec3>("ActiveAreaCenter"), Vec3(4, 0, -6))
        << "moving it later changes nothing";
}

TEST_F(AgentLifeTest, a_member_writes_the_player_into_its_tree_when_switched_on_and_off) {
    Player& player = MakePlayer({0, 0, -10});
    auto& member = MakeRole<Member>(3, ECampType::Member, {0, 0, 0}, Shipped("member"));
    EXPECT_TRUE(RunnerOf(member).isRunning());
    // Emptied so that the player read back below can only have been written by SetActive(false),
    // not left over from switching on.
    RunnerOf(member).SetVariable("PlayerObj", Ref<Role>());
    member.SetActive(false);
    EXPECT_EQ(RunnerOf(member).GetVariable<Ref<Role>>("PlayerObj").get(), &player);
    EXPECT_EQ(member.Player.get(), &player);
    EXPECT_FALSE(RunnerOf(member).enabled());
}

TEST_F(AgentLifeTest, a_knock_back_pauses_the_tree_and_agent_until_the_body_rests_and_death_keeps_it_still) {
    AIAgent& zombie = MakeRole(2, ECampType::Enemy, {0, 0, 0}, Shipped("zombie"));
    RunFor(1.0f);
    // Taken before the blast, so an equal count afterwards shows that no run of the tree completed
    // meanwhile.
    const std::uint32_t runs = RunnerOf(zombie).completions();
    zombie.BeBombed({-1, 0, 0}, 300.0f, 5.0f);
    EXPECT_FALSE(AgentOf(zombie).enabled());
    EXPECT_TRUE(RunnerOf(zombie).isPaused());
    ASSERT_TRUE(RunUntil(8.0f, [&] { return AgentOf(zombie).enabled(); })) << "it comes to rest";
    EXPECT_FALSE(RunnerOf(zombie).isPaused());
    EXPECT_TRUE(RunnerOf(zombie).isRunning());
    EXPECT_EQ(RunnerOf(zombie).completions(), runs) << "the paused tree goes on where it was";
    EXPECT_NEAR(zombie.transform().position().y, 0.0f, 0.15f) << "stood up on the ground";

    AIAgent& doomed = MakeRole(2, ECampType::Enemy, {10, 0, 0}, Shipped("zombie"));
    // The plain reference must not be used once the body is removed; this handle can still be
    // asked whether the role exists.
    Ref<AIAgent> ref(&doomed);
    RunFor(0.5f);
    doomed.BeBombed({9, 0, 0}, 300.0f, 5.0f);
    PropCfg lethal;
    lethal.Damage = 1000;
    doomed.BeHit(nullptr, lethal);
    // Stops at 4.5 s after death, inside the 5 s; the later 1.0 s reaches 5.5 s.
    RunFor(4.5f);
    ASSERT_TRUE(ref) << "the body stays 5 s";
    EXPECT_FALSE(AgentOf(doomed).enabled()) << "a dead role is not switched back on";
    EXPECT_FALSE(RunnerOf(doomed).enabled());
    RunFor(1.0f);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace ot::test
