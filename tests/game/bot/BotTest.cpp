// The bot on the shipped game scene: through the inputs a person has, it picks props up from the
// street, kills zombies and passes level 1.
#include <gtest/gtest.h>

#include "game/bot/Bot.h"
#include "game/data/RunStats.h"
#include "game/flow/GameLogic.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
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

}  // namespace
}  // namespace ot::test
