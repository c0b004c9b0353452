#pragma once
// Keys, mouse, touch fingers and window focus from SDL, turned into our input events.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputBackend.h"

union SDL_Event;

namespace ot {

class SdlGamepads;

/// Mouse (left button) becomes pointer 0; each finger becomes a pointer 1, 2, ... while it
/// touches. SDL's window coordinates (points, top-left origin) and normalised touch positions
/// are mapped to our screen pixels (lower-left origin) with the viewport set by the window.
/// Mouse events SDL makes up from touches are ignored, so a finger is never two pointers.
class SdlInputBackend final : public InputBackend {
public:
    /// Starts SDL's event subsystem; null (and logged) when it cannot.
    static std::unique_ptr<SdlInputBackend> Create();
    ~SdlInputBackend() override;

    void Poll() override;
    bool quitRequested() const override { return quit_; }
    /// One SDL event (Poll calls it for each; tests call it directly).
    void HandleEvent(const SDL_Event& event);
    /// The window's size in points and its drawable size in pixels (they differ on high-DPI screens).
    void SetViewport(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

    /// The game controllers, null when SDL's controller subsystem did not start.
    SdlGamepads* gamepads() const { return gamepads_.get(); }

    /// Our key for an SDL key code (SDL_Keycode), None for keys the game does not know.
    static KeyCode MapKey(std::int32_t sdlKey);

private:
    SdlInputBackend();
    Vec2 FromWindow(float x, float y) const;
    int FingerId(std::int64_t finger, bool allocate);
    void ReleaseEverything();

    float windowWidth_ = 1280.0f;
    float windowHeight_ = 720.0f;
    float pixelWidth_ = 1280.0f;
    float pixelHeight_ = 720.0f;
    bool mouseDown_ = false;
    bool quit_ = false;
    std::vector<std::pair<std::int64_t, int>> fingers_;  // SDL finger → our pointer id
    std::unique_ptr<SdlGamepads> gamepads_;
};

}  // namespace ot
