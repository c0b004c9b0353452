#pragma once
// The window opens where and as large as the player left it, kept in the settings document.

#include "app/CommandLine.h"

namespace ot {

class GlRenderBackend;
struct WindowSettings;

/// Reads and writes window_width, window_height, window_x, window_y and fullscreen.
class WindowMemory {
public:
    /// The remembered size (unless --width/--height) and position go into `ws`.
    static void Apply(const CommandLine& cl, WindowSettings& ws);
    /// Keeps the window's size and position (while windowed) and whether it filled the screen
    /// (unless --fullscreen/--windowed chose that for this run). Writes only what changed.
    static void Remember(const CommandLine& cl, const GlRenderBackend& gl);
};

}  // namespace ot
