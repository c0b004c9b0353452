#pragma once
// A source of raw input (the SDL window); the input system polls it at the start of each frame.

namespace ot {

/// Feeds Input (keys, pointers, focus) from whatever the platform delivers.
class InputBackend {
public:
    virtual ~InputBackend() = default;
    /// Reads every pending event and feeds Input.
    virtual void Poll() = 0;
    /// The user asked to quit (window closed).
    virtual bool quitRequested() const { return false; }
};

}  // namespace ot
