#pragma once
// What a run does beside playing: the bot, recording, replaying a recording and the end-of-run
// summary. RunGame (main.cpp) asks it for the seed, the saved-data store, each frame's duration,
// whether the run is over, and lets it finish.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/replay/ReplayFile.h"

namespace ot {

class Engine;
class PreferenceStore;
class ReplayPlayer;
class ReplayRecorder;
class RunStats;

/// One per run of the game.
class RunSession {
public:
    enum class End : std::uint8_t { Death, Time, Quit };

    RunSession(const CommandLine& cl, std::vector<std::filesystem::path> assetRoots);
    ~RunSession();

    /// Reads and checks the recording to replay. False when refused (the reason is logged and
    /// exitCode() is 2).
    bool Open();
    std::uint64_t seed() const { return seed_; }
    /// The first scene: the recording's when replaying, else `fallback`.
    std::string SceneOr(const std::string& fallback) const;
    /// The saved-data store the run must use instead of the file one (a replay's recorded
    /// preferences, or a fresh memory store), or null to use the player's file.
    std::unique_ptr<PreferenceStore> TakeStore();
    /// Remembers the saved preferences as the run finds them (for the recording).
    void NoteStartingPreferences();
    /// Once the language is chosen: a replay puts the recorded settings that change the game's
    /// course (the language, the control scheme) in place for the run. False when one cannot be
    /// (logged; exitCode() is 2).
    bool ApplySettings();
    /// Installs the run's systems (statistics, the bot, recorder or replay) once the backends
    /// are in; `scene` is the first scene.
    void Install(Engine& engine, const std::string& scene, int screenWidth, int screenHeight);
    /// Notes the start: gold, the wall clock.
    void Started();
    /// The duration to give the next frame (the recorded one when replaying).
    float FrameDelta(float deviceDelta);
    /// A replay ran out of frames or differed, or a headless game is over.
    bool Over() const;
    /// After the loop: the summary, the recording; the run's exit status (0, 1, 3).
    int Finish(Engine& engine, bool timeRanOut, std::int64_t frames, bool ok);
    int exitCode() const { return exitCode_; }

private:
    std::string SummaryLine(End end, std::int64_t frames) const;

    const CommandLine& cl_;
    std::vector<std::filesystem::path> roots_;
    std::uint64_t seed_ = 0;
    std::optional<ReplayData> replay_;
    std::vector<ReplayPreference> startingPrefs_;
    RunStats* stats_ = nullptr;
    ReplayRecorder* recorder_ = nullptr;
    ReplayPlayer* player_ = nullptr;
    std::int32_t goldAtStart_ = 0;
    std::int32_t lastClock_ = 0;
    bool endless_ = false;       // an endless game was played
    std::int32_t lastWave_ = 0;  // the endless game's wave when last seen (0: none began)
    std::chrono::steady_clock::time_point wallStart_;
    int exitCode_ = 0;
};

}  // namespace ot
