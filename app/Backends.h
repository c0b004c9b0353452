#pragma once
// The services the executable runs on, chosen from the command line: a window with OpenGL, SDL
// input and OpenAL sound, or the null twins for --headless (with an offscreen GL renderer when
// a screenshot is asked for).

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/CommandLine.h"

namespace ot {

class Engine;
class GlRenderBackend;
class SdlInputBackend;
class InputSystem;

/// Installs the engine systems (input, render, audio) before the first scene loads and paces the
/// frames: headless runs step a fixed 1/60 s, windowed runs measure real time (vsync, --max-fps).
class Backends {
public:
    /// Null (and logged) when the window or its GL context cannot be had.
    static std::unique_ptr<Backends> Install(Engine& engine, const CommandLine& cl);
    ~Backends();
    Backends(const Backends&) = delete;
    Backends& operator=(const Backends&) = delete;

    /// The duration to give the next frame (sleeps first to honour --max-fps).
    float NextFrameDelta();
    /// The window was closed.
    bool quitRequested() const;
    /// Runs at the end: writes the --screenshot file. False when it could not be written.
    bool Finish();
    bool realTime() const { return realTime_; }

    // Changes of the player's settings while the game runs (window runs only).
    void SetFullscreen(bool on);
    void SetVsync(bool on);
    /// At most `fps` frames a second; 0 leaves it to vsync (60 when vsync is off).
    void SetFrameCap(int fps);
    /// Keeps the next finished frame, for TakePendingScreenshot after it.
    void RequestScreenshot(const std::filesystem::path& file);
    /// Writes the frame asked for; the file written, or empty (nothing asked, or it failed).
    std::filesystem::path TakePendingScreenshot();

private:
    Backends() = default;

    const CommandLine* cl_ = nullptr;
    bool realTime_ = false;
    bool overlayGeometryOff_ = false;  // turned off by this run (nothing shown), restored at the end
    std::unique_ptr<GlRenderBackend> gl_;
    SdlInputBackend* sdlInput_ = nullptr;  // owned by the input system
    InputSystem* input_ = nullptr;
    std::chrono::steady_clock::time_point last_;
    std::chrono::steady_clock::duration minFrame_{0};
    bool first_ = true;
    int frameCap_ = 0;  // as asked: 0 for none
    std::filesystem::path pendingShot_;
};

}  // namespace ot
