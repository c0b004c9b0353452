#pragma once
// The menu scene's controller: the store, the start of a game and the rewarded video.

#include <cstddef>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class Button;
class UILeaderboard;
class UIRewardVideo;
class UISettings;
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
    /// The endless mode's start and the leaderboard panel, beside the menu's first buttons.
    Ref<Button> endlessBtn;
    Ref<Button> rankBtn;
    Ref<UILeaderboard> leaderboard;
    /// The settings panel and its (smaller) button.
    Ref<Button> settingsBtn;
    Ref<UISettings> settings;

    void OnClickStore();
    void OnClickStartGame();
    void OnClickEndless();
    void OnClickLeaderboard();
    void OnClickAdReward();
    void OnClickSettings();

    static void Reflect(TypeBuilder<UIMainMenu>& t);

    static constexpr const char* kGameScene = "game";
    static constexpr const char* kEndlessScene = "endless";

protected:
    void Start() override;
    /// Keys and controllers: Up / Down choose a button, Confirm presses it.
    void Update() override;

private:
    std::size_t focus_ = 0;
};

}  // namespace ot
