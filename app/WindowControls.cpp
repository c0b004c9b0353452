/*
 * Links the settings and the window keys to a WindowTarget. The listener passes changed settings
 * on to the target, and the fullscreen key only changes the setting, so key and settings panel
 * share one path. A screenshot spans two AfterFrame calls: one asks for it, the next collects the
 * file and tells the player. Headless, no listener is added and AfterFrame does nothing.
 */
#include "app/WindowControls.h"

#include <cstdlib>
#include <string_view>
#include <system_error>

#include "app/WindowTarget.h"
#include "game/flow/GamePause.h"
#include "game/input/Actions.h"
#include "game/settings/GameSettings.h"
#include "game/ui/MsgBoxManager.h"
#include "platform/core/Log.h"
#include "platform/i18n/Tr.h"

namespace ot {

WindowControls::WindowControls(WindowTarget& target, bool window) : target_(target), window_(window) {
    GamePause::SetPauseOnFocusLoss(window);
    if (!window) return;
    // The lambda holds `this`, so the destructor has to remove it by the id kept here; 0 stands
    // for no listener.
    listener_ = GameSettings::AddListener([this](std::string_view key) {
        const Settings& s = GameSettings::Current();
        if (key == Settings::kFullscreen) target_.SetFullscreen(s.fullscreen());
        if (key == Settings::kVsync) target_.SetVsync(s.vsync());
        if (key == Settings::kFrameCap) target_.SetFrameCap(s.frameCap());
    });
}

WindowControls::~WindowControls() {
    if (listener_ != 0) GameSettings::RemoveListener(listener_);
    GamePause::SetPauseOnFocusLoss(false);
}

std::filesystem::path WindowControls::PicturesFolder() {
    // Only an absolute path is accepted; a relative one falls through to HOME. With neither
    // usable, the folder is relative to the working directory.
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg != nullptr && xdg[0] == '/') return xdg;
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / "Pictures";
    }
    return std::filesystem::path("Pictures");
}

std::string WindowControls::ScreenshotName(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char buf[64];
    std::strftime(buf, sizeof buf, "oldtown-%Y-%m-%d-%H-%M-%S.png", &local);
    return buf;
}

void WindowControls::AfterFrame() {
    if (!window_) return;
    // Collected before the keys are read: a request made further down needs another finished frame
    // first. Clearing the flag at once lets a new press in this same call set it again.
    if (shotPending_) {
        shotPending_ = false;
        const std::filesystem::path file = target_.TakePendingScreenshot();
        const std::string text = file.empty() ? Tr("截图保存失败") : TrFormat("截图已保存到 {0}", file.string());
        if (file.empty()) Log::Error("screenshot: the picture could not be written");
        if (MsgBoxManager* boxes = MsgBoxManager::Instance()) boxes->ShowRedMsg(text);
    }
    if (Actions::Pressed(GameAction::ToggleFullscreen)) {
        // The target is not called here; the listener does that when the setting changes.
        GameSettings::Change(Settings::kFullscreen, GameSettings::Current().fullscreen() ? "false" : "true");
    }
    if (Actions::Pressed(GameAction::Screenshot)) {
        const std::filesystem::path dir = PicturesFolder();
        std::error_code ec;
        // The error code is not looked at: a picture that cannot be written shows up as an empty
        // path on the next call.
        std::filesystem::create_directories(dir, ec);
        target_.RequestScreenshot(dir / ScreenshotName(std::time(nullptr)));
        shotPending_ = true;
    }
}

}  // namespace ot
