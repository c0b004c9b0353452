#pragma once
// What the per-second checksum of a recorded run covers in this game: every role's position and
// health, the saved gold, the player's bag and hand, the current level and its progress, and the
// clocks.

namespace ot {

class StateHasher;

/// Registered with the engine's StateChecksum by the executable.
class GameStateChecksum {
public:
    /// Parts, in this order: "roles", "gold", "bag", "level", "clock".
    static void Feed(StateHasher& h);
    /// Makes Feed the engine's checksum hook.
    static void Install();
};

}  // namespace ot
