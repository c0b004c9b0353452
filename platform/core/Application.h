#pragma once
// Asking the running program to end, from anywhere in the game.

namespace ot {

/// The frame loop of the executable ends after the frame in which Quit was asked for, and the
/// scene is unloaded as on any other quit.
class Application {
public:
    static void Quit();
    static bool quitRequested();
    /// Forgets an earlier request (a new engine, a test).
    static void ClearQuit();
};

}  // namespace ot
