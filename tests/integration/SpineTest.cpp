// One game, end to end, headless and scripted: the player walks into a lightning charm, strikes a
// zombie until it dies, collects what it drops, dies to a scripted hit, and the saved record ends
// with the gold of the kill plus the survival reward.
#include <gtest/gtest.h>

#include "game/ai/AIAgent.h"
#include "game/data/GlobalConfig.h"
#include "game/flow/GameLogic.h"
#include "game/props/BaseProp.h"
#include "game/props/PropManager.h"
#include "game/props/RolePropComponent.h"
#include "game/roles/Player.h"
#include "game/support/GameTest.h"
#include "game/ui/MsgBoxManager.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIOkMsgBox.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace ot::test {
namespace {

constexpr int kCharm = 7;  // a lightning strike on the nearest role within 6 units, 55 damage

class SpineTest : public GameTest {
protected:
    // Walks north (W held) until `done` or the time runs out.
    template <class Done>
    bool WalkNorthUntil(Done done, float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f);
        for (int f = 0; f < frames; ++f) {
            if (done()) {
                ScriptedInput::KeyUp(KeyCode::W);
                Step();
                return true;
            }
            if (f == 0) ScriptedInput::KeyDown(KeyCode::W);
            Step();
        }
        ScriptedInput::KeyUp(KeyCode::W);
        Step();
        return done();
    }
};

TEST_F(SpineTest, a_whole_game_pays_the_kill_and_the_survival_reward) {
    ASSERT_TRUE(engine().LoadSceneNow("spine_test"));
    Step(2);
    GameLogic* logic = GameLogic::Instance();
    ASSERT_NE(logic, nullptr);
    Player* player = logic->GetPlayer();
    ASSERT_NE(player, nullptr);
    const std::int32_t goldAtStart = GlobalConfig::Instance().PlayerData.Coin;

    // A zombie stands north of the charm, in reach of its strike.
    const RoleCfg* zombieRow = GlobalConfig::Instance().GetRoleCfg(2);
    AIAgent* zombie = Role::CreateRole<AIAgent>(*zombieRow, false);
    ASSERT_NE(zombie, nullptr);
    zombie->Camp = ECampType::Enemy;
    zombie->transform().SetPosition({0.0f, 0.0f, 7.0f});
    zombie->SetActive(true);
    Ref<Role> zombieRef(zombie);

    // The charm appears a second after the start; walking into it picks it up and equips it.
    RunFor(1.1f);
    ASSERT_EQ(logic->PropMng()->floorPropCount(), 1u);
    ASSERT_TRUE(WalkNorthUntil([&] { return player->PropComp->AllProps().contains(kCharm); }, 3.0f));
    Step(2);
    BaseProp* hand = player->PropComp->CurHandProp();
    ASSERT_NE(hand, nullptr) << "the bag selects the first kind picked up";
    EXPECT_EQ(hand->Cfg->PropType, kCharm);

    // Two strikes, a cooldown apart, kill the zombie (60 health, 55 a strike). A new object of a
    // kind is ready once the clock has passed its cooldown, so the overlay may hold the button first.
    Button* use = logic->UIMain->useBtn.get();
    ASSERT_NE(use, nullptr);
    // (The overlay counts in 0.1 s ticks, the first at once, so it frees the button up to a tick
    // before the prop is ready.)
    for (int f = 0; f < 300 && !use->interactable(); ++f) Step();
    RunFor(0.2f);
    EXPECT_TRUE(use->Click());
    Step();
    EXPECT_FLOAT_EQ(zombie->Property().Blood, 5.0f);
    EXPECT_FALSE(use->interactable()) << "the cooldown overlay locks the button";
    RunFor(4.1f);
    EXPECT_TRUE(use->interactable());
    EXPECT_TRUE(use->Click());
    Step();
    EXPECT_TRUE(zombie->IsDead());
    const std::int32_t killGold = GlobalConfig::Instance().PlayerData.Coin - goldAtStart;
    EXPECT_GE(killGold, 0);
    EXPECT_LE(killGold, 4);
    EXPECT_EQ(logic->PropMng()->floorPropCount(), 1u) << "the zombie dropped one prop";

    // The body goes 5 s after death; then the player walks over the drop and collects it.
    RunFor(5.2f);
    EXPECT_FALSE(zombieRef);
    const std::size_t kindsBefore = player->PropComp->AllProps().size();
    ASSERT_TRUE(WalkNorthUntil([&] { return logic->PropMng()->floorPropCount() == 0; }, 4.0f));
    EXPECT_GE(player->PropComp->AllProps().size(), kindsBefore);

    // A scripted lethal hit ends the game: the clock counts down and the reward is saved.
    const std::int32_t clock = logic->gamePassTime;
    ASSERT_GE(clock, 10);
    PropCfg lethal;
    lethal.Damage = 1000;
    player->BeHit(nullptr, lethal);
    EXPECT_TRUE(player->IsDead());
    RunFor(0.1f * static_cast<float>(clock / 10 + 3));
    const std::int32_t reward = clock / 10;
    EXPECT_EQ(GlobalConfig::Instance().PlayerData.Coin, goldAtStart + killGold + reward);
    EXPECT_EQ(Prefs::GetString("PlayerData"), GlobalConfig::Instance().PlayerData.ToJson()) << "all saved";

    auto* box = dynamic_cast<UIOkMsgBox*>(MsgBoxManager::Instance()->curMsgBox.get());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->gameObject().activeInHierarchy());
    EXPECT_EQ(box->title->text(), "游戏结束");
    EXPECT_EQ(box->content->text(), "生存时间奖励 [" + std::to_string(reward) + "]金币");

    // Leaving after the death keeps the saved bag empty: what was carried is gone.
    engine().Shutdown();
    ReopenStore();
    GlobalConfig::Reset();
    EXPECT_TRUE(GlobalConfig::Instance().PlayerData.BagProps->empty());
    EXPECT_EQ(GlobalConfig::Instance().PlayerData.Coin, goldAtStart + killGold + reward);
}

}  // namespace
}  // namespace ot::test
