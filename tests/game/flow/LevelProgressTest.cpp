// What feeds a level's progress: deaths of enemies the player killed, and survivors rescued by
// walking into their trigger.
#include <gtest/gtest.h>

#include "game/ai/Member.h"
#include "game/flow/LevelTest.h"
#include "platform/serialize/SceneLoader.h"

namespace ot::test {
namespace {

// The level names itself as spawner root, which satisfies the need for one without adding
// spawners. The required 10 kills and 2 rescues are more than the tests bring about, so the level
// stays open and its progress can be read.
constexpr const char* kLevels = R"({"name": "Level-1", "components": [{"type": "LevelData",
  "spawnerRoot": "Game/LevelManager/Level-1", "Conditions": [
    {"Type": "KillCount", "ConditionValue": 10}, {"Type": "SaveSurviver", "ConditionValue": 2}]}]})";

// Nobody stands for a hit with a null attacker.
enum class Killer { Player, Zombie, Nobody };

struct KillCase {
    const char* label;
    Killer killer;
    ECampType victim;
    // The expected kill progress after the victim's death, 1 or 0.
    int counted;
};

class KillFeedTest : public LevelTest, public ::testing::WithParamInterface<KillCase> {};

// One lethal hit from the case's attacker; the kill counts when the attacker is the player and the
// victim's camp is Enemy, and either one alone is not enough.
TEST_P(KillFeedTest, only_enemies_the_player_killed_count) {
    const KillCase& c = GetParam();
    Player& player = MakePlayer({0, 0, -10});
    Levels(kLevels, 3);
    AIAgent& zombie = MakeRole(2, ECampType::Enemy, {8, 0, 0});
    AIAgent& victim = MakeRole(2, c.victim, {4, 0, 0});
    // A frame for the new roles to start before one of them is hit.
    Step();
    // A copy, so the raised damage stays out of the shared configuration that other tests read.
    PropCfg lethal = *GlobalConfig::Instance().GetPropCfg(1);
    lethal.Damage = 100000;
    // The casts give the branches the common type Role*, without which the conditional does not
    // compile.
    Role* attacker = c.killer == Killer::Player   ? static_cast<Role*>(&player)
                     : c.killer == Killer::Zombie ? static_cast<Role*>(&zombie)
                                                  : nullptr;
    victim.BeHit(attacker, lethal);
    ASSERT_TRUE(victim.IsDead());
    EXPECT_EQ(Progress(ECondition::KillCount), c.counted);
    // The same blow again on a role already dead must leave the count as it was.
    victim.BeHit(attacker, lethal);
    EXPECT_EQ(Progress(ECondition::KillCount), c.counted) << "a dead role dies once";
}

INSTANTIATE_TEST_SUITE_P(Cases, KillFeedTest,
                         ::testing::Values(KillCase{"player_kills_enemy", Killer::Player, ECampType::Enemy, 1},
                                           KillCase{"zombie_kills_enemy", Killer::Zombie, ECampType::Enemy, 0},
                                           KillCase{"enemy_dies_of_nothing", Killer::Nobody, ECampType::Enemy, 0},
                                           KillCase{"player_kills_member", Killer::Player, ECampType::Member, 0}),
                         [](const ::testing::TestParamInfo<KillCase>& p) { return std::string(p.param.label); });

// The zone is 4 by 2 by 4 around (0, 1, 5), so it spans x from -2 to 2 and z from 3 to 7.
TEST_F(LevelTest, a_survivor_rescued_by_the_player_counts_once) {
    Player& player = MakePlayer({0, 0, -10});
    Levels(kLevels, 3);
    GameObject* tpl = SceneLoader::LoadTemplateText(R"({"name": "Rescue", "children": [
      {"template": "Prefabs/Role/old_man", "name": "Survivor", "position": [0, 0, 5],
       "components": [{"type": "RoleInScene", "cfgId": 3, "camp": "Member", "behaviorTree": "Trees/member"}]},
      {"name": "Zone", "position": [0, 1, 5], "components": [
        {"type": "BoxCollider", "size": [4, 2, 4], "isTrigger": true},
        {"type": "SaveRoleTrigger", "saveObj": "Rescue/Survivor"}]}]})",
                                                    "rescue", engine().templates());
    ASSERT_NE(tpl, nullptr);
    Instantiate(*tpl);
    RunFor(0.2f);
    // The survivor stands inside the zone from the beginning, so this also shows that its own
    // presence is no rescue.
    EXPECT_EQ(Progress(ECondition::SaveSurviver), 0);
    // From z = -10 into the zone, beside the survivor at (0, 0, 5).
    player.transform().SetPosition({-1, 0, 4});
    // The player stays in the zone for a whole second, yet the rescue is counted once.
    RunFor(1.0f);
    ASSERT_EQ(FindObjectsOfType<Member>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Member>()[0]->Camp, ECampType::Member);
    EXPECT_EQ(Progress(ECondition::SaveSurviver), 1);
    EXPECT_EQ(MissionText(), "击杀敌人( 10 / 0 )\n拯救幸存者( 2 / 1)\n");
}

}  // namespace
}  // namespace ot::test
