/*
 * Drives the main menu as a player would and reads back what it shows. SetUp installs a local
 * video service on top of the game fixture, LoadMenu brings up the scene, Tap sends pointer events
 * to a control found by its path, and the readers collect offers, bag slots, messages and box
 * texts from live objects. The accessors dereference what they find, so LoadMenu must have run
 * first. Input, quit request, sleep timeout and ad service are shared by the process, so SetUp and
 * TearDown both set them.
 */
#include "game/support/MenuTest.h"

#include "game/data/GlobalConfig.h"
#include "game/data/LocalStorage.h"
#include "game/flow/UIMainMenu.h"
#include "game/sound/SoundManager.h"
#include "game/ui/MsgBoxManager.h"
#include "game/ui/RedMessageComp.h"
#include "game/ui/UIBagItem.h"
#include "game/ui/UIOkMsgBox.h"
#include "game/ui/UIRewardVideo.h"
#include "game/ui/UIStore.h"
#include "game/ui/UIStoreBag.h"
#include "game/ui/UIStoreItem.h"
#include "platform/ads/AdService.h"
#include "platform/ads/LocalVideoService.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ot::test {

void MenuTest::SetUp() {
    GameTest::SetUp();
    Input::Reset();
    Application::ClearQuit();
    Screen::SetSleepTimeout(Screen::kSystemSetting);
    auto ads = std::make_unique<LocalVideoService>();
    // The service is owned by AdService after the move. This plain pointer has to be taken before
    // it and is good only until another service is installed.
    ads_ = ads.get();
    AdService::Install(std::move(ads));
}

void MenuTest::Restart() {
    // The old engine goes first, while the ad service is still installed, so nothing from the old
    // run can write to the preferences after they are cleared.
    engine_.reset();
    AdService::Install(nullptr);
    Log::Reset();
    Prefs::DeleteAll();
    GlobalConfig::Reset();
    Screen::SetSleepTimeout(Screen::kSystemSetting);
    EngineOptions options;
    options.assetRoots = {TestAssets(), OT_SOURCE_ASSETS, OT_GENERATED_ASSETS};
    options.settingsFile = std::filesystem::path(OT_SOURCE_ASSETS) / "ProjectSettings.json";
    engine_ = std::make_unique<Engine>(options);
    auto ads = std::make_unique<LocalVideoService>();
    ads_ = ads.get();
    AdService::Install(std::move(ads));
}

std::string MenuTest::PathOf(const GameObject& object) {
    std::string path = object.name();
    for (const Transform* t = object.transform().parent(); t != nullptr; t = t->parent()) {
        // Walks from the object up to the root, putting each parent in front: OkBox becomes
        // MsgBoxes/OkBox, then Canvas/MsgBoxes/OkBox.
        path = t->gameObject().name() + "/" + path;
    }
    return path;
}

void MenuTest::TearDown() {
    GameTest::TearDown();
    AdService::Install(nullptr);
    Screen::SetSleepTimeout(Screen::kSystemSetting);
    Input::Reset();
    Application::ClearQuit();
}

void MenuTest::LoadMenu() {
    // An ASSERT leaves only this helper. A failed load is recorded, but the calling test goes on.
    ASSERT_TRUE(engine().LoadSceneNow("main"));
    // The date is read from the fixture at each call, so a test can change the day while the menu
    // is open.
    if (UIRewardVideo* v = FindObjectOfType<UIRewardVideo>()) v->today = [this] { return date_; };
    Step();
}

Vec2 MenuTest::ScreenCentre(const std::string& path) {
    return Part<RectTransform>(path).worldRect().center();
}

void MenuTest::Tap(const std::string& path) {
    // Read once, so press and release land on the same point even if the press moves the control.
    const Vec2 at = ScreenCentre(path);
    ScriptedInput::Pointer(PointerEvent::Phase::Down, at, 0, 0);
    ScriptedInput::Pointer(PointerEvent::Phase::Up, at, 0, 1);
    Step(2);
}

UIMainMenu& MenuTest::menu() {
    return Part<UIMainMenu>("Canvas/Menu");
}
UIRewardVideo& MenuTest::video() {
    return Part<UIRewardVideo>("Canvas/Menu");
}
UIStore& MenuTest::store() {
    return *menu().store.get();
}
UIStoreBag& MenuTest::storeBag() {
    return *store().UIBag.get();
}
MsgBoxManager& MenuTest::boxes() {
    return *MsgBoxManager::Instance();
}
UIOkMsgBox& MenuTest::okBox() {
    return Part<UIOkMsgBox>("Canvas/MsgBoxes/OkBox");
}
AudioSource& MenuTest::uiSound() {
    return *SoundManager::Instance()->uiAs.get();
}

std::vector<UIStoreItem*> MenuTest::Offers() {
    std::vector<UIStoreItem*> offers;
    for (Transform* child : store().contRoot->children()) {
        // Destroyed children can stay in the list until the frame ends, so those being destroyed
        // are left out along with the hidden ones.
        if (!child->gameObject().activeSelf() || child->gameObject().isDestroying()) continue;
        if (UIStoreItem* item = child->gameObject().GetComponent<UIStoreItem>()) offers.push_back(item);
    }
    return offers;
}

std::vector<std::pair<int, std::string>> MenuTest::ShownSlots() {
    std::vector<std::pair<int, std::string>> shown;
    for (const Ref<UIBagItem>& item : storeBag().Items) {
        if (item && item->gameObject().activeSelf() && item->Cfg != nullptr) {
            shown.emplace_back(item->ShownType(), item->count->text());
        }
    }
    return shown;
}

std::vector<std::string> MenuTest::RedMessages() {
    std::vector<std::string> texts;
    for (const Ref<RectTransform>& r : boxes().redMsgComp->redTextList) {
        // A reference to a label that is already gone gives null and is skipped.
        if (RectTransform* rt = r.get()) texts.push_back(rt->gameObject().GetComponent<Text>()->text());
    }
    return texts;
}

bool MenuTest::BoxShown() {
    return okBox().gameObject().activeSelf();
}
std::string MenuTest::BoxTitle() {
    return okBox().title->text();
}
std::string MenuTest::BoxContent() {
    return okBox().content->text();
}

void MenuTest::GiveSaved(int coin, std::initializer_list<std::pair<int, int>> bag) {
    PlayerData& saved = GlobalConfig::Instance().PlayerData;
    saved.ClearBagProps();
    for (auto [type, count] : bag) ASSERT_TRUE(saved.BuyProp(0, std::make_shared<PropItemData>(type, count)));
    // Set after the purchases, so nothing BuyProp does to the coins can change the amount asked
    // for. The record is saved last, with bag and coins complete.
    saved.Coin = coin;
    LocalStorage::SavePlayerData(saved);
}

}  // namespace ot::test
