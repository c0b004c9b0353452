#pragma once
// The in-game HUD: gold counter, survival clock, use and drop buttons with the hand prop's icon
// and cooldown, the bag strip and the mission panel.

#include <cstdint>

#include "platform/anim/Tween.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class Button;
class CDComponent;
class Image;
class Player;
class Text;
class UIBag;
class UIMissionPanel;

/// Reached through GameLogic's UIMain field.
class UIMain : public Behaviour {
public:
    Ref<UIBag> Bag;
    Ref<UIMissionPanel> MissionPanel;
    Ref<Button> useBtn;
    Ref<Button> dropBtn;
    Ref<Button> pickBtn;
    Ref<Button> exitBtn;
    Ref<Text> uiCoin;
    Ref<Text> uiLiveTime;
    Ref<CDComponent> CDComp;
    Ref<Image> curPropIcon;
    Ref<Player> player;
    std::int32_t curGold = 0;
    std::int32_t targetGold = 0;
    /// Gold added per tick of the running count-up.
    std::int32_t goldStep = 1;

    void RefreshGold();
    void RefreshGoldTick();
    void SetLiveTime(std::int32_t time);
    void UpdateUseBtnIcon(std::int32_t propType);
    void OnUseBtnPointDown();
    void OnUseBtnPointUp();
    void OnClickExitGame();

    static void Reflect(TypeBuilder<UIMain>& t);

    static constexpr const char* kMenuScene = "main";
    static constexpr float kGoldScale = 1.5f;
    static constexpr float kGoldGrowSeconds = 0.2f;
    static constexpr float kGoldShrinkSeconds = 0.1f;
    static constexpr float kGoldTickSeconds = 0.1f;
    /// The longest a count-up may take, from the call to the real number: 600 saved gold must not
    /// take a minute to show. Small gains still climb one gold a tick; larger ones in bigger steps.
    static constexpr float kGoldMaxSeconds = 1.5f;
    /// Ticks that fit after the grow: the first runs at once, then one each kGoldTickSeconds.
    static constexpr int kGoldMaxTicks =
        1 + static_cast<int>((kGoldMaxSeconds - kGoldGrowSeconds) / kGoldTickSeconds + 1e-3f);

protected:
    void Awake() override;
    void Start() override;
    /// The buttons' actions from keys and controllers (Space use, Q drop, E pick, 1–5, Tab, wheel).
    void Update() override;

private:
    void InitUI();
    void OnClickUse();
    void OnClickDrop();
    bool PlayerCanAct() const;

    Tween coinScale_;
    bool useHeldByAction_ = false;
};

}  // namespace ot
