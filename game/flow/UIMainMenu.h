#pragma once
// The menu scene's controller: the store, the start of a game and the rewarded video.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class Button;
class UILeaderboard;
class UIRewardVideo;
class UIStore;

/// Sits on the menu widget that also carries the UIRewardVideo. Each handler does its action
/// first, then plays "button". From the menu on the screen never sleeps, for the whole process.
class UIMainMenu : public Behaviour {
public:
    Ref<UIStore> store;
    /// The rewarded-video component on the same object, found at start.
    Ref<UIRewardVideo> rewardComp;
    /// The layout's buttons, bound to the handlers at start.
    Ref<Button> storeBtn;
    Ref<Button> startBtn;
    Ref<Button> adBtn;
    /// The endless mode's start and the leaderboard panel, beside the design's buttons.
    Ref<Button> endlessBtn;
    Ref<Button> rankBtn;
    Ref<UILeaderboard> leaderboard;

    void OnClickStore();
    void OnClickStartGame();
    void OnClickEndless();
    void OnClickLeaderboard();
    void OnClickAdReward();

    static void Reflect(TypeBuilder<UIMainMenu>& t);

    static constexpr const char* kGameScene = "game";
    static constexpr const char* kEndlessScene = "endless";

protected:
    void Start() override;
};

}  // namespace ot
