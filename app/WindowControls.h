#pragma once
// The window's own controls in a window run: the player's window settings applied as they change,
// F11 for fullscreen (saved like the panel's switch), F12 for a screenshot, and the pause when
// the window loses the focus.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>

namespace ot {

class WindowTarget;

/// Lives as long as the run's frame loop; AfterFrame runs after each frame.
class WindowControls {
public:
    /// `window`: a window run; a headless one has no window to change and never pauses on focus.
    WindowControls(WindowTarget& target, bool window);
    ~WindowControls();
    WindowControls(const WindowControls&) = delete;
    WindowControls& operator=(const WindowControls&) = delete;

    void AfterFrame();

    /// Where screenshots go: $XDG_PICTURES_DIR, else ~/Pictures.
    static std::filesystem::path PicturesFolder();
    /// "oldtown-2026-12-24-13-05-09.png" for that local time.
    static std::string ScreenshotName(std::time_t when);

private:
    WindowTarget& target_;
    bool window_ = false;
    std::size_t listener_ = 0;
    bool shotPending_ = false;
};

}  // namespace ot
