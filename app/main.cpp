// oldtown: parses the command line, picks the backends and runs the frame loop.
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Backends.h"
#include "app/CommandLine.h"
#include "app/ContentLocation.h"
#include "app/PrefsCommand.h"
#include "app/Registration.h"
#include "app/ReportCommand.h"
#include "app/RunDiagnostics.h"
#include "app/RunSession.h"
#include "app/SavedData.h"
#include "app/ScoresCommand.h"
#include "app/SettingsCommand.h"
#include "app/ValidateCommand.h"
#include "app/WindowControls.h"
#include "game/data/GlobalConfig.h"
#include "game/settings/LanguageSetting.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/render/Graphics.h"

namespace {

// A signal handler may do little more than set a flag of this type. The frame loop reads it before
// each frame, so Ctrl+C ends the run through the normal shutdown.
volatile std::sig_atomic_t g_quitRequested = 0;

void OnSignal(int) {
    g_quitRequested = 1;
}

std::vector<std::filesystem::path> AssetRoots(const ot::CommandLine& cl) {
    return ot::ContentLocation::Roots(cl);
}

// Runs one game from start to exit status. The order of the steps matters: a store is chosen
// first, then the settings, engine, language and saved record are set up, then the backends, and
// only then is the scene loaded. The locals are destroyed in reverse order, so the engine goes
// before the data folder's lock, and the session outlives both.
int RunGame(ot::CommandLine& cl) {
    const auto diagnostics = ot::RunDiagnostics::Start(cl, AssetRoots(cl));
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    ot::RunSession session(cl, AssetRoots(cl));
    if (!session.Open()) return session.exitCode();
    // Seeded ahead of the engine and the scene, so that their random draws start from the
    // session's seed.
    ot::Random::InitState(session.seed());

    // One game per data folder (the lock is held until the process ends); a replay or a fresh
    // record plays on a memory store and leaves the folder alone.
    std::unique_ptr<ot::DataFolderLock> dataLock;
    // A store handed over by the session bypasses OpenForGame altogether, so `dataLock` stays
    // null. In the other branch any value returned, whatever the number, ends the run.
    if (auto memory = session.TakeStore()) {
        ot::Prefs::Install(std::move(memory));
    } else if (const auto exitCode = ot::SavedData::OpenForGame(cl, dataLock)) {
        return *exitCode;
    }
    session.NoteStartingPreferences();

    // Has to come before Backends::Install, which is given `cl` with the fullscreen, vsync and
    // frame cap values settled here.
    ot::InstallRunSettings(cl);
    ot::RegisterAllTypes();
    ot::EngineOptions options;
    options.assetRoots = AssetRoots(cl);
    ot::Engine engine(options);

    // Catalogues are found through the engine's asset roots.
    ot::LanguageSetting::Start(cl.language);
    ot::LanguageSetting::FollowSettings();
    if (!session.ApplySettings()) return session.exitCode();

    // The saved record is created or checked before any scene runs.
    ot::GlobalConfig::Instance();

    auto backends = ot::Backends::Install(engine, cl);
    if (!backends) return 1;
    // Declared after `backends` because it keeps a reference to it and must be destroyed first.
    ot::WindowControls windowControls(*backends, backends->realTime());

    // A scene from the command line goes before the project's start scene, and the session has the
    // last word on either.
    const std::string scene = session.SceneOr(cl.scene.empty() ? engine.settings().startScene() : cl.scene);
    session.Install(engine, scene, ot::Screen::width(), ot::Screen::height());
    if (!engine.LoadSceneNow(scene)) return 1;
    session.Started();

    // Headless: --seconds is a whole number of 1/60 s frames; windowed: seconds of real time.
    std::int64_t frameLimit = -1;
    // -1 means no limit. Headless, a given --seconds replaces the limit set by --frames.
    if (cl.frames) frameLimit = *cl.frames;
    if (cl.seconds && !backends->realTime()) {
        // Part of a frame counts as a whole one: 0.51 s at 1/60 s is 30.6 frames, so 31 run. The
        // small subtraction absorbs rounding: 2 s should give 120 frames, but a quotient a hair
        // above 120 would otherwise be raised to 121.
        frameLimit = static_cast<std::int64_t>(std::ceil(*cl.seconds / backends->NextFrameDelta() - 1e-9));
    }
    std::int64_t frame = 0;
    bool timeRanOut = false;
    for (;; ++frame) {
        // Checked before the frame runs, so a limit of 0 runs none and a limit of 3 runs frames 0,
        // 1 and 2. It also comes before the quit tests: a run that reaches its limit counts as
        // timed out even if a quit arrives at the same moment.
        if (frameLimit >= 0 && frame >= frameLimit) {
            timeRanOut = true;
            break;
        }
        // Leaving here keeps `timeRanOut` false, which tells the session that the run was ended
        // rather than used up.
        if (g_quitRequested || backends->quitRequested() || ot::Application::quitRequested() || session.Over()) break;
        // Unscaled time is used so that slowing or stopping the game's clock does not lengthen the
        // run. The test falls between frames, so the last frame may pass the limit slightly.
        if (cl.seconds && backends->realTime() && engine.clock().unscaledTime >= *cl.seconds) {
            timeRanOut = true;
            break;
        }
        // The session gets the backend's frame time first and decides the step the engine really
        // takes.
        engine.Frame(session.FrameDelta(backends->NextFrameDelta()));
        windowControls.AfterFrame();
        if (!cl.debugCrash.empty()) ot::CrashOnPurpose(cl.debugCrash);
    }
    // Called while the scene is still loaded; its result is held until the session's finish, after
    // the shutdown.
    const bool shot = backends->Finish();
    // Quitting unloads the scene like a scene change, so every teardown hook (and save) runs.
    engine.Shutdown();
    return session.Finish(engine, timeRanOut, frame, shot);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ot::CommandLine cl;
    std::string error;
    // A bad command line sends the usage to stderr with status 2, while an asked-for help goes to
    // stdout with status 0.
    if (!cl.Parse(args, error)) {
        std::fprintf(stderr, "oldtown: %s\n\n%s", error.c_str(), ot::CommandLine::Usage());
        return 2;
    }
    switch (cl.command) {
        case ot::CommandLine::Command::Help:
            std::printf("%s", ot::CommandLine::Usage());
            return 0;
        case ot::CommandLine::Command::Version:
            std::printf("oldtown %s\n", OT_VERSION);
            return 0;
        case ot::CommandLine::Command::Run:
            return RunGame(cl);
        case ot::CommandLine::Command::Report:
            return ot::RunReportCommand(cl, argv[0]);
        case ot::CommandLine::Command::Validate:
            return ot::RunValidateCommand(cl, AssetRoots(cl));
        case ot::CommandLine::Command::SettingsDump:
        case ot::CommandLine::Command::SettingsSet:
        case ot::CommandLine::Command::SettingsReset:
            return ot::RunSettingsCommand(cl);
        case ot::CommandLine::Command::Scores:
            return ot::RunScoresCommand(cl);
        // Commands not listed above are left to the preferences command.
        default:
            return ot::RunPrefsCommand(cl);
    }
}
