#pragma once
// The services the executable runs on, chosen from the command line: a window with OpenGL, SDL
// input and OpenAL sound, or the null twins for --headless (with an offscreen GL renderer when
// a screenshot is asked for).

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/CommandLine.h"
#include "app/WindowTarget.h"

namespace ot {

class Engine;
class GlRenderBackend;
class SdlInputBackend;
class InputSystem;

/// Installs the engine systems (input, render, audio) before the first scene loads and paces the
/// frames: headless runs step a fixed 1/60 s, windowed runs measure real time (vsync, --max-fps).
class Backends final : public WindowTarget {
public:
    /// Null (and logged) when the window or its GL context cannot be had.
    static std::unique_ptr<Backends> Install(Engine& engine, const CommandLine& cl);
    ~Backends() override;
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
    void SetFullscreen(bool on) override;
    void SetVsync(bool on) override;
    /// At most `fps` frames a second; 0 leaves it to vsync (60 when vsync is off).
    void SetFrameCap(int fps) override;
    void RequestScreenshot(const std::filesystem::path& file) override;
    std::filesystem::path TakePendingScreenshot() override;
    /// The shortest frame the pacing allows, in seconds (0: none; vsync paces).
    double frameFloorSeconds() const { return std::chrono::duration<double>(minFrame_).count(); }
    /// The window's buffer swaps wait for the display.
    bool vsyncOn() const;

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
