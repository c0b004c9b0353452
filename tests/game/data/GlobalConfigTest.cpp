// The built-in tables: every row as designed, and the look-ups' errors.
#include <gtest/gtest.h>

#include "game/support/GameTest.h"

namespace ot::test {
namespace {

using GlobalConfigTest = GameTest;

TEST_F(GlobalConfigTest, prop_table_rows_are_as_designed) {
    const GlobalConfig& g = GlobalConfig::Instance();
    struct Row {
        int type;
        const char* name;
        int damage;
        float cd;
        float dist;
        const char* icon;
        const char* prefab;
        bool noMesh;
        const char* classType;
        const char* effect;
    };
    // Rows 3 and 6 are the two without icon and prefab: they set noMesh and name a classType
    // instead. The other ten have a prefab and leave classType empty.
    const Row rows[] = {
        {1, "猎枪", 55, 0.5f, 8, "Textures/shotgun", "Prefabs/Props/shotgun", false, "", ""},
        {2, "火箭炮", 250, 5, 0, "Textures/rpg", "Prefabs/Props/rpg", false, "", ""},
        {3, "僵尸攻击", 10, 3, 1, "", "", true, "ZombieBite", ""},
        {4, "手枪", 20, 1.5f, 8, "Textures/gun", "Prefabs/Props/gun", false, "", ""},
        {5, "火符", 90, 5, 0, "Textures/fireball", "Prefabs/Props/fireballCharm", false, "", ""},
        {6, "落雷", 60, 4, 6, "", "", true, "LockTarget", "ThunderEffect"},
        {7, "落雷符", 55, 4, 6, "Textures/fu_yellow_thunder", "Prefabs/Props/fu_yellow_thunder", false, "",
         "ThunderEffect"},
        {8, "手雷", 150, 1, 3, "Textures/grenade", "Prefabs/Props/grenade", false, "", "grenadeEntity"},
        {9, "镭射枪", 40, -1, 15, "Textures/plasma", "Prefabs/Props/plasma", false, "", ""},
        {10, "忍者飞镖", 30, 1, 6, "Textures/ninja_dart", "Prefabs/Props/ninja_dart", false, "", "ninja_dart"},
        {11, "土咒", 170, 1, 0, "Textures/fu_yellow_tushi", "Prefabs/Props/fu_yellow_tushi", false, "", ""},
        {12, "加特林", 45, -1, 15, "Textures/gatlin", "Prefabs/Props/gatlin", false, "", ""},
    };
    // This has to be an ASSERT: the loop below steps through rows with i++ and no bound of its
    // own, so a thirteenth entry in the table would read past the end of the array.
    ASSERT_EQ(g.PropCfgDict.size(), std::size(rows));
    int i = 0;
    for (const auto& [key, c] : g.PropCfgDict) {
        // Entries are paired by position, not looked up by key, so the test also requires the
        // dictionary to be walked in the order of the rows, type 1 to type 12.
        const Row& r = rows[i++];
        SCOPED_TRACE(r.type);
        EXPECT_EQ(key, r.type);
        EXPECT_EQ(c.PropType, r.type);
        EXPECT_EQ(c.Name, r.name);
        EXPECT_EQ(c.Damage, r.damage);
        EXPECT_FLOAT_EQ(c.CDTime, r.cd);
        EXPECT_FLOAT_EQ(c.EffectDist, r.dist);
        EXPECT_EQ(c.IconPath, r.icon);
        EXPECT_EQ(c.Prefab, r.prefab);
        EXPECT_EQ(c.IsNoMesh, r.noMesh);
        EXPECT_EQ(c.ClassType, r.classType);
        EXPECT_EQ(c.EffectRes, r.effect);
        // FlyDist and DuringTime are 0 in the whole table, so they have no column in Row. A prop
        // that needs one of them needs a new column here.
        EXPECT_EQ(c.FlyDist, 0.0f);
        EXPECT_EQ(c.DuringTime, 0.0f);
    }
}

TEST_F(GlobalConfigTest, role_table_rows_are_as_designed) {
    const GlobalConfig& g = GlobalConfig::Instance();
    struct Row {
        int type;
        const char* name;
        float blood;
        float speed;
        const char* prefab;
        // A type in the prop table, such as 3 for the zombies' bite or 10 for the ninja's darts.
        // The player's 0 matches no row there, since prop types start at 1.
        int defaultProp;
        float alert;
        float drop;
    };
    const Row rows[] = {
        {1, "玩家", 70, 3, "Prefabs/Role/old_man", 0, 0, 0},
        {2, "僵尸", 60, 1.5f, "Prefabs/Role/zombie", 3, 6, 0.2f},
        {3, "老爷爷", 50, 1, "Prefabs/Role/old_man", 4, 0, 0.2f},
        {4, "肌肉僵尸", 200, 1.7f, "Prefabs/Role/zombie_big", 3, 0, 0.35f},
        {5, "雷神", 100, 2, "Prefabs/Role/thor", 6, 0, 0.2f},
        {6, "忍者", 75, 6, "Prefabs/Role/ninjia", 10, 0, 0.6f},
        {7, "僵尸Boss", 1000, 1.8f, "Prefabs/Role/zombie_boss", 8, 0, 0.95f},
    };
    // The loop looks roles up by type and would not notice an extra one; comparing the sizes does.
    ASSERT_EQ(g.RoleCfgDict.size(), std::size(rows));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        const RoleCfg* c = g.GetRoleCfg(r.type);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Name, r.name);
        EXPECT_FLOAT_EQ(c->Blood, r.blood);
        EXPECT_FLOAT_EQ(c->Speed, r.speed);
        EXPECT_EQ(c->Prefab, r.prefab);
        EXPECT_EQ(c->DefalutProp, r.defaultProp);
        EXPECT_FLOAT_EQ(c->AlertRange, r.alert);
        EXPECT_FLOAT_EQ(c->DropPropProbability, r.drop);
        EXPECT_EQ(c->Defense, 0.0f);
        EXPECT_EQ(c->MagicResistance, 0.0f);
    }
}

TEST_F(GlobalConfigTest, store_plot_drop_tables_and_initial_members_are_as_designed) {
    const GlobalConfig& g = GlobalConfig::Instance();
    // Each row is flattened to four numbers, so one comparison covers ids, prices, counts and the
    // order in which the store lists its products.
    std::vector<std::array<int, 4>> store;
    for (const auto& [id, row] : g.StoreCfgDict) store.push_back({row.ProductId, row.PropId, row.Price, row.Count});
    // The columns are product, prop, price and count. A product id is not a prop id: products 1
    // and 2 both sell prop 1, 5 for 15 gold or 12 for 30, and product 10 sells prop 11.
    const std::vector<std::array<int, 4>> expectedStore = {
        {1, 1, 15, 5}, {2, 1, 30, 12}, {3, 4, 25, 25},  {4, 5, 50, 5},    {5, 7, 35, 3},
        {6, 8, 70, 5}, {7, 9, 100, 6}, {8, 10, 60, 12}, {9, 12, 150, 10}, {10, 11, 80, 2}};
    EXPECT_EQ(store, expectedStore);

    const PlotCfg* plot = g.GetPlotCfg(1);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->ContentList,
              (std::vector<std::string>{"1:根据情报,这个小镇还有多名被困弱小,可怜又无助普通市民,我们得加快速度了.",
                                        "1:明白!!!"}));

    // The helper dereferences the look-up unchecked, so it may only be called for roles that have
    // a drop list; roles without one are checked as plain pointers further down.
    auto drops = [&](int role) {
        std::vector<std::array<int, 3>> out;
        for (const DropPropItem& d : *g.GetDropData(role)) out.push_back({d.PropType, d.MinCount, d.MaxCount});
        return out;
    };
    using D = std::vector<std::array<int, 3>>;
    // Each triple is prop type, least count and greatest count: {4, 3, 8} is prop 4 with a range
    // of 3 to 8. Vectors compare in order, so moving an entry within a list fails the test too.
    EXPECT_EQ(drops(2), (D{{4, 3, 8}, {1, 3, 5}, {2, 1, 3}}));
    EXPECT_EQ(drops(4), (D{{1, 10, 15}, {4, 15, 20}, {2, 1, 3}, {5, 1, 2}}));
    EXPECT_EQ(drops(3), (D{{1, 3, 8}, {4, 5, 10}, {5, 1, 5}, {8, 1, 2}, {2, 1, 2}}));
    EXPECT_EQ(drops(6), (D{{7, 1, 5}, {5, 3, 8}, {10, 8, 15}, {11, 3, 5}}));
    EXPECT_EQ(drops(7), (D{{12, 5, 13}, {9, 3, 6}, {11, 3, 5}, {8, 1, 5}}));
    // Roles 1 and 5 exist in the role table but have no drop list, so a known role is no promise
    // of a non-null result.
    EXPECT_EQ(g.GetDropData(1), nullptr);
    EXPECT_EQ(g.GetDropData(5), nullptr);
    EXPECT_EQ(g.InitMembers, (std::vector<std::int32_t>{2, 3}));
}

TEST_F(GlobalConfigTest, unknown_ids_give_none_and_only_the_role_lookup_logs) {
    const GlobalConfig& g = GlobalConfig::Instance();
    // The tables are loaded by the line above; clearing the log after that keeps messages from
    // loading out of the count of zero errors.
    Log::Reset();
    EXPECT_EQ(g.GetPropCfg(99), nullptr);
    EXPECT_EQ(g.GetPlotCfg(2), nullptr);
    EXPECT_EQ(g.GetDropData(99), nullptr);
    // This has to come before the role look-up, which logs an error of its own.
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
    EXPECT_EQ(g.GetRoleCfg(99), nullptr);
    EXPECT_TRUE(Log::Contains("不存在 role type:99", LogLevel::Error));
}

TEST_F(GlobalConfigTest, role_copies_share_no_health) {
    const RoleCfg* row = GlobalConfig::Instance().GetRoleCfg(2);
    RoleCfg a = row->Clone();
    RoleCfg b = row->Clone();
    // Takes 60 down to 5 in one copy. If Clone shared its storage, the other copy or the table row
    // would show 5 as well, and later clones would start with the reduced value.
    a.Blood -= 55;
    EXPECT_FLOAT_EQ(b.Blood, 60);
    EXPECT_FLOAT_EQ(row->Blood, 60);
}

}  // namespace
}  // namespace ot::test
