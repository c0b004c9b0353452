#pragma once
// Game time stands still while anything holds it: a plot's subtitles, the pause panel. Each holder
// lets go of its own hold only, so resuming from a pause never unfreezes a plot and a plot ending
// behind the pause panel never resumes the game.

#include <cstdint>

namespace ot {

/// Sets the engine's time scale: 0 while any hold is taken, 1 when none is.
class TimeFreeze {
public:
    enum class Reason : std::uint8_t { Plot, Pause };
    static void Hold(Reason reason);
    static void Release(Reason reason);
    static bool Held(Reason reason);
    static bool Any();
    /// Lets go of everything (a scene left with a plot or a pause on screen).
    static void ReleaseAll();
};

}  // namespace ot
