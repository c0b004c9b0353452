// The menu scene as shipped: it loads headless with every reference set, each of its handlers
// acts first and then plays "button" once, and from the menu on the screen never sleeps.
#include <gtest/gtest.h>

#include "game/flow/UIMainMenu.h"
#include "game/flow/UserData.h"
#include "game/sound/SoundAssets.h"
#include "game/sound/SoundManager.h"
#include "game/support/MenuTest.h"
#include "game/ui/MsgBoxManager.h"
#include "game/ui/UIBagItem.h"
#include "game/ui/UIOkMsgBox.h"
#include "game/ui/UIRewardVideo.h"
#include "game/ui/UIStore.h"
#include "game/ui/UIStoreBag.h"
#include "game/ui/UIStoreItem.h"
#include "game/ui/UIStoreTopBar.h"
#include "platform/ads/AdService.h"
#include "platform/ads/AdsTuning.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/Graphics.h"
#include "platform/ui/Button.h"

namespace ot::test {
namespace {

class MainMenuTest : public MenuTest {};

// Follows the references between the menu, the store and the boxes and compares the shared ones by
// address, so a reference set to the wrong object is caught as well as an empty one.
TEST_F(MainMenuTest, loads_headless_with_every_reference_of_the_menu_the_store_and_the_boxes_set) {
    LoadMenu();
    // One warning is enough to fail: the shipped menu must load without any.
    for (const LogEntry& e : Log::Entries()) EXPECT_LT(e.level, LogLevel::Warning) << e.text;
    UIMainMenu& m = menu();
    EXPECT_EQ(m.rewardComp.get(), &video());
    EXPECT_TRUE(m.storeBtn && m.startBtn && m.adBtn);
    EXPECT_EQ(video().m_Button.get(), m.adBtn.get());
    EXPECT_EQ(video().placementID, "rewardedVideo");
    UIStore& s = store();
    ASSERT_TRUE(s.TopBar && s.UIBag && s.contRoot && s.storeItemTmp);
    EXPECT_EQ(s.TopBar->store.get(), &s);
    EXPECT_TRUE(s.TopBar->coin && s.TopBar->closeBtn);
    ASSERT_GE(s.UIBag->Items.size(), 5u);
    for (const Ref<UIBagItem>& slot : s.UIBag->Items) {
        ASSERT_TRUE(slot);
        EXPECT_TRUE(slot->propIcon && slot->count && slot->lockMask && slot->selectedFrame);
        EXPECT_EQ(slot->uiBag.get(), nullptr) << "store slots belong to no in-game bag";
    }
    // The item template has to carry the component with its own references set, since the store's
    // items take their form from it.
    UIStoreItem* tmp = s.storeItemTmp->GetComponent<UIStoreItem>();
    ASSERT_NE(tmp, nullptr);
    EXPECT_TRUE(tmp->icon && tmp->count && tmp->price && tmp->btn);
    // The template lies directly under the container that holds the items.
    EXPECT_EQ(&s.storeItemTmp->transform().parent()->gameObject(), &s.contRoot->gameObject());

    EXPECT_EQ(boxes().msgBoxPrefabDict.at(EMsgBox::Ok).get(), &okBox().gameObject());
    EXPECT_TRUE(okBox().closeBtn && okBox().okBtn && okBox().title && okBox().content);
    SoundAssets& clips = *SoundManager::Instance()->soundAssets.get();
    for (const char* name : {"bgm", "button", "click", "get_gold"}) EXPECT_NE(clips.GetClip(name), nullptr) << name;
    ASSERT_NE(UserData::Instance(), nullptr);
    EXPECT_NE(UserData::Instance()->GetPlayerPrefab(), nullptr);
}

// The order cannot be read from the end state, so each probe notes the play count at the moment
// the action reaches it. A count equal to the one before the tap means that the sound came later.
TEST_F(MainMenuTest, each_handler_acts_first_then_plays_button_once) {
    // Records how often the interface source had played when the action reached it.
    struct PlaysWhenEnabled : Behaviour {
        int seen = -1;
        // Runs when the store is switched on, which is the action of the store button.
        void OnEnable() override { seen = SoundManager::Instance()->uiAs->playCount(); }
    };
    struct RecordingService : RewardedVideoService {
        int seen = -1;
        // Supported, initialized and ready, so that a tap on the ad button gets as far as Show.
        bool isSupported() const override { return true; }
        void Initialize(std::string_view, bool) override {}
        bool isInitialized() const override { return true; }
        bool IsReady(std::string_view) override { return true; }
        // The callback is not called, so the ad counts as still running and its button stays
        // disabled, which the case below takes as the sign that it acted.
        void Show(std::string_view, ResultCallback) override { seen = SoundManager::Instance()->uiAs->playCount(); }
    };
    auto recorder = std::make_unique<RecordingService>();
    // Taken before the pointer is moved into AdService, which owns the recorder from then on.
    RecordingService& service = *recorder;
    // Installed before the menu loads, so the menu meets this service from its first frame.
    AdService::Install(std::move(recorder));
    LoadMenu();
    PlaysWhenEnabled& storeProbe = store().gameObject().AddComponent<PlaysWhenEnabled>();
    Step();

    struct Case {
        const char* button;
        std::function<int()> seenByAction;  // -1 while the action has not run
        std::function<bool()> acted;
    };
    const Case cases[] = {
        {"Canvas/Menu/StoreBtn", [&] { return storeProbe.seen; }, [&] { return store().gameObject().activeSelf(); }},
        {"Canvas/Menu/AdBtn", [&] { return service.seen; },
         [&] { return !Part<Button>("Canvas/Menu/AdBtn").interactable(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The store must be off before every tap, or switching it on would not call OnEnable.
        store().gameObject().SetActive(false);
        // An earlier ad leaves the button disabled, and a disabled one would not take the tap.
        Part<Button>("Canvas/Menu/AdBtn").SetInteractable(true);
        // Read after the resets and right before the tap, so nothing but the tap can raise the
        // count.
        const int before = uiSound().playCount();
        Tap(c.button);
        EXPECT_TRUE(c.acted());
        EXPECT_EQ(c.seenByAction(), before) << "the action ran before the sound";
        // Exactly one more: a second play for the same tap would fail here.
        EXPECT_EQ(uiSound().playCount(), before + 1);
        EXPECT_EQ(uiSound().clip()->name(), "button");
    }

    // Starting a game: the load is asked for (it happens at the end of the frame), then the sound.
    const int before = uiSound().playCount();
    // Click acts without running a frame, which leaves a moment to look between the request for
    // the scene and its loading.
    ASSERT_TRUE(Part<Button>("Canvas/Menu/StartBtn").Click());
    EXPECT_EQ(uiSound().playCount(), before + 1);
    EXPECT_EQ(uiSound().clip()->name(), "button");
    // The sound has already played while the menu is still the active scene; the next step
    // completes the change.
    EXPECT_EQ(SceneManager::activeSceneName(), "main");
    Step();
    EXPECT_EQ(SceneManager::activeSceneName(), "game");
}

// The loaded scene has created its objects but run no frame, so the timeout is still the system's;
// the first step runs the start hooks, which change it.
TEST_F(MainMenuTest, the_screen_stops_sleeping_once_the_menu_starts) {
    EXPECT_EQ(Screen::sleepTimeout(), Screen::kSystemSetting);
    ASSERT_TRUE(engine().LoadSceneNow("main"));
    EXPECT_EQ(Screen::sleepTimeout(), Screen::kSystemSetting) << "set at start, not at creation";
    Step();
    EXPECT_EQ(Screen::sleepTimeout(), Screen::kNeverSleep);
}

}  // namespace
}  // namespace ot::test
