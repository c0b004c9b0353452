// The game controller: what it publishes, the survival clock, the end of a game (count-down,
// reward, game-over box, back to the menu) and what leaving the scene writes into the saved bag.
#include <gtest/gtest.h>

#include <cmath>

#include "game/data/GlobalConfig.h"
#include "game/data/LocalStorage.h"
#include "game/flow/GameLogic.h"
#include "game/props/BaseProp.h"
#include "game/props/PropManager.h"
#include "game/props/RolePropComponent.h"
#include "game/roles/Player.h"
#include "game/ui/MsgBoxManager.h"
#include "game/ui/SmallGameTest.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIOkMsgBox.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Text.h"

namespace ot::test {
namespace {

class GameLogicTest : public SmallGameTest {
protected:
    std::string Clock() { return hud().uiLiveTime->text(); }
    bool BoxShown() { return okBox().gameObject().activeSelf(); }
    PlayerData& Saved() { return GlobalConfig::Instance().PlayerData; }
    std::string StoredRecord() { return Prefs::GetString(LocalStorage::kPlayerDataKey); }
    void KillPlayer() {
        PropCfg blow;
        blow.Damage = 100000;
        player().BeHit(nullptr, blow);
        ASSERT_TRUE(player().IsDead());
    }
    /// The clock readings from the death until the box opens (one per change), and the seconds that took.
    std::pair<std::vector<std::string>, float> CountDownAfterDeath() {
        std::vector<std::string> shown;
        const float diedAt = Time::time();
        for (int frame = 0; frame < 120 && !BoxShown(); ++frame) {
            Step();
            EXPECT_GE(logic().gamePassTime, 0);
            if (shown.empty() || shown.back() != Clock()) shown.push_back(Clock());
        }
        return {shown, Time::time() - diedAt};
    }
    /// The saved bag as (kind, count) pairs, in its order.
    std::vector<std::pair<int, int>> SavedBag() {
        std::vector<std::pair<int, int>> bag;
        if (Saved().BagProps) {
            for (const auto& [type, item] : *Saved().BagProps) bag.emplace_back(type, item->Count);
        }
        return bag;
    }
};

TEST_F(GameLogicTest, at_creation_it_publishes_itself_the_layer_masks_and_its_prop_manager) {
    LoadGame();
    EXPECT_EQ(GameLogic::RoleLayerMask, 1u << LayerMask::NameToLayer("Role"));
    EXPECT_EQ(GameLogic::EffectLayerMask, 1u << LayerMask::NameToLayer("PropEffect"));
    EXPECT_EQ(GameLogic::PropObstacleMask, 1u << LayerMask::NameToLayer("PropObstacleMask"));
    EXPECT_EQ(logic().PropMng(), logic().gameObject().GetComponent<PropManager>());
    EXPECT_EQ(logic().RoleRoot.get(), &GameObject::Find("RoleRoot")->transform());

    // Without a layout value the role root is found by its name.
    GameObject& root = Make("RoleRoot");
    GameLogic& bare = Make("Controller").AddComponent<GameLogic>();
    EXPECT_EQ(GameLogic::Instance(), &bare);
    EXPECT_NE(bare.RoleRoot.get(), nullptr);
    EXPECT_EQ(bare.RoleRoot->gameObject().name(), root.name());
    EXPECT_EQ(bare.PropMng(), nullptr);
}

TEST_F(GameLogicTest, the_player_starts_at_the_start_point_and_the_clock_reads_n_plus_one_after_n_seconds) {
    LoadGame();
    EXPECT_EQ(player().transform().position(), Vec3(3, 0, 4));
    EXPECT_EQ(logic().gamePassTime, 1);
    EXPECT_EQ(Clock(), "00:01");
    const struct {
        float seconds;
        const char* clock;
    } readings[] = {{0.95f, "00:01"}, {1.0f, "00:02"}, {2.0f, "00:03"}};
    const float start = Time::time() - Time::deltaTime();
    for (const auto& r : readings) {
        RunFor(start + r.seconds + 0.001f - Time::time());
        EXPECT_EQ(Clock(), r.clock) << "after " << r.seconds << " s";
    }
}

TEST_F(GameLogicTest, a_death_counts_the_clock_down_by_ten_a_tenth_then_saves_the_reward_and_shows_the_box) {
    const struct {
        int clock;
        std::vector<std::string> shown;  // readings from the first tick until the box opens
        int reward;
    } cases[] = {
        {25, {"00:15", "00:05", "00:00"}, 2},
        {10, {"00:00"}, 1},
        {1, {"00:00"}, 0},
        {0, {"00:00"}, 0},
        {129,
         {"01:59", "01:49", "01:39", "01:29", "01:19", "01:09", "00:59", "00:49", "00:39", "00:29", "00:19", "00:09",
          "00:00"},
         12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("clock " + std::to_string(c.clock));
        FreshStart();
        LoadGame();
        const std::string before = StoredRecord();
        logic().gamePassTime = c.clock;
        KillPlayer();
        const auto [shown, seconds] = CountDownAfterDeath();
        ASSERT_TRUE(BoxShown());
        EXPECT_EQ(shown, c.shown);
        // One tick per reading after the first, then the tick that finishes: the first comes at once.
        const float finishTick = c.clock >= 1 ? 0.1f * static_cast<float>(c.shown.size()) : 0.0f;
        EXPECT_NEAR(seconds, finishTick, 1.5f / 60.0f);
        EXPECT_EQ(logic().winGolds, c.reward);
        EXPECT_EQ(okBox().title->text(), "游戏结束");
        EXPECT_EQ(okBox().content->text(), "生存时间奖励 [" + std::to_string(c.reward) + "]金币");
        EXPECT_EQ(Saved().Coin, 5 + c.reward);
        if (c.reward == 0) {
            EXPECT_EQ(StoredRecord(), before) << "nothing is saved for no gold";
        }
        EXPECT_NE(StoredRecord().find("\"Coin\":" + std::to_string(5 + c.reward)), std::string::npos);
        // The clock stands at zero from now on and the gold counter climbs to the new total.
        RunFor(2.0f);
        EXPECT_EQ(Clock(), "00:00");
        EXPECT_EQ(hud().uiCoin->text(), std::to_string(5 + c.reward));
        EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
    }
}

TEST_F(GameLogicTest, the_survival_reward_saturates_at_the_gold_limit) {
    LoadGame();
    Saved().Coin = INT32_MAX - 3;
    logic().gamePassTime = 100;
    KillPlayer();
    CountDownAfterDeath();
    ASSERT_TRUE(BoxShown());
    EXPECT_EQ(okBox().content->text(), "生存时间奖励 [10]金币");
    EXPECT_EQ(Saved().Coin, INT32_MAX);
    EXPECT_NE(StoredRecord().find("\"Coin\":" + std::to_string(INT32_MAX)), std::string::npos);
}

TEST_F(GameLogicTest, ok_on_the_game_over_box_returns_to_the_menu_or_quits_without_one) {
    for (const bool withMenu : {true, false}) {
        SCOPED_TRACE(withMenu ? "with a menu scene" : "without a menu scene");
        FreshStart(withMenu);
        LoadGame();
        logic().gamePassTime = 10;
        KillPlayer();
        RunFor(0.5f);
        ASSERT_TRUE(BoxShown());
        EXPECT_TRUE(GameObject::Find("Mask") != nullptr) << "the mask is shown behind the box";
        // The mask keeps taps from the HUD behind it: the exit button does nothing now.
        Tap("ExitBtn");
        EXPECT_EQ(SceneManager::activeSceneName(), "small_game");
        EXPECT_FALSE(Application::quitRequested());

        Tap("MsgBoxes/OkBox/OkBtn");
        if (withMenu) {
            EXPECT_EQ(SceneManager::activeSceneName(), "main");
            EXPECT_NE(GameObject::Find("MenuMarker"), nullptr);
            EXPECT_EQ(GameLogic::Instance(), nullptr);
            EXPECT_FALSE(Application::quitRequested());
        } else {
            EXPECT_TRUE(Application::quitRequested());
            EXPECT_EQ(SceneManager::activeSceneName(), "small_game");
            EXPECT_FALSE(BoxShown()) << "OK closes the box after its action";
            EXPECT_EQ(GameObject::Find("Mask"), nullptr);
            Application::ClearQuit();
        }
    }
}

TEST_F(GameLogicTest, leaving_alive_writes_the_inventory_into_the_saved_bag_and_leaving_dead_leaves_it_empty) {
    for (const bool dies : {false, true}) {
        SCOPED_TRACE(dies ? "after a death" : "alive");
        FreshStart();
        GiveBag({{1, 5}, {4, 3}});
        LoadGame();
        EXPECT_TRUE(SavedBag().empty()) << "the game takes the saved bag";
        EXPECT_NE(StoredRecord().find("\"BagProps\":{}"), std::string::npos);
        // A prop picked up on the way, and one shot of the shotgun in hand.
        logic().PropMng()->SpawnProp(8, player().transform().position(), 2);
        RunFor(0.5f);  // the shotgun's cooldown runs from the start of the clock
        ASSERT_TRUE(player().PropComp->AllProps().contains(8));
        ASSERT_TRUE(player().UseProp());
        if (dies) KillPlayer();
        engine().Shutdown();
        const std::vector<std::pair<int, int>> expected =
            dies ? std::vector<std::pair<int, int>>{} : std::vector<std::pair<int, int>>{{1, 4}, {4, 3}, {8, 2}};
        EXPECT_EQ(SavedBag(), expected);
        // And so it reads on the next start.
        GlobalConfig::Reset();
        ReopenStore();
        EXPECT_EQ(SavedBag(), expected);
    }
}

TEST_F(GameLogicTest, a_random_point_near_the_player_lies_within_reach_at_his_height_or_is_his_own_position) {
    LoadGame();
    player().transform().SetPosition({3, 0.25f, 4});
    // No walkable ground in this scene: thirty tries, then the player's own position.
    EXPECT_EQ(logic().GetPlayerRandomPoint(5.0f), Vec3(3, 0.25f, 4));

    GameObject& ground = Make("ground");
    ground.SetLayer(LayerMask::NameToLayer("Ground"));
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({40, 1, 40});
    ASSERT_TRUE(NavMesh::Bake());
    for (const float mul : {1.0f, 6.0f}) {
        bool moved = false;
        for (int i = 0; i < 20; ++i) {
            const Vec3 p = logic().GetPlayerRandomPoint(mul);
            EXPECT_FLOAT_EQ(p.y, 0.25f);
            EXPECT_LE(std::hypot(p.x - 3.0f, p.z - 4.0f), mul + 1e-4f);
            moved = moved || p != Vec3(3, 0.25f, 4);
        }
        EXPECT_TRUE(moved) << "points are drawn, not the player's position, once a mesh exists";
    }
}

}  // namespace
}  // namespace ot::test
