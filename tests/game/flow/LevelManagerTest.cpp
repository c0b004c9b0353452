// Levels and their pass conditions: when a level passes, what opening the next one closes and
// starts, the last level, the level numbers read from names, and layouts with faults.
#include <gtest/gtest.h>

#include <optional>

#include "game/ai/EnemySpawner.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelTest.h"
#include "platform/core/Log.h"

namespace ot::test {
namespace {

// Cond("KillCount", 10) gives {"Type": "KillCount", "ConditionValue": 10}; several are joined with
// commas by the caller.
std::string Cond(const char* kind, int value) {
    return std::string(R"({"Type": ")") + kind + R"(", "ConditionValue": )" + std::to_string(value) + "}";
}

/// A level whose spawner root is an empty child of its own; `data` adds LevelData fields and
/// `children` more child objects.
std::string Level(const std::string& name, const std::string& conditions, const std::string& data = "",
                  const std::string& children = "") {
    // "Level-1" gets the root "Game/LevelManager/Level-1/Spawners", the empty child made here.
    // `data` is pasted right after the condition list and must begin with its own comma, while
    // `children` comes without one because it is added here.
    return R"({"name": ")" + name + R"(", "components": [{"type": "LevelData", "spawnerRoot": "Game/LevelManager/)" +
           name + R"(/Spawners", "Conditions": [)" + conditions + "]" + data +
           R"(}], "children": [{"name": "Spawners"})" + (children.empty() ? "" : ", " + children) + "]}";
}

// Twenty frames make one second, so the long runs stay cheap: 60.5 s takes 1210 frames.
constexpr float kFrame = 1.0f / 20.0f;

// A case expects a pass only when passesAt is not negative and the run lasts at least that long,
// so a run may also end before its level is due.
struct PassCase {
    const char* label;
    std::string conditions;
    int kills;       // fed at the start
    float seconds;   // run this long
    float passesAt;  // when the level should pass (seconds after it began), negative: never
};

class LevelPassTest : public LevelTest, public ::testing::WithParamInterface<PassCase> {};

// Runs a level for the given time and reads the moment of passing from the begin time of the level
// that follows.
TEST_P(LevelPassTest, passes_at_the_first_check_with_every_condition_met) {
    const PassCase& c = GetParam();
    // The last index 3 lies beyond both levels, so level 1 is not treated as the last one and may
    // open level 2.
    Levels(Level("Level-1", c.conditions) + "," + Level("Level-2", ""), 3);
    // Read before the run, because opening level 2 sets levelBeginTime anew.
    const double began = manager().levelBeginTime;
    // Kills are fed before the first check, so from here on only the clock can change the outcome.
    manager().AddKillCount(c.kills);
    RunFor(c.seconds, kFrame);
    // With 59.5 s run and 60 s needed this is false and level 1 must still be open; with 60.5 s it
    // is true.
    const bool passed = c.passesAt >= 0.0f && c.seconds >= c.passesAt;
    ASSERT_EQ(CurrentLevel(), passed ? 2 : 1);
    if (passed) {
        // levelBeginTime now belongs to level 2, so the difference is how long level 1 stayed
        // open.
        const double at = manager().levelBeginTime - began;
        EXPECT_GE(at, c.passesAt);
        // Conditions are looked at about once a second, so a level may pass a little after its
        // time is reached, but less than a second late.
        EXPECT_LT(at, c.passesAt + 1.0f);
        EXPECT_TRUE(Log::Contains("cur level index 2"));
    }
}

// The labels become test names, so they may hold only letters, digits and underscores. Both orders
// of the time and kill conditions appear, and 9 kills of 10 hold a level open even at 40.5 s. An
// UntilDead condition keeps its level from passing although its KillCount of 0 is met from the
// start.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelPassTest,
    ::testing::Values(
        PassCase{"survive60_not_at_59s", Cond("SurviveTime", 60), 0, 59.5f, 60.0f},
        PassCase{"survive60_between_60_and_61s", Cond("SurviveTime", 60), 0, 60.5f, 60.0f},
        PassCase{"both_met_at_30s", Cond("SurviveTime", 30) + "," + Cond("KillCount", 10), 10, 30.5f, 30.0f},
        PassCase{"both_kills_short", Cond("SurviveTime", 30) + "," + Cond("KillCount", 10), 9, 40.5f, -1.0f},
        PassCase{"both_time_short", Cond("KillCount", 10) + "," + Cond("SurviveTime", 30), 12, 29.5f, 30.0f},
        PassCase{"empty_list_at_the_first_check", "", 0, 1.5f, 1.0f},
        PassCase{"until_dead_with_the_rest_met", Cond("KillCount", 0) + "," + Cond("UntilDead", 0), 0, 5.5f, -1.0f}),
    [](const ::testing::TestParamInfo<PassCase>& p) { return std::string(p.param.label); });

// 95.5 s hold 95 full seconds, shown as 01:35. SurviveTime stays at 0, so its requirement of 1 is
// not met either. The UntilDead text ends without a line break, which is why the kill line follows
// it directly in the expected string.
TEST_F(LevelTest, a_level_until_death_keeps_counting_its_seconds_and_nothing_else) {
    Levels(Level("Level-1", Cond("UntilDead", 0) + "," + Cond("KillCount", 0) + "," + Cond("SurviveTime", 1)) + "," +
               Level("Level-2", ""),
           3);
    RunFor(95.5f, kFrame);
    EXPECT_EQ(CurrentLevel(), 1);
    EXPECT_EQ(Progress(ECondition::UntilDead), 95);
    EXPECT_EQ(Progress(ECondition::SurviveTime), 0) << "the survival clock of such a level is not kept";
    EXPECT_EQ(MissionText(), "生存时间( 01:35 )击杀敌人( 0 / 0 )\n存活时间( 1 / 0)\n");
}

// The last index is 1 here, so level 1 is the last one although a level 2 stands in the layout.
TEST_F(LevelTest, the_last_level_opens_nothing_when_met_and_its_check_goes_on) {
    Levels(Level("Level-1", Cond("SurviveTime", 2)) + "," + Level("Level-2", ""), 1);
    // Long enough for the condition of 2 s to be met and checked again afterwards: the progress
    // has reached 3.
    RunFor(3.5f, kFrame);
    EXPECT_EQ(CurrentLevel(), 1);
    EXPECT_EQ(Progress(ECondition::SurviveTime), 3);
    // 5.5 s in all, so the progress reads 5. The panel shows the required value first and the
    // reached one second: "2 / 5".
    RunFor(2.0f, kFrame);
    EXPECT_EQ(CurrentLevel(), 1);
    EXPECT_EQ(MissionText(), "存活时间( 2 / 5)\n");
    EXPECT_FALSE(Log::Contains("cur level index"));
}

// Level 1 has one obstacle as a child and one named by path outside itself, and both must go when
// level 2 opens.
TEST_F(LevelTest, opening_level_two_removes_level_ones_obstacles_and_stops_its_spawners_before_its_own_start) {
    // S2 lies under both levels' spawner roots: stopped by the exit, it runs again only if the
    // entry comes after.
    Levels(R"({"name": "Level-1", "components": [{"type": "LevelData", "spawnerRoot": "Game/Spawners1",
                "partObjRefs": ["Game/Gate"], "Conditions": [)" +
               Cond("KillCount", 2) + R"(]}],
               "children": [{"name": "Fence", "components": [{"type": "LevelPartObject"}]}]},
              {"name": "Level-2-square", "components": [{"type": "LevelData", "spawnerRoot": "Game/Spawners1/Shared",
                "Conditions": [)" +
               Cond("KillCount", 5) + "]}]}",
           3);
    // Spawners and obstacles are looked up before the change of level and asked again after it:
    // opening level 2 switches the obstacles off but leaves the objects in place.
    EnemySpawner& s1 = SpawnerAt("Spawners1/S1");
    EnemySpawner& s2 = SpawnerAt("Spawners1/Shared/S2");
    GameObject& fence = ObjectAt("LevelManager/Level-1/Fence");
    GameObject& gate = ObjectAt("Gate");
    EXPECT_TRUE(s1.IsInvoking("TickSpawn") && s2.IsInvoking("TickSpawn")) << "level 1 started its spawners";
    // Fence is found as a child of the level and Gate through partObjRefs, which makes two.
    ASSERT_EQ(manager().curLevelData->PartObjList.size(), 2u) << "its own part, then the named one";

    // Three kills against the two required: a condition is met by reaching or passing its value,
    // and the surplus is not carried into level 2, whose count starts at 0.
    manager().AddKillCount(3);
    manager().AddSaveSurviver(1);  // level 1 counts no rescues
    // Progress gives -1 for a kind without an entry, so the rescue did not create one in a level
    // that has no such condition.
    EXPECT_EQ(Progress(ECondition::SaveSurviver), -1);
    // One second reaches the first check, at which level 1 passes.
    RunFor(1.0f, kFrame);
    ASSERT_EQ(CurrentLevel(), 2) << "read from the name Level-2-square";
    EXPECT_FALSE(fence.activeSelf());
    EXPECT_FALSE(gate.activeSelf());
    EXPECT_FALSE(s1.IsInvoking("TickSpawn"));
    EXPECT_TRUE(s2.IsInvoking("TickSpawn"));
    EXPECT_EQ(Progress(ECondition::KillCount), 0);
    EXPECT_EQ(MissionText(), "击杀敌人( 5 / 0 )\n") << "the panel shows the new level at once";
    EXPECT_TRUE(Log::Contains("cur level index 2"));
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

// The part between the first dash and the next one must be a number as a whole, or there is no
// index. "Level-3x" fails on its last letter, and "Level--3" has an empty part instead of a -3.
// "Level-99999999999" does not fit into 32 bits. Zero is accepted.
TEST(LevelIndexTest, the_number_after_the_first_dash_up_to_the_next) {
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {{"Level-3", 3},
                                                                         {"Level-3-x", 3},
                                                                         {"Area-12-south", 12},
                                                                         {"Level-0", 0},
                                                                         {"Level", std::nullopt},
                                                                         {"Level-", std::nullopt},
                                                                         {"Level-x", std::nullopt},
                                                                         {"Level-3x", std::nullopt},
                                                                         {"Level--3", std::nullopt},
                                                                         {"Level-99999999999", std::nullopt}};
    for (const auto& [name, index] : cases) EXPECT_EQ(LevelData::ParseIndex(name), index) << name;
}

// Level 1 has no conditions, so it passes at the first check even though its spawner root is not
// set.
TEST_F(LevelTest, a_level_without_spawner_root_says_so_keeps_its_obstacles_and_still_passes) {
    Levels(R"({"name": "Level-1", "components": [{"type": "LevelData"}],
               "children": [{"name": "Fence", "components": [{"type": "LevelPartObject"}]}]},)" +
               Level("Level-2", Cond("KillCount", 1)),
           3);
    EXPECT_TRUE(Log::Contains("spawnerRoot dont set", LogLevel::Error));
    // Fence is a child of the level and yet not in the list, so opening level 2 has nothing to
    // switch off and the fence stays.
    EXPECT_TRUE(manager().curLevelData->PartObjList.empty());
    RunFor(1.0f, kFrame);
    EXPECT_EQ(CurrentLevel(), 2);
    EXPECT_TRUE(ObjectAt("LevelManager/Level-1/Fence").activeSelf());
}

// Three checks fall into 3.5 s, and each writes the message once. The panel's text is taken before
// the run, so any refresh by those checks would show as a difference.
TEST_F(LevelTest, without_a_level_one_every_check_says_level_data_is_null_and_the_panel_stays) {
    Levels(Level("Level-2", ""), 3);
    const std::string layoutText = MissionText();
    RunFor(3.5f, kFrame);
    EXPECT_EQ(Log::CountContaining("level data is null"), 3u);
    EXPECT_EQ(MissionText(), layoutText);
}

// The condition of kind 9 is dropped and the level kept, which leaves level 1 with an empty list
// that passes at the first check. Of two levels with the number 2 the earlier one in the layout
// stays.
TEST_F(LevelTest, a_nameless_level_a_taken_number_and_an_unknown_condition_are_reported_and_left_out) {
    Levels(Level("Level-1", R"({"Type": 9, "ConditionValue": 1})") + "," + Level("Level-x", "") + "," +
               Level("Level-2", Cond("KillCount", 1)) + "," + Level("Stage-2", ""),
           3);
    EXPECT_TRUE(Log::Contains("'Level-x': no level number", LogLevel::Error));
    EXPECT_TRUE(Log::Contains("'Stage-2' has the number 2 of 'Level-2'", LogLevel::Error));
    EXPECT_TRUE(Log::Contains("unknown kind 9", LogLevel::Error));
    // Level-1 and Level-2 remain of the four levels laid out.
    EXPECT_EQ(manager().levelDataDict.size(), 2u);
    EXPECT_TRUE(manager().curLevelData->Conditions.empty());
    RunFor(1.0f, kFrame);
    ASSERT_EQ(CurrentLevel(), 2);
    // The number alone would not tell the two apart, so the name shows that Level-2 was opened and
    // not Stage-2.
    EXPECT_EQ(manager().curLevelData->gameObject().name(), "Level-2");
}

// Level 1 is met at once and number 2 does not exist. The last index 5 rules out the other reason
// for staying, that level 1 is the last. 2.5 s cover more than one check, so a repeated try must
// not open Level-3 either.
TEST_F(LevelTest, a_missing_next_level_keeps_the_current_one_open) {
    Levels(Level("Level-1", "") + "," + Level("Level-3", ""), 5);
    RunFor(2.5f, kFrame);
    EXPECT_EQ(CurrentLevel(), 1);
    EXPECT_FALSE(Log::Contains("cur level index"));
}

}  // namespace
}  // namespace ot::test
