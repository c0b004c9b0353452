// The shipped game scene, headless: it loads without a complaint, every reference the controller,
// the HUD, the bag and the message boxes need is set, and its first seconds run clean.
#include <gtest/gtest.h>

#include "game/ai/PropSpawnPoint.h"
#include "game/flow/GameLogic.h"
#include "game/props/PropManager.h"
#include "game/roles/CDComponent.h"
#include "game/roles/Player.h"
#include "game/settings/GameSettings.h"
#include "game/sound/SoundAssets.h"
#include "game/sound/SoundManager.h"
#include "game/support/GameTest.h"
#include "game/ui/MsgBoxManager.h"
#include "game/ui/RedMessageComp.h"
#include "game/ui/UIBag.h"
#include "game/ui/UIBagItem.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIMissionPanel.h"
#include "game/ui/UIOkMsgBox.h"
#include "game/ui/UIRedText.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ot::test {
namespace {

// Loads the real scene anew for each test and steps one frame, so that start-up code has run
// before anything is read. From there the tests go from wiring to behaviour: references first,
// then three seconds of play, a death with its message box, and the music volume. They reach the
// scene through its singletons, and the log serves as a common witness that nothing complained on
// the way.
class ShippedGameSceneTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(engine().LoadSceneNow("game"));
        Step();
    }
    // Goes through the whole log kept so far, so a warning from loading counts as much as a later
    // one. Levels are ordered by severity, and each entry at Warning or above fails with its own
    // text.
    static void ExpectNoComplaints() {
        for (const LogEntry& e : Log::Entries()) EXPECT_LT(e.level, LogLevel::Warning) << e.text;
    }
};

TEST_F(ShippedGameSceneTest, loads_headless_with_every_reference_of_the_controller_and_the_hud_set) {
    ExpectNoComplaints();
    GameLogic* logic = GameLogic::Instance();
    ASSERT_NE(logic, nullptr);
    EXPECT_TRUE(logic->UIMain && logic->player && logic->playerInitPoint && logic->EffectResMng && logic->RoleRoot);
    EXPECT_NE(logic->PropMng(), nullptr);
    // Layers are looked up by name at run time, where a misspelt or dropped one gives a negative
    // number and no build error.
    for (const char* layer : {"Role", "PropEffect", "PropObstacleMask", "Ignore Raycast"}) {
        EXPECT_GE(LayerMask::NameToLayer(layer), 0) << layer;
    }

    Player& player = *logic->GetPlayer();
    EXPECT_EQ(player.gameObject().tag(), "Player");
    EXPECT_EQ(player.Camp, ECampType::Player);
    EXPECT_EQ(player.transform().position(), logic->playerInitPoint->position());
    EXPECT_NE(player.transform().Find("black_man/handPoint"), nullptr);

    UIMain& hud = *logic->UIMain.get();
    EXPECT_TRUE(hud.Bag && hud.MissionPanel && hud.useBtn && hud.dropBtn && hud.pickBtn && hud.exitBtn && hud.uiCoin &&
                hud.uiLiveTime && hud.CDComp && hud.curPropIcon);
    // Being set is not enough here: the HUD has to show the same player the controller owns.
    EXPECT_EQ(hud.player.get(), &player);
    EXPECT_TRUE(hud.MissionPanel->title && hud.MissionPanel->content);
    EXPECT_EQ(hud.CDComp->curBtn.get(), hud.useBtn.get()) << "the overlay locks the use button";
    ASSERT_NE(hud.CDComp->fillImage.get(), nullptr);
    EXPECT_EQ(hud.CDComp->fillImage->type(), ImageType::Filled);
    EXPECT_EQ(hud.uiCoin->transform().parent()->gameObject().GetComponentInParent<Canvas>()->scaleFactor(), 1.0f);

    UIBag& bag = *hud.Bag.get();
    ASSERT_GE(bag.items.size(), 5u);
    for (std::size_t i = 0; i < bag.items.size(); ++i) {
        // Adds the slot number to every failure inside the loop, since the checks read the same
        // for each slot.
        SCOPED_TRACE("slot " + std::to_string(i));
        const UIBagItem* item = bag.items[i].get();
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->propIcon && item->count && item->lockMask && item->selectedFrame);
        EXPECT_NE(item->GetComponent<Button>(), nullptr);
        EXPECT_EQ(item->uiBag.get(), &bag);
        // A slot's own number has to agree with its place in the list, counted from 0.
        EXPECT_EQ(item->Index(), static_cast<int>(i));
    }

    MsgBoxManager* boxes = MsgBoxManager::Instance();
    ASSERT_NE(boxes, nullptr);
    ASSERT_NE(boxes->mask.get(), nullptr);
    EXPECT_FALSE(boxes->mask->activeSelf());
    // at() throws on a missing key, so the entry is counted first and its absence ends the test
    // with a plain failure.
    ASSERT_EQ(boxes->msgBoxPrefabDict.count(EMsgBox::Ok), 1u);
    // Despite the dictionary's name the entry is the box that appears on screen: the death test
    // reads activeSelf from this same object. It therefore has to start switched off.
    const UIOkMsgBox* ok = boxes->msgBoxPrefabDict.at(EMsgBox::Ok)->GetComponent<UIOkMsgBox>();
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->title && ok->content && ok->okBtn);
    EXPECT_FALSE(ok->gameObject().activeSelf());
    ASSERT_TRUE(boxes->redMsgComp && boxes->redMsgComp->textPrefab);
    const GameObject& red = *boxes->redMsgComp->textPrefab.get();
    const RectTransform* band = red.GetComponent<RectTransform>();
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->anchorMin(), Vec2(0, 0)) << "a band stretched over the screen";
    EXPECT_EQ(band->anchorMax(), Vec2(1, 1));
    EXPECT_TRUE(red.GetComponent<Text>() && red.GetComponent<UIRedText>());

    SoundManager* sounds = SoundManager::Instance();
    ASSERT_TRUE(sounds && sounds->soundAssets);
    for (const char* clip : {"button", "get_gold"}) EXPECT_NE(sounds->soundAssets->GetClip(clip), nullptr) << clip;
}

TEST_F(ShippedGameSceneTest, its_first_seconds_run_clean_with_the_clock_running_and_props_near_the_start) {
    RunFor(3.0f);
    ExpectNoComplaints();
    GameLogic& logic = *GameLogic::Instance();
    // Three seconds of play read as four. That fits a clock whose first tick comes at the start:
    // ticks at 0, 1, 2 and 3 s.
    EXPECT_EQ(logic.UIMain->uiLiveTime->text(), "00:04");
    EXPECT_EQ(logic.UIMain->uiCoin->text(), "5");
    // The first check comes after 1 s and a point keeps just one prop lying, so after 3 s with
    // nothing picked up the two counts must be equal.
    EXPECT_EQ(logic.PropMng()->floorPropCount(), FindObjectsOfType<PropSpawnPoint>().size())
        << "every spawn point put out its first prop";
}

TEST_F(ShippedGameSceneTest, a_death_ends_with_the_game_over_box_whose_ok_leaves_the_game) {
    RunFor(1.0f);
    GameLogic& logic = *GameLogic::Instance();
    PropCfg blow;
    // Far more than any health, so a single blow kills; no attacker is given.
    blow.Damage = 100000;
    logic.GetPlayer()->BeHit(nullptr, blow);
    // The box does not have to be up in the frame of the death; half a second leaves room for what
    // comes before it.
    RunFor(0.5f);
    const UIOkMsgBox& box = *MsgBoxManager::Instance()->msgBoxPrefabDict.at(EMsgBox::Ok)->GetComponent<UIOkMsgBox>();
    ASSERT_TRUE(box.gameObject().activeSelf());
    EXPECT_EQ(box.title->text(), "游戏结束");
    // The player lived for little more than a second, too short for any reward.
    EXPECT_EQ(box.content->text(), "生存时间奖励 [0]金币");
    // OK leads to the main menu where that scene file exists and quits otherwise, so the test
    // first finds out which of the two to expect.
    const bool menuExists = !Resources::FindFile("Scenes/main", {".json"}).empty();
    ASSERT_TRUE(box.okBtn->Click());
    Step();
    if (menuExists) {
        EXPECT_EQ(SceneManager::activeSceneName(), "main");
    } else {
        EXPECT_TRUE(Application::quitRequested());
        // The quit request is static and would still stand in the next test.
        Application::ClearQuit();
    }
    ExpectNoComplaints();
}

TEST_F(ShippedGameSceneTest, the_town_plays_its_own_music_loop_under_the_music_volume) {
    SoundManager* sound = SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    AudioSource* music = sound->bgAudioSource.get();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->clip(), nullptr);
    EXPECT_NE(music->clip()->path().find("bgm_game"), std::string::npos) << music->clip()->path();
    EXPECT_TRUE(music->loop());
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->group(), AudioGroup::Music);
    // The gain is measured, not assumed, so other factors in it cancel out. Half of it is right
    // for a setting of 50 because the music volume stands at 100 before the change.
    const float full = music->effectiveGain();
    ASSERT_TRUE(GameSettings::Change("music_volume", "50"));
    Step();
    EXPECT_NEAR(music->effectiveGain(), full * 0.5f, 1e-4f);
    // Settings are static too, so the halved volume must not stay behind for later tests.
    GameSettings::InstallInMemory();
}

}  // namespace
}  // namespace ot::test
