// The bot on the shipped scenes: through the inputs a person has, it picks props up from the
// street, kills zombies and passes level 1 of the story, and clears the endless mode's first wave.
#include <gtest/gtest.h>

#include "game/bot/Bot.h"
#include "game/data/RunStats.h"
#include "game/flow/EndlessMode.h"
#include "game/flow/GameLogic.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/props/BaseProp.h"
#include "game/props/PropManager.h"
#include "game/props/RolePropComponent.h"
#include "game/roles/Player.h"
#include "game/support/GameTest.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"

namespace ot::test {
namespace {

class BotTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Input::Reset();
    }
    void TearDown() override {
        GameTest::TearDown();
        Input::Reset();
    }
};

TEST_F(BotTest, the_bot_picks_up_a_prop_kills_zombies_and_passes_level_one_of_the_shipped_game) {
    Random::InitState(11);
    auto stats = std::make_unique<RunStats>();
    RunStats& seen = *stats;
    engine().AddSystem(std::move(stats));
    auto bot = std::make_unique<Bot>(11);
    Bot& player = *bot;
    engine().AddSystem(std::move(bot));
    ASSERT_TRUE(engine().LoadSceneNow("game"));
    bool pickedUp = false;
    for (int second = 0; second < 240 && seen.levelsPassed() == 0 && !seen.dead(); ++second) {
        RunFor(1.0f);
        const GameLogic* logic = GameLogic::Instance();
        if (logic != nullptr && logic->GetPlayer() != nullptr && logic->GetPlayer()->PropComp &&
            logic->GetPlayer()->PropComp->PropCount() > 0) {
            pickedUp = true;
        }
    }
    int kills = 0;
    for (const auto& [type, n] : seen.kills()) kills += n;
    EXPECT_TRUE(pickedUp) << "the bag starts empty on a first game";
    EXPECT_GE(kills, 8) << "level 1 asks for 8";
    EXPECT_GE(seen.levelsPassed(), 1);
    ASSERT_NE(LevelManager::Instance(), nullptr);
    EXPECT_GE(LevelManager::Instance()->curLevelData->Index, 2);
    EXPECT_GT(player.shots(), 0);
}

// A yard with the game's wiring and no enemy (tests/assets/Scenes/bot_yard): the old man at the
// centre with a full bag of five weak kinds, one prop lying 8 units east.
TEST_F(BotTest, with_a_full_bag_the_bot_drops_its_worst_kind_only_for_a_much_better_prop) {
    const struct {
        int streetProp;
        bool swapped;
        const char* why;
    } cases[] = {
        // (in this order: a scene change saves the bag of the game it ends over the one set for the next)
        {8, false, "a grenade is worth no more than anything in the bag"},
        {1, true, "a shotgun (55 damage every 0.5 s) is worth far more than the pistol"},
    };
    auto bot = std::make_unique<Bot>(5);
    Bot& player = *bot;
    engine().AddSystem(std::move(bot));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const int dropsBefore = player.drops();
        PlayerData& saved = GlobalConfig::Instance().PlayerData;
        saved.ClearBagProps();
        // pistol, fire charm, thunder charm, plasma gun, ninja darts: the pistol scores least
        for (const int type : {4, 5, 7, 9, 10}) ASSERT_TRUE(saved.BuyProp(0, std::make_shared<PropItemData>(type, 9)));
        ASSERT_TRUE(engine().LoadSceneNow("bot_yard"));
        Step();
        GameLogic& logic = *GameLogic::Instance();
        ASSERT_NE(logic.PropMng()->SpawnProp(c.streetProp, Vec3(8.0f, 0.0f, 0.0f), 4), nullptr);
        const RolePropComponent& bag = *logic.GetPlayer()->PropComp;
        ASSERT_EQ(bag.PropCount(), 5);
        for (int frame = 0; frame < 600 && !bag.AllProps().contains(c.streetProp); ++frame) Step();
        EXPECT_EQ(bag.AllProps().contains(c.streetProp), c.swapped);
        EXPECT_EQ(bag.AllProps().contains(4), !c.swapped) << "the pistol is the kind dropped";
        EXPECT_EQ(bag.PropCount(), 5);
        EXPECT_EQ(player.drops() - dropsBefore, c.swapped ? 1 : 0);
        bool pistolOnStreet = false;
        for (const auto& [id, prop] : logic.PropMng()->floorProps()) {
            pistolOnStreet |= prop && prop->Cfg != nullptr && prop->Cfg->PropType == 4;
        }
        EXPECT_EQ(pistolOnStreet, c.swapped);
    }
}

TEST_F(BotTest, the_bot_clears_the_first_wave_of_the_shipped_endless_scene) {
    Random::InitState(11);
    auto stats = std::make_unique<RunStats>();
    RunStats& seen = *stats;
    engine().AddSystem(std::move(stats));
    engine().AddSystem(std::make_unique<Bot>(11, Bot::Mode::Endless));
    ASSERT_TRUE(engine().LoadSceneNow("endless"));
    for (int second = 0; second < 150 && !seen.dead(); ++second) {
        RunFor(1.0f);
        if (EndlessMode::Instance() != nullptr && EndlessMode::Instance()->wave() >= 2) break;
    }
    int kills = 0;
    for (const auto& [type, n] : seen.kills()) kills += n;
    ASSERT_NE(EndlessMode::Instance(), nullptr);
    EXPECT_GE(EndlessMode::Instance()->wave(), 2) << "wave 1 is 14 zombies";
    EXPECT_GE(kills, 14);
    EXPECT_FALSE(seen.dead());
}

}  // namespace
}  // namespace ot::test
