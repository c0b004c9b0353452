#pragma once
// The pause panel of the game scene: Esc, P, a controller's Start, the window losing the focus or
// a controller pulled out stop game time and sounds; "继续游戏", "设置" and "返回菜单" (confirmed).

#include <cstddef>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class Button;
class UISettings;

/// On the HUD, drawn over everything else of it. Never opens over the game-over box or for a dead
/// player; a plot's own freeze stays when the game resumes, and its typing waits behind the panel.
/// Outside the pause, Return, Space, A or the right trigger tap a plot's subtitles (on release, as
/// a tap is a click).
class GamePause : public Behaviour {
public:
    Ref<GameObject> panel;
    Ref<Button> resumeBtn;
    Ref<Button> settingsBtn;
    Ref<Button> menuBtn;
    Ref<GameObject> confirm;
    Ref<Button> confirmYesBtn;
    Ref<Button> confirmNoBtn;
    Ref<UISettings> settings;

    bool paused() const { return paused_; }
    void Pause();
    void Resume();
    /// False while the old man is dead or a message box (the game-over box) is open.
    bool CanPause() const;

    /// Window runs pause when the window loses the focus; headless runs never do.
    static void SetPauseOnFocusLoss(bool enabled);

    static void Reflect(TypeBuilder<GamePause>& t);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnClickMenu();
    void OnConfirmExit();
    void WatchDevices();
    void TapPlot();
    /// Menu keys: Up / Down move among the visible buttons, Confirm clicks, Back closes a level.
    void Navigate();
    std::vector<Button*> VisibleButtons() const;

    bool paused_ = false;
    bool hadFocus_ = true;
    bool plotKeyDown_ = false;  // a tapping key went down during the plot, outside the pause
    std::size_t focus_ = 0;
};

}  // namespace ot
