#pragma once
// The executable's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ot {

/// What `oldtown` was asked to do.
struct CommandLine {
    enum class Command {
        Run,
        Help,
        Version,
        PrefsDump,
        PrefsSet,
        PrefsReset,
        SettingsDump,
        SettingsSet,
        SettingsReset,
        Validate,
        Scores,
        Report
    };
    Command command = Command::Run;

    bool headless = false;
    std::string scene;  // empty: the project's start scene
    std::optional<double> seconds;
    std::optional<std::int64_t> frames;
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    std::string assetsDir;

    // window and frame pacing
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    int maxFps = 0;  // 0: vsync alone paces the frames
    bool vsync = true;
    std::string screenshot;  // PNG written when the run ends
    std::string language;    // --lang: empty when not given
    // which of the window flags were given: those win over the settings document for the run
    bool fullscreenGiven = false;
    bool vsyncGiven = false;
    bool maxFpsGiven = false;
    bool sizeGiven = false;  // --width or --height: the remembered window size is not used

    // log and crash report
    bool verbose = false;           // stderr shows every line at the log level, not only problems
    std::string logLevel = "info";  // debug, info, warning or error
    std::string debugCrash;         // hidden: "abort", "segv" or "exception" after the first frame

    // bot, recording, replay and the end-of-run summary
    bool autoplay = false;
    std::string recordFile;
    std::string replayFile;
    bool summary = false;
    bool freshRecord = false;  // the saved record lives in memory and starts as a first game's

    // report
    int reportGames = 0;
    double reportSeconds = 0.0;
    int reportJobs = 0;  // 0: one per core
    std::string reportOut = "report";
    bool reportEndless = false;  // --mode endless: the bot plays the endless waves

    // prefs set
    std::string prefsKey;
    std::optional<std::int32_t> prefsInt;
    std::optional<std::string> prefsString;
    bool prefsYes = false;

    // settings set KEY VALUE (checked against the document's keys by the settings command)
    std::string settingsKey;
    std::string settingsValue;

    // scores [--mode story|endless] (empty: both modes)
    std::string scoresMode;

    /// Parses argv; false with `error` set on an unknown or malformed option.
    bool Parse(const std::vector<std::string>& args, std::string& error);
    bool ParseSettings(const std::vector<std::string>& args, std::string& error);
    bool ParseScores(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();

private:
    bool ParseReport(const std::vector<std::string>& args, std::string& error);
};

}  // namespace ot
