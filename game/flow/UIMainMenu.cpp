/*
 * Binds the menu's buttons to their handlers and lets keys and controllers work the same buttons.
 * Start does the binding once, including the close buttons of the message boxes; after that clicks
 * arrive through the listeners. Update turns Up, Down and Confirm into a focus and a Click on the
 * focused button, so both kinds of input end in the same handler. It stands aside while a panel or
 * box is open and during the frame in which one closes.
 */
#include "game/flow/UIMainMenu.h"

#include <algorithm>
#include <vector>

#include "game/flow/UILeaderboard.h"
#include "game/input/ActionSystem.h"
#include "game/sound/SoundManager.h"
#include "game/ui/BaseMsgBox.h"
#include "game/ui/MsgBoxManager.h"
#include "game/ui/UIRewardVideo.h"
#include "game/ui/UISettings.h"
#include "game/ui/UIStore.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Graphics.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/Button.h"

namespace ot {

namespace {
void PlayButton() {
    if (SoundManager* sound = SoundManager::Instance()) sound->UIPlay("button");
}
}  // namespace

void UIMainMenu::Reflect(TypeBuilder<UIMainMenu>& t) {
    t.Field("store", &UIMainMenu::store)
        .Field("storeBtn", &UIMainMenu::storeBtn)
        .Field("startBtn", &UIMainMenu::startBtn)
        .Field("adBtn", &UIMainMenu::adBtn)
        .Field("endlessBtn", &UIMainMenu::endlessBtn)
        .Field("rankBtn", &UIMainMenu::rankBtn)
        .Field("leaderboard", &UIMainMenu::leaderboard)
        .Field("settingsBtn", &UIMainMenu::settingsBtn)
        .Field("settings", &UIMainMenu::settings);
}

void UIMainMenu::Start() {
    Screen::SetSleepTimeout(Screen::kNeverSleep);
    rewardComp = GetComponent<UIRewardVideo>();
    // A button the layout leaves out is simply not bound, and Update skips it too.
    if (Button* b = storeBtn.get()) b->AddClickListener([this] { OnClickStore(); });
    if (Button* b = startBtn.get()) b->AddClickListener([this] { OnClickStartGame(); });
    if (Button* b = adBtn.get()) b->AddClickListener([this] { OnClickAdReward(); });
    if (Button* b = endlessBtn.get()) b->AddClickListener([this] { OnClickEndless(); });
    if (Button* b = rankBtn.get()) b->AddClickListener([this] { OnClickLeaderboard(); });
    if (Button* b = settingsBtn.get()) b->AddClickListener([this] { OnClickSettings(); });
    ActionSystem::Install();
    // The menu's music, played at start, comes back after a rest each time rather than looping.
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayBgm();
    // The menu's boxes close without their action through their close button (the discard box's
    // "keep it" answer).
    if (MsgBoxManager* boxes = MsgBoxManager::Instance()) {
        for (const auto& [kind, box] : boxes->msgBoxPrefabDict) {
            (void)kind;
            BaseMsgBox* b = box ? box->GetComponent<BaseMsgBox>() : nullptr;
            Button* close = b != nullptr ? b->closeBtn.get() : nullptr;
            // The listener holds a Ref rather than the raw pointer, so a click that comes after
            // the manager is gone does nothing.
            if (close != nullptr)
                close->AddClickListener([boxes = Ref<MsgBoxManager>(boxes)] {
                    if (MsgBoxManager* m = boxes.get()) m->OnClickClose();
                });
        }
    }
}

void UIMainMenu::OnClickSettings() {
    PlayButton();
    if (UISettings* s = settings.get()) s->Open();
}

void UIMainMenu::Update() {
    const UISettings* s = settings.get();
    // The closing frame counts as well: the Confirm or Back press that shut the panel still reads
    // as pressed, and the menu would otherwise act on it too.
    if (s != nullptr && (s->isOpen() || s->closedThisFrame())) return;
    const UIStore* st = store.get();
    if (st != nullptr && (st->gameObject().activeInHierarchy() || st->closedThisFrame())) return;
    const UILeaderboard* board = leaderboard.get();
    if (board != nullptr && (board->gameObject().activeInHierarchy() || board->closedThisFrame())) return;
    if (const MsgBoxManager* boxes = MsgBoxManager::Instance();
        boxes != nullptr && (boxes->IsShowing() || boxes->AnsweredThisFrame()))
        return;
    // The list is rebuilt each frame because a button's interactable state can change. Its order
    // is the order in which Up and Down walk, and focus_ is an index into this filtered list, not
    // a fixed button.
    std::vector<Button*> buttons;
    for (const Ref<Button>& b : {startBtn, endlessBtn, storeBtn, rankBtn, adBtn, settingsBtn}) {
        if (Button* button = b.get(); button != nullptr && button->interactable()) buttons.push_back(button);
    }
    // The steps below divide by the list's size and subtract one from it, so an empty list has to
    // leave here.
    if (buttons.empty()) return;
    const bool moved = Actions::Pressed(GameAction::Down) || Actions::Pressed(GameAction::Up);
    if (Actions::Pressed(GameAction::Down)) focus_ = (focus_ + 1) % buttons.size();
    // The size is added before the one is taken away because focus_ is unsigned: with six buttons,
    // Up from 0 gives (0 + 6 - 1) % 6 = 5, the last one.
    if (Actions::Pressed(GameAction::Up)) focus_ = (focus_ + buttons.size() - 1) % buttons.size();
    // Covers a list that shrank with no move this frame: a focus of 5 with four buttons left
    // becomes 3.
    focus_ = std::min(focus_, buttons.size() - 1);
    // The sizes change only on a move, so no button looks enlarged until Up or Down is first used,
    // although Confirm already works on the first one.
    if (moved) {
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            buttons[i]->transform().SetLocalScale(Vec3(i == focus_ ? 1.06f : 1.0f));
        }
    }
    if (Actions::Pressed(GameAction::Confirm)) buttons[focus_]->Click();
}

void UIMainMenu::OnClickStore() {
    if (UIStore* s = store.get()) s->Show();
    PlayButton();
}

void UIMainMenu::OnClickStartGame() {
    SceneManager::LoadScene(kGameScene);
    PlayButton();
}

void UIMainMenu::OnClickEndless() {
    SceneManager::LoadScene(kEndlessScene);
    PlayButton();
}

void UIMainMenu::OnClickLeaderboard() {
    if (UILeaderboard* board = leaderboard.get()) board->Show();
    PlayButton();
}

void UIMainMenu::OnClickAdReward() {
    if (UIRewardVideo* video = rewardComp.get()) video->OnClickShowAd();
    PlayButton();
}

}  // namespace ot
