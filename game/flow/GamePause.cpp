/*
 * Pauses and resumes the game and drives the pause panel by keys or gamepad. Update has two
 * branches: while running it watches for a reason to pause and passes taps to a plot's subtitles,
 * and while paused it holds the typing and moves the focus among the visible buttons. Pause and
 * Resume mirror each other over the time freeze, the audio, the plot's typing and the panel, so
 * whatever one of them holds the other must release. paused_ guards both, which makes repeated
 * calls harmless.
 */
#include "game/flow/GamePause.h"

#include "game/ai/SubtitleManager.h"
#include "game/flow/GameLogic.h"
#include "game/flow/LevelManager.h"
#include "game/flow/TimeFreeze.h"
#include "game/input/ActionSystem.h"
#include "game/roles/Player.h"
#include "game/sound/SoundManager.h"
#include "game/ui/MsgBoxManager.h"
#include "game/ui/UIMain.h"
#include "game/ui/UISettings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/i18n/Tr.h"
#include "platform/input/Input.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/Button.h"

namespace ot {

namespace {
// Belongs to the program, not to one scene's pause object, so the setting carries over from scene
// to scene.
bool g_pauseOnFocusLoss = false;

void PlayUi(const char* clip) {
    if (SoundManager* sm = SoundManager::Instance()) sm->UIPlay(clip);
}

bool Shown(const Ref<GameObject>& o) {
    return o && o->activeSelf();
}

// A plot types on the unscaled clock, since the plot itself stops game time; the pause holds the
// typing itself so the text does not go on behind the panel.
Tween* PlotTyping() {
    // Gives null when the scene has no level manager or no subtitles, so callers must test the
    // result.
    LevelManager* levels = LevelManager::Instance();
    SubtitleManager* subtitles = levels != nullptr ? levels->subtitleMng.get() : nullptr;
    return subtitles != nullptr ? &subtitles->textTweener : nullptr;
}
}  // namespace

void GamePause::Reflect(TypeBuilder<GamePause>& t) {
    t.Field("panel", &GamePause::panel)
        .Field("resumeBtn", &GamePause::resumeBtn)
        .Field("settingsBtn", &GamePause::settingsBtn)
        .Field("menuBtn", &GamePause::menuBtn)
        .Field("confirm", &GamePause::confirm)
        .Field("confirmYesBtn", &GamePause::confirmYesBtn)
        .Field("confirmNoBtn", &GamePause::confirmNoBtn)
        .Field("settings", &GamePause::settings);
}

void GamePause::SetPauseOnFocusLoss(bool enabled) {
    g_pauseOnFocusLoss = enabled;
}

void GamePause::Awake() {
    ActionSystem::Install();
    // Both start hidden, whatever state the scene was saved in.
    if (GameObject* p = panel.get()) p->SetActive(false);
    if (GameObject* c = confirm.get()) c->SetActive(false);
    if (Button* b = resumeBtn.get())
        b->AddClickListener([this] {
            PlayUi("button");
            Resume();
        });
    if (Button* b = settingsBtn.get())
        b->AddClickListener([this] {
            PlayUi("button");
            if (UISettings* s = settings.get()) s->Open();
        });
    if (Button* b = menuBtn.get()) b->AddClickListener([this] { OnClickMenu(); });
    if (Button* b = confirmYesBtn.get()) b->AddClickListener([this] { OnConfirmExit(); });
    if (Button* b = confirmNoBtn.get())
        b->AddClickListener([this] {
            PlayUi("button");
            if (GameObject* c = confirm.get()) c->SetActive(false);
            focus_ = 0;
        });
    // Starts from the real state, so a scene that begins without focus is not taken for one that
    // has just lost it.
    hadFocus_ = Input::hasFocus();
}

void GamePause::OnDestroy() {
    // Leaving the scene paused must not leave the next one frozen or silent.
    if (!paused_) return;
    paused_ = false;
    // Undoes only the holds that outlive the scene; the panel and buttons are left alone, as they
    // may already be gone.
    TimeFreeze::Release(TimeFreeze::Reason::Pause);
    if (AudioSystem* audio = AudioSystem::Find()) audio->SetPaused(false);
}

bool GamePause::CanPause() const {
    GameLogic* logic = GameLogic::Instance();
    const Player* player = logic != nullptr ? logic->GetPlayer() : nullptr;
    // After a death the count-down and the game-over box must run on undisturbed.
    if (player != nullptr && player->IsDead()) return false;
    const MsgBoxManager* boxes = MsgBoxManager::Instance();
    // A box answered in this frame still blocks the pause, so one key press cannot both answer it
    // and open the panel.
    return boxes == nullptr || !(boxes->IsShowing() || boxes->AnsweredThisFrame());
}

void GamePause::Pause() {
    if (paused_ || !CanPause()) return;
    paused_ = true;
    focus_ = 0;
    // Held under its own reason, so that Resume gives back only the pause's hold and not one taken
    // for something else, such as a plot.
    TimeFreeze::Hold(TimeFreeze::Reason::Pause);
    if (AudioSystem* audio = AudioSystem::Find()) audio->SetPaused(true);
    if (Tween* typing = PlotTyping()) typing->Pause();
    if (GameObject* p = panel.get()) p->SetActive(true);
    if (GameObject* c = confirm.get()) c->SetActive(false);
}

void GamePause::Resume() {
    if (!paused_) return;
    paused_ = false;
    // The settings and the question can be open on top of the panel, so they are closed with it
    // and do not reappear at the next pause.
    if (UISettings* s = settings.get()) s->Close();
    if (GameObject* c = confirm.get()) c->SetActive(false);
    if (GameObject* p = panel.get()) p->SetActive(false);
    if (AudioSystem* audio = AudioSystem::Find()) audio->SetPaused(false);
    if (Tween* typing = PlotTyping()) typing->Play();
    TimeFreeze::Release(TimeFreeze::Reason::Pause);
}

void GamePause::OnClickMenu() {
    PlayUi("button");
    if (GameObject* c = confirm.get()) c->SetActive(true);
    focus_ = 0;
}

void GamePause::OnConfirmExit() {
    // Time, sound and typing are given back before the scene is left; OnDestroy then finds paused_
    // false and has nothing to release.
    Resume();
    // The game ends as the HUD's exit button ends it.
    GameLogic* logic = GameLogic::Instance();
    if (ot::UIMain* hud = logic != nullptr ? logic->UIMain.get() : nullptr) {
        hud->OnClickExitGame();
    }
}

void GamePause::WatchDevices() {
    for (const GamepadEvent& e : Input::gamepadEvents()) {
        if (MsgBoxManager* boxes = MsgBoxManager::Instance()) {
            boxes->ShowRedMsg(e.connected ? TrFormat("手柄已连接: {0}", e.name) : TrFormat("手柄已断开: {0}", e.name));
        }
        // A lost gamepad pauses whatever the focus setting says, since the player may have no
        // control; if already paused, the call does nothing.
        if (!e.connected) Pause();
    }
    const bool focus = Input::hasFocus();
    // Only the change from focused to unfocused counts, so a player who resumes while the window
    // is still unfocused is not paused again each frame.
    if (hadFocus_ && !focus && g_pauseOnFocusLoss) Pause();
    hadFocus_ = focus;
}

std::vector<Button*> GamePause::VisibleButtons() const {
    std::vector<Button*> out;
    // While the question is shown, its two buttons replace the panel's three, so the focus cannot
    // wander to a button behind it.
    const bool confirming = Shown(confirm);
    for (const Ref<Button>& b : confirming ? std::vector<Ref<Button>>{confirmYesBtn, confirmNoBtn}
                                           : std::vector<Ref<Button>>{resumeBtn, settingsBtn, menuBtn}) {
        if (Button* button = b.get(); button != nullptr && button->gameObject().activeInHierarchy())
            out.push_back(button);
    }
    return out;
}

void GamePause::Navigate() {
    UISettings* s = settings.get();
    // The settings panel reads the keys itself, also the one that closes it.
    if (s != nullptr && (s->isOpen() || s->closedThisFrame())) return;
    // Back leaves one layer at a time: the first press closes the question, the next one resumes.
    if (Actions::Pressed(GameAction::Back) || Actions::Pressed(GameAction::Pause)) {
        if (Shown(confirm)) {
            if (GameObject* c = confirm.get()) c->SetActive(false);
            focus_ = 0;
        } else {
            Resume();
        }
        return;
    }
    // Collected anew each frame, because opening or closing the question changes which buttons
    // there are.
    const std::vector<Button*> buttons = VisibleButtons();
    if (buttons.empty()) return;
    if (Actions::Pressed(GameAction::Down) || Actions::Pressed(GameAction::Right))
        focus_ = (focus_ + 1) % buttons.size();
    if (Actions::Pressed(GameAction::Up) || Actions::Pressed(GameAction::Left)) {
        // The size is added before subtracting because the index is unsigned: with three buttons,
        // going up from 0 gives (0 + 3 - 1) % 3 = 2.
        focus_ = (focus_ + buttons.size() - 1) % buttons.size();
    }
    // The list may have become shorter since the last frame, and focus_ is used as an index below.
    focus_ = std::min(focus_, buttons.size() - 1);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Every button is scaled, not just the focused one, so the one that lost the focus shrinks
        // back.
        buttons[i]->transform().SetLocalScale(Vec3(i == focus_ ? 1.08f : 1.0f));
    }
    // Comes last because a click can resume the game or switch to the other set of buttons, after
    // which this list is out of date.
    if (Actions::Pressed(GameAction::Confirm)) buttons[focus_]->Click();
}

// A key acts when it comes up, and only when it went down during the plot: a use held into the
// plot does not skip a line, the key that resumes from the pause does not either, and the release
// that closes the plot is not a shot (the HUD fires on a press).
void GamePause::TapPlot() {
    LevelManager* levels = LevelManager::Instance();
    SubtitleManager* subtitles = levels != nullptr && levels->InPlot() ? levels->subtitleMng.get() : nullptr;
    const MsgBoxManager* boxes = MsgBoxManager::Instance();
    if (subtitles == nullptr || (boxes != nullptr && boxes->IsShowing())) {
        // Forgets a press made before the plot ended or a box came up, so its release does not
        // skip a line later.
        plotKeyDown_ = false;
        return;
    }
    if (Actions::Pressed(GameAction::Confirm) || Actions::Pressed(GameAction::Use)) plotKeyDown_ = true;
    // Either key's release completes the tap, and clearing the flag makes one press advance the
    // plot once at most.
    if (plotKeyDown_ && (Actions::Released(GameAction::Confirm) || Actions::Released(GameAction::Use))) {
        plotKeyDown_ = false;
        subtitles->OnClick();
    }
}

void GamePause::Update() {
    if (!paused_) {
        WatchDevices();
        if (Actions::Pressed(GameAction::Pause)) Pause();
        // Tested again because either line above may just have paused. The return below also keeps
        // Navigate out of this frame, where the same key press would resume at once.
        if (!paused_) TapPlot();
        return;
    }
    // A press begun before the pause is dropped, so letting go of the key after resuming does not
    // advance the plot.
    plotKeyDown_ = false;
    // A line that began behind the panel waits too.
    if (Tween* typing = PlotTyping()) typing->Pause();
    // Still needed while paused: it reports gamepads coming and going, and keeps hadFocus_ current
    // so that an old loss of focus does not pause again after resuming.
    WatchDevices();
    Navigate();
}

}  // namespace ot
