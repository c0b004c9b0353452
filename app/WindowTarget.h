#pragma once
// What the window controls act on: the window of a window run (Backends), or in tests a twin that
// records each call.

#include <filesystem>

namespace ot {

/// The window settings a running game can change, and its screenshots.
class WindowTarget {
public:
    virtual ~WindowTarget() = default;

    virtual void SetFullscreen(bool on) = 0;
    virtual void SetVsync(bool on) = 0;
    /// At most `fps` frames a second; 0 for no cap.
    virtual void SetFrameCap(int fps) = 0;
    /// Keeps the next finished frame, for TakePendingScreenshot after it.
    virtual void RequestScreenshot(const std::filesystem::path& file) = 0;
    /// Writes the frame asked for; the file written, or empty (nothing asked, or it failed).
    virtual std::filesystem::path TakePendingScreenshot() = 0;
};

}  // namespace ot
