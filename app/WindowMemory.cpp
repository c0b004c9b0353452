/*
 * Carries the window's size, place and fullscreen state between the settings and the window. Apply
 * fills the WindowSettings from the document, and Remember reads the live window back into it,
 * leaving out what the command line chose for this run.
 */
#include "app/WindowMemory.h"

#include <string>

#include "game/settings/GameSettings.h"
#include "platform/render/GlRenderBackend.h"

namespace ot {
namespace {

// Values are compared as text, and an equal one causes no change.
void Keep(std::string_view key, const std::string& value) {
    if (GameSettings::Current().Get(key) != value) GameSettings::Change(key, value);
}

}  // namespace

void WindowMemory::Apply(const CommandLine& cl, WindowSettings& ws) {
    const Settings& s = GameSettings::Current();
    if (!cl.sizeGiven) {
        // Width and height fall back separately to what `ws` already holds.
        ws.width = s.GetInt(Settings::kWindowWidth).value_or(ws.width);
        ws.height = s.GetInt(Settings::kWindowHeight).value_or(ws.height);
    }
    const auto x = s.GetInt(Settings::kWindowX);
    const auto y = s.GetInt(Settings::kWindowY);
    // The position counts only as a pair; with one coordinate absent, `ws` keeps its own place.
    if (x && y) {
        ws.x = *x;
        ws.y = *y;
    }
}

void WindowMemory::Remember(const CommandLine& cl, const GlRenderBackend& gl) {
    const bool full = gl.fullscreen();
    // Stands before the early return, so that ending in fullscreen is remembered too.
    if (!cl.fullscreenGiven) Keep(Settings::kFullscreen, full ? "true" : "false");
    if (full) return;  // the windowed size and place stay what they were
    int w = 0;
    int h = 0;
    int x = 0;
    int y = 0;
    gl.windowSize(w, h);
    gl.windowPosition(x, y);
    // A size from the command line is not written, so the remembered one outlives this run; the
    // position is kept either way.
    if (!cl.sizeGiven) {
        Keep(Settings::kWindowWidth, std::to_string(w));
        Keep(Settings::kWindowHeight, std::to_string(h));
    }
    Keep(Settings::kWindowX, std::to_string(x));
    Keep(Settings::kWindowY, std::to_string(y));
}

}  // namespace ot
