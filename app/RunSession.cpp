/*
 * Holds what a run does around the game: seed choice, recording, replaying and the closing
 * summary. Open loads a recording into replay_, which then decides the scene, preferences and
 * settings until Install moves it into the ReplayPlayer, so those must be asked for before
 * Install. Each frame passes through FrameDelta, which supplies its duration and notes the game
 * clock and wave, and Over tells when to stop. Finish settles the ending and exit status, saves
 * the recording and prints the summary. It reaches the systems through plain pointers to objects
 * handed to the engine, so the engine must still hold them.
 */
#include "app/RunSession.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/bot/Bot.h"
#include "game/data/GlobalConfig.h"
#include "game/data/RunStats.h"
#include "game/flow/EndlessMode.h"
#include "game/flow/GameLogic.h"
#include "game/flow/GameStateChecksum.h"
#include "game/flow/UIMainMenu.h"
#include "game/settings/GameSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/i18n/Localization.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Graphics.h"
#include "platform/replay/AssetDigest.h"
#include "platform/replay/ReplayPlayer.h"
#include "platform/replay/ReplayRecorder.h"
#include "platform/serialize/DataWriter.h"

namespace ot {

namespace {

// These words go into the recording and the summary. Finish compares the recorded one with "death"
// and "quit", and RunReportCommand looks for "death", so a change here must be made there too.
const char* EndName(RunSession::End end) {
    switch (end) {
        case RunSession::End::Death:
            return "death";
        case RunSession::End::Time:
            return "time";
        case RunSession::End::Quit:
            return "quit";
    }
    return "quit";
}

// A type without a row in the configuration is named by its number, so its kills still appear in
// the summary.
std::string RoleName(std::int32_t type) {
    const RoleCfg* row = GlobalConfig::Instance().GetRoleCfg(type);
    return row != nullptr ? row->Name : std::to_string(type);
}

// The settings a game's course depends on: plot lines type per character of the language, and
// the control scheme decides what the keys do.
std::vector<ReplaySetting> CourseSettings() {
    return {{std::string(Settings::kLanguage), Localization::Get().language()},
            {std::string(Settings::kControlScheme), GameSettings::Current().Get(Settings::kControlScheme)}};
}

std::string PropName(std::int32_t type) {
    const PropCfg* row = GlobalConfig::Instance().GetPropCfg(type);
    return row != nullptr ? row->Name : std::to_string(type);
}

}  // namespace

// cl is kept by reference and must outlive the session. Without --seed the steady clock's tick
// count serves as the seed; Open replaces either with the recording's.
RunSession::RunSession(const CommandLine& cl, std::vector<std::filesystem::path> assetRoots)
    : cl_(cl), roots_(std::move(assetRoots)) {
    wallStart_ = std::chrono::steady_clock::now();
    seed_ = cl.seed ? *cl.seed : static_cast<std::uint64_t>(wallStart_.time_since_epoch().count());
}

RunSession::~RunSession() = default;

// Without a recording to replay there is nothing to check. Each refusal sets exit code 2 and
// leaves seed_ and replay_ as they were, for both are assigned only after the last check.
bool RunSession::Open() {
    if (cl_.replayFile.empty()) return true;
    ReplayReadResult r = ReplayFile::Load(cl_.replayFile);
    if (!r.ok) {
        Log::Error("recording refused: ", r.error);
        exitCode_ = 2;
        return false;
    }
    if (r.data.gameVersion != OT_VERSION) {
        Log::Error("recording refused: ", cl_.replayFile, " was made by version ", r.data.gameVersion,
                   " of the game; this is version ", OT_VERSION);
        exitCode_ = 2;
        return false;
    }
    if (r.data.contentDigest != AssetDigest::Of(roots_).value) {
        Log::Error("recording refused: ", cl_.replayFile,
                   " was made with other content files (assets) than this game reads");
        exitCode_ = 2;
        return false;
    }
    if (r.data.screenWidth != 1280 || r.data.screenHeight != 720) {
        Log::Error("recording refused: ", cl_.replayFile, " was made on a ", r.data.screenWidth, "x",
                   r.data.screenHeight, " screen; replays run on 1280x720 (record with --width 1280 --height 720)");
        exitCode_ = 2;
        return false;
    }
    seed_ = r.data.seed;
    replay_ = std::move(r.data);
    return true;
}

std::unique_ptr<PreferenceStore> RunSession::TakeStore() {
    // A replay comes before --fresh-record: with both, the memory store is still filled with the
    // recorded preferences. With --fresh-record alone nothing is put into it.
    if (!replay_ && !cl_.freshRecord) return nullptr;
    auto store = std::make_unique<MemoryPreferenceStore>();
    if (replay_) {
        for (const ReplayPreference& p : replay_->preferences) {
            if (const auto* i = std::get_if<std::int64_t>(&p.value)) {
                store->SetInt(p.key, static_cast<std::int32_t>(*i));
            } else {
                store->SetString(p.key, std::get<std::string>(p.value));
            }
        }
    }
    return store;
}

void RunSession::NoteStartingPreferences() {
    // Needed only for a recording's header. Call it before the game changes a preference, and
    // before Install, which moves the list into the header.
    if (cl_.recordFile.empty()) return;
    for (PrefEntry& e : Prefs::Current().All()) startingPrefs_.push_back({std::move(e.key), std::move(e.value)});
}

bool RunSession::ApplySettings() {
    if (!replay_) return true;
    if (replay_->format < 2) {
        // Shown on stderr with the other warnings.
        Log::Warning("recording ", cl_.replayFile,
                     " was made before recordings kept their settings: it replays under this run's language '",
                     Localization::Get().language(), "' and control scheme '",
                     GameSettings::Current().Get(Settings::kControlScheme),
                     "', and differs from the recorded game if that was played under others");
        return true;
    }
    for (const ReplaySetting& s : replay_->settings) {
        std::string error;
        // One setting that cannot be applied refuses the whole recording, since a replay under
        // another language or control scheme may take another course.
        if (!GameSettings::Override(s.key, s.value, &error)) {
            Log::Error("recording refused: ", cl_.replayFile, " needs the setting ", s.key, " = '", s.value,
                       "', which this game cannot use: ", error);
            exitCode_ = 2;
            return false;
        }
    }
    return true;
}

void RunSession::Install(Engine& engine, const std::string& scene, int screenWidth, int screenHeight) {
    GameStateChecksum::Install();
    auto stats = std::make_unique<RunStats>();
    // The engine takes ownership; the plain pointer is taken before the move and stays for Over,
    // Finish and SummaryLine.
    stats_ = stats.get();
    engine.AddSystem(std::move(stats));
    if (cl_.autoplay) {
        // Started in the endless scene, the bot chooses the endless mode at the menu too.
        const bool endless = scene == UIMainMenu::kEndlessScene;
        engine.AddSystem(std::make_unique<Bot>(seed_, endless ? Bot::Mode::Endless : Bot::Mode::Story));
    }
    if (replay_) {
        auto player = std::make_unique<ReplayPlayer>(std::move(*replay_));
        // A moved-from optional still counts as holding a value, so it is cleared; SceneOr and
        // ApplySettings then act as if no replay was given.
        replay_.reset();
        player_ = player.get();
        engine.AddSystem(std::move(player));
    } else if (!cl_.recordFile.empty()) {
        ReplayData header;
        header.gameVersion = OT_VERSION;
        header.contentDigest = AssetDigest::Of(roots_).value;
        header.seed = seed_;
        header.scene = scene;
        // The header has 16 bits for each side; a bare cast would turn 70000 into 4464.
        header.screenWidth = static_cast<std::uint16_t>(std::clamp(screenWidth, 0, 0xFFFF));
        header.screenHeight = static_cast<std::uint16_t>(std::clamp(screenHeight, 0, 0xFFFF));
        header.preferences = std::move(startingPrefs_);
        header.settings = CourseSettings();
        auto recorder = std::make_unique<ReplayRecorder>(std::move(header));
        recorder_ = recorder.get();
        engine.AddSystem(std::move(recorder));
    }
}

std::string RunSession::SceneOr(const std::string& fallback) const {
    return replay_ && !replay_->scene.empty() ? replay_->scene : fallback;
}

void RunSession::Started() {
    // This is the summary's gold_start, so it has to run once the saved data is loaded and before
    // play changes the coins.
    goldAtStart_ = GlobalConfig::Instance().PlayerData.Coin;
}

float RunSession::FrameDelta(float deviceDelta) {
    // A replay ignores the device's delta. The recorder gets the very value that is returned, so a
    // replay can repeat it.
    const float dt = player_ != nullptr ? player_->NextFrameDelta() : deviceDelta;
    if (recorder_ != nullptr) recorder_->BeginFrame(dt);
    // Copied every frame because the instances may be gone when the summary is written; the last
    // values seen then stand.
    if (const GameLogic* logic = GameLogic::Instance()) lastClock_ = logic->gamePassTime;
    if (const EndlessMode* endless = EndlessMode::Instance()) {
        endless_ = true;
        lastWave_ = endless->wave();
    }
    return dt;
}

bool RunSession::Over() const {
    // With a player, only its state counts. Otherwise a run with a window is never over here, and
    // neither is a headless one before the game-over state.
    if (player_ != nullptr) return player_->finished() || player_->diverged();
    // A headless game is over at the game-over box; the bot first taps it and leaves the scene.
    if (!cl_.headless || stats_ == nullptr || !stats_->gameOver()) return false;
    return !cl_.autoplay || GameLogic::Instance() == nullptr;
}

int RunSession::Finish(Engine& engine, bool timeRanOut, std::int64_t frames, bool ok) {
    (void)engine;
    // Death overrides time and quit. A replay that matched and did not end in death takes the
    // recorded ending, as running out of frames does not tell why the recorded game stopped; a
    // word other than death or quit counts as time.
    End end = timeRanOut ? End::Time : End::Quit;
    if (stats_ != nullptr && stats_->dead()) end = End::Death;
    if (player_ != nullptr && !player_->diverged() && end != End::Death) {
        const std::string& recorded = player_->data().ending;
        end = recorded == "death" ? End::Death : recorded == "quit" ? End::Quit : End::Time;
    }
    int status = ok ? 0 : 1;
    if (recorder_ != nullptr) {
        recorder_->SetEnding(EndName(end));
        std::string error;
        if (!recorder_->Save(cl_.recordFile, error)) {
            Log::Error("the recording could not be written: ", error);
            status = 1;
        } else {
            Log::Info("recording written to ", cl_.recordFile, " (", recorder_->data().frames.size(), " frames, ",
                      recorder_->data().checkpoints.size(), " checksums)");
        }
    }
    if (player_ != nullptr) {
        if (player_->diverged()) {
            Log::Error("replay differs from the recording at second ", player_->divergedSecond(), ": ",
                       player_->divergence(), " (", player_->checkpointsMatched(), " seconds matched before)");
            std::fprintf(stderr, "oldtown: replay differs at second %u: %s\n", player_->divergedSecond(),
                         player_->divergence().c_str());
            // Replaces any earlier status, so a differing replay can be told apart from other
            // failures.
            status = 3;
        } else {
            Log::Info("replay matched the recording: ", player_->checkpointsMatched(), " seconds, ",
                      player_->framesPlayed(), " frames");
            // Also printed directly, because without --verbose the Info line above does not reach
            // stderr.
            std::fprintf(stderr, "oldtown: replay matched the recording: %zu seconds, %zu frames\n",
                         player_->checkpointsMatched(), player_->framesPlayed());
        }
    }
    // RunReportCommand parses everything a child writes to stdout as this one summary.
    if (cl_.summary) std::printf("%s\n", SummaryLine(end, frames).c_str());
    std::fflush(stdout);
    return status;
}

std::string RunSession::SummaryLine(End end, std::int64_t frames) const {
    DataWriter j;
    j.Set("seed", seed_);
    // After a death the time is the second of death, not lastClock_, which FrameDelta keeps
    // updating while GameLogic exists.
    const std::int32_t clock = stats_ != nullptr && stats_->dead() ? stats_->secondsAtDeath() : lastClock_;
    j.Set("seconds", clock);
    j.Set("end", EndName(end));
    j.Set("mode", endless_ ? "endless" : "story");
    j.Set("wave", lastWave_);
    DataWriter kills;
    DataWriter props;
    if (stats_ != nullptr) {
        for (const auto& [type, n] : stats_->kills()) kills.Set(RoleName(type), n);
        for (const auto& [type, n] : stats_->propsUsed()) props.Set(PropName(type), n);
    }
    j.SetObject("kills", std::move(kills));
    if (stats_ != nullptr && stats_->dead()) {
        const std::string killer = stats_->killerType() != 0 ? RoleName(stats_->killerType()) : "unknown";
        j.Set("killer", killer);
    } else {
        j.SetNull("killer");
    }
    j.Set("gold_start", goldAtStart_);
    j.Set("gold_end", GlobalConfig::Instance().PlayerData.Coin);
    j.Set("levels_passed", stats_ != nullptr ? stats_->levelsPassed() : 0);
    j.Set("level", stats_ != nullptr ? stats_->highestLevel() : 1);
    j.Set("survivors_rescued", stats_ != nullptr ? stats_->survivorsRescued() : 0);
    j.SetObject("props_used", std::move(props));
    j.Set("frames", frames);
    // Counted from the constructor and rounded to milliseconds: 12.34567 s becomes 12.346.
    j.Set("wall_seconds",
          std::round(std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count() * 1000.0) /
              1000.0);
    std::string line = j.Text(-1);
    line.pop_back();  // one line, without its newline
    return line;
}

}  // namespace ot
