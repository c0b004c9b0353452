/*
 * Runs the HUD: it passes button clicks and polled input actions to the same handlers, which act
 * on the player, his hand prop and the bag. Start finds the player and InitUI hooks up the
 * buttons; Update then reads the actions each frame while time runs. Props with a cooldown are
 * used by a click, those without one from press to release. The gold counter climbs to the saved
 * amount through a chain of grow tween, repeating tick and shrink tween.
 */
#include "game/ui/UIMain.h"

#include <algorithm>
#include <charconv>

#include "game/data/ExtentFunc.h"
#include "game/data/GlobalConfig.h"
#include "game/input/ActionSystem.h"
#include "game/props/BaseProp.h"
#include "game/props/RolePropComponent.h"
#include "game/roles/AnimationState.h"
#include "game/roles/CDComponent.h"
#include "game/roles/Player.h"
#include "game/sound/SoundManager.h"
#include "game/ui/Tools.h"
#include "game/ui/UIBag.h"
#include "game/ui/UIMissionPanel.h"
#include "platform/anim/Tweens.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/render/Sprite.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ot {

void UIMain::Reflect(TypeBuilder<UIMain>& t) {
    t.Field("Bag", &UIMain::Bag)
        .Field("MissionPanel", &UIMain::MissionPanel)
        .Field("useBtn", &UIMain::useBtn)
        .Field("dropBtn", &UIMain::dropBtn)
        .Field("pickBtn", &UIMain::pickBtn)
        .Field("exitBtn", &UIMain::exitBtn)
        .Field("uiCoin", &UIMain::uiCoin)
        .Field("uiLiveTime", &UIMain::uiLiveTime)
        .Field("CDComp", &UIMain::CDComp)
        .Field("curPropIcon", &UIMain::curPropIcon);
}

namespace {
void PlayUi(const char* clip) {
    if (SoundManager* sm = SoundManager::Instance()) sm->UIPlay(clip);
}
}  // namespace

// The hand icon is hidden at creation rather than at start: the player's start fills the bag and
// shows the selected prop's icon, and start order between objects is not fixed.
void UIMain::Awake() {
    if (Image* icon = curPropIcon.get()) icon->SetEnabled(false);
}

void UIMain::Start() {
    ActionSystem::Install();
    player = FindObjectOfType<Player>();
    InitUI();
}

void UIMain::Update() {
    // Paused, or a plot on screen: the buttons are out of reach, and so are their keys. A use
    // held into the pause is let go, so a gatling does not fire on behind the panel.
    if (Time::timeScale() == 0.0f) {
        if (useHeldByAction_) OnUseBtnPointUp();
        useHeldByAction_ = false;
        return;
    }
    // A key has no click of its own, so press and click are both sent here. The prop is still used
    // once: OnUseBtnPointDown acts on props without a cooldown, OnClickUse on the others.
    if (Actions::Pressed(GameAction::Use)) {
        useHeldByAction_ = true;
        OnUseBtnPointDown();
        OnClickUse();
    } else if (useHeldByAction_ && !Actions::Held(GameAction::Use)) {
        useHeldByAction_ = false;
        OnUseBtnPointUp();
    }
    if (Actions::Pressed(GameAction::Drop)) OnClickDrop();
    if (Actions::Pressed(GameAction::Pick)) {
        if (Player* p = player.get()) p->PickNearest();
    }
    UIBag* bag = Bag.get();
    // Everything below needs the bag; an action that works without one belongs above this line.
    if (bag == nullptr) return;
    for (int i = 0; i < 5; ++i) {
        // Relies on the five slot actions following one another in GameAction, so Slot1 + 2 is the
        // third slot, index 2.
        if (Actions::Pressed(static_cast<GameAction>(static_cast<int>(GameAction::Slot1) + i))) {
            bag->SelectSlot(static_cast<std::size_t>(i));
        }
    }
    if (Actions::Pressed(GameAction::NextSlot)) bag->CycleSlot(1);
    if (Actions::Pressed(GameAction::PrevSlot)) bag->CycleSlot(-1);
}

// Adds listeners on each call, so it is meant to run once, from Start.
void UIMain::InitUI() {
    RefreshGold();
    if (Button* use = useBtn.get()) {
        use->AddClickListener([this] { OnClickUse(); });
        use->AddPressListener([this] { OnUseBtnPointDown(); });
        use->AddReleaseListener([this] { OnUseBtnPointUp(); });
    }
    if (Button* drop = dropBtn.get()) drop->AddClickListener([this] { OnClickDrop(); });
    if (Button* exit = exitBtn.get()) exit->AddClickListener([this] { OnClickExitGame(); });
    // The pick button does what E does: takes a prop lying within reach.
    if (Button* pick = pickBtn.get())
        pick->AddClickListener([this] {
            if (Player* p = player.get()) p->PickNearest();
        });
}

void UIMain::RefreshGold() {
    Text* coin = uiCoin.get();
    if (coin == nullptr) return;
    const std::string& shown = coin->text();
    std::int32_t parsed = 0;
    const auto [ptr, ec] = std::from_chars(shown.data(), shown.data() + shown.size(), parsed);
    // The count starts from the number on screen, so a call during a running count goes on from
    // where it stands. Text that does not begin with a number, or one too large, counts as 0.
    curGold = ec == std::errc() ? parsed : 0;
    targetGold = GlobalConfig::Instance().PlayerData.Coin;
    // Spending, or no change, shows the new amount at once without a count.
    if (curGold >= targetGold) {
        coin->SetText(std::to_string(targetGold));
        return;
    }
    coinScale_.Kill();
    coinScale_ = Tweens::Scale(coin->transform(), kGoldScale, kGoldGrowSeconds).OnComplete([this] {
        // Measured when the grow ends, not at the call, since ticks of an earlier count may have
        // moved curGold in the meantime. The 64-bit type keeps the difference from overflowing.
        const std::int64_t gap = static_cast<std::int64_t>(targetGold) - curGold;
        // Rounds up so the count fits the 14 ticks allowed: a gap of 600 gives 613 / 14 = 43,
        // thirteen ticks add 559 and the last is cut to the target. A gap of 5 gives a step of 1
        // and five ticks.
        goldStep = static_cast<std::int32_t>(std::max<std::int64_t>(1, (gap + kGoldMaxTicks - 1) / kGoldMaxTicks));
        // Ends an earlier repeat first, or two of them would advance the count together.
        CancelInvoke("RefreshGoldTick");
        InvokeRepeating("RefreshGoldTick", 0.0f, kGoldTickSeconds, [this] { RefreshGoldTick(); });
        PlayUi("get_gold");
    });
}

void UIMain::RefreshGoldTick() {
    Text* coin = uiCoin.get();
    if (curGold < targetGold) {
        // Stops at the target instead of overshooting, and moves by at least one so the count
        // comes to an end.
        curGold = static_cast<std::int32_t>(
            std::min<std::int64_t>(targetGold, static_cast<std::int64_t>(curGold) + std::max(goldStep, 1)));
        if (coin != nullptr) coin->SetText(std::to_string(curGold));
        return;
    }
    // Reached one tick after the last gain, so the full amount stays enlarged for a moment before
    // the text shrinks back.
    CancelInvoke("RefreshGoldTick");
    if (coin != nullptr) coinScale_ = Tweens::Scale(coin->transform(), 1.0f, kGoldShrinkSeconds);
}

void UIMain::SetLiveTime(std::int32_t time) {
    if (Text* t = uiLiveTime.get()) t->SetText(Tools::GetTimeFormat(time));
}

// Type 0 stands for an empty hand; it hides the icon, as does a type with no table row.
void UIMain::UpdateUseBtnIcon(std::int32_t propType) {
    Image* icon = curPropIcon.get();
    if (icon == nullptr) return;
    const PropCfg* cfg = propType == 0 ? nullptr : GlobalConfig::Instance().GetPropCfg(propType);
    if (cfg == nullptr) {
        icon->SetEnabled(false);
        return;
    }
    icon->SetEnabled(true);
    icon->SetOverrideSprite(ExtentFunc::GetSprite(*cfg));
}

bool UIMain::PlayerCanAct() const {
    const Player* p = player.get();
    if (p == nullptr || p->IsDead()) return false;
    const AnimationState* s = p->aniState.get();
    // A player without an animation state counts as able to act.
    return s == nullptr || !s->InBeHit;
}

void UIMain::OnClickUse() {
    if (!PlayerCanAct()) return;
    Player* p = player.get();
    BaseProp* hand = p->PropComp ? p->PropComp->CurHandProp() : nullptr;
    // Props without a cooldown were already handled by the press, so the click leaves them alone.
    if (hand == nullptr || hand->IsNoCDProp()) return;
    // Read before the use, which may spend the prop. The Ref then tells whether it is still there;
    // if not, the overlay starts from a full fraction of 1.
    const float cd = hand->Cfg->CDTime;
    Ref<BaseProp> held(hand);
    p->UseProp();
    // The use may have spent the last piece; the object stays readable until the frame ends.
    const float fraction = held ? held->GetCooldownPrecent() : 1.0f;
    if (CDComponent* overlay = CDComp.get()) overlay->StartCounter(cd, fraction);
}

void UIMain::OnUseBtnPointDown() {
    Player* p = player.get();
    BaseProp* hand = p != nullptr && p->PropComp ? p->PropComp->CurHandProp() : nullptr;
    if (hand != nullptr && hand->IsNoCDProp()) p->UseProp();
}

void UIMain::OnUseBtnPointUp() {
    Player* p = player.get();
    BaseProp* hand = p != nullptr && p->PropComp ? p->PropComp->CurHandProp() : nullptr;
    // Only props without a cooldown run until released; for the others letting go does nothing.
    if (hand != nullptr && hand->IsNoCDProp()) p->StopUseProp();
}

void UIMain::OnClickDrop() {
    PlayUi("button");
    if (!PlayerCanAct()) return;
    Player* p = player.get();
    BaseProp* dropped = p->PropComp ? p->PropComp->DropProp(false) : nullptr;
    // With nothing given up, the selection and the hand icon stay as they are.
    if (dropped == nullptr) return;
    if (UIBag* bag = Bag.get()) {
        bag->ClearCurSelected();
        if (dropped->Cfg != nullptr) bag->DropProp(dropped->Cfg->PropType);
    }
    UpdateUseBtnIcon(0);
}

// Looks for the scene file at each click, "Scenes/main" with a .json ending, and loads the scene
// only if it is found.
void UIMain::OnClickExitGame() {
    PlayUi("button");
    // Without a menu scene in the build, leaving the game scene ends the run.
    if (Resources::FindFile(std::string("Scenes/") + kMenuScene, {".json"}).empty()) {
        Application::Quit();
        return;
    }
    SceneManager::LoadScene(kMenuScene);
}

}  // namespace ot
