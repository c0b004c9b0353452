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

protected:
    void Awake() override;
    void Start() override;

private:
    void InitUI();
    void OnClickUse();
    void OnClickDrop();
    bool PlayerCanAct() const;

    Tween coinScale_;
};

}  // namespace ot
