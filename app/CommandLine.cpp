/*
 * Turns the argument words into the fields of CommandLine, or into one error text. Parse looks at
 * the first word: report, settings and scores go to their own methods, validate and prefs are read
 * in place, and anything else is read as options of a normal run. Numbers pass through ParseNumber
 * and a range check before a field is written. Fields are filled as the words are read, so after a
 * false return the object may be half filled. Rules that join several options are checked after
 * the loops, which leaves the order of the options free.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

#include "platform/i18n/Localization.h"

namespace ot {

// The longest --seconds (about 31 years): a headless run counts it in whole frames, which must fit.
constexpr std::int64_t kMaxSeconds = 1'000'000'000;

namespace {

// True when the whole text is one number that fits T. The end pointer must reach the end of the
// text, so "12x" fails although from_chars reads 12 from it. Empty text, a leading space and a
// leading plus sign fail too, and so does "-1" for an unsigned T. For a double, "inf" and "nan"
// are accepted here, which is why the callers test std::isfinite as well.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

// The literals join into one static string, so the pointer stays valid for the whole run and needs
// no freeing.
const char* CommandLine::Usage() {
    return "usage: oldtown [options]\n"
           "       oldtown prefs dump [--data-dir DIR]\n"
           "       oldtown prefs set KEY (--int N | --string TEXT) [--data-dir DIR]\n"
           "       oldtown prefs reset --yes [--data-dir DIR]   delete the saved record, values and scores\n"
           "       oldtown report --games N --seconds S [--jobs J] [--out DIR] [--seed N] [--mode story|endless]\n"
           "       oldtown validate [--assets DIR]   check the content; each problem as file:JSON-pointer: problem\n"
           "       oldtown settings dump | set KEY VALUE | reset --yes\n"
           "       oldtown scores [--mode story|endless] [--data-dir DIR]\n"
           "\n"
           "options:\n"
           "  --help              show this text and exit\n"
           "  --version           show the version and exit\n"
           "  --headless          no window, no sound device: null backends, fixed 60 Hz steps\n"
           "  --scene NAME        start in assets/Scenes/NAME.json (default: the start-up scene)\n"
           "  --seconds S         run S seconds of game frames, then quit cleanly\n"
           "  --frames N          run N frames, then quit cleanly\n"
           "  --seed N            seed the random source (default: from the clock)\n"
           "  --data-dir DIR      keep the saved data in DIR (default: $XDG_DATA_HOME/oldtown)\n"
           "  --assets DIR        read the game's content from DIR\n"
           "  --fullscreen        fill the screen\n"
           "  --windowed          a window (the default)\n"
           "  --width W           window width in points (default 1280)\n"
           "  --height H          window height in points (default 720)\n"
           "  --max-fps N         at most N frames a second (default: as the display's vsync allows)\n"
           "  --no-vsync          do not wait for the display between frames\n"
           "  --lang zh|en        the language of the texts (default: the settings', else the system's)\n"
           "  --screenshot PATH   write the last frame as a PNG when the run ends (offscreen with --headless)\n"
           "  --autoplay          the bot plays (through the same inputs as a person)\n"
           "  --record FILE       write the run's input and per-second checksums to FILE\n"
           "  --replay FILE       play FILE back headless and check its checksums (exit 3 when they differ)\n"
           "  --summary           print one JSON line about the run when it ends\n"
           "  --fresh-record      keep the saved record in memory, starting as a first game\n"
           "  --verbose           show every log line on stderr, not only warnings and errors\n"
           "  --log-level LEVEL   lowest level logged: debug, info (default), warning or error\n"
           "\n"
           "Each run writes its log to $XDG_STATE_HOME/oldtown/oldtown.log (default ~/.local/state/oldtown),\n"
           "keeping the two runs before it as oldtown.log.1 and oldtown.log.2; a crash leaves\n"
           "crash-DATE-TIME.txt beside them.\n";
}

// Expects the words without the program's name, since a subcommand is looked for in args[0]. A
// subcommand is recognised in that place alone: "--headless report" ends as the unknown option
// 'report'.
bool CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    std::size_t i = 0;
    // Takes the word after the option and moves the shared index i onto it, so the ++i of the
    // calling loop goes on to the next option. The word is taken as it stands, even when it is
    // empty or begins with dashes; callers that need more check it themselves.
    auto value = [&](const std::string& opt, std::string& out) {
        if (i + 1 >= args.size()) {
            error = opt + " needs a value";
            return false;
        }
        out = args[++i];
        return true;
    };
    if (!args.empty() && args[0] == "validate") {
        command = Command::Validate;
        for (i = 1; i < args.size(); ++i) {
            if (args[i] != "--assets") {
                error = "unknown option '" + args[i] + "'";
                return false;
            }
            if (!value(args[i], assetsDir)) return false;
        }
        return true;
    }
    if (!args.empty() && args[0] == "settings") return ParseSettings(args, error);
    if (!args.empty() && args[0] == "scores") return ParseScores(args, error);
    if (!args.empty() && args[0] == "prefs") {
        if (args.size() < 2) {
            error = "prefs needs dump, set or reset";
            return false;
        }
        const std::string& sub = args[1];
        // The options start after the subcommand; `prefs set` moves the index one further, past
        // its KEY.
        i = 2;
        if (sub == "dump") {
            command = Command::PrefsDump;
        } else if (sub == "reset") {
            command = Command::PrefsReset;
        } else if (sub == "set") {
            command = Command::PrefsSet;
            // rfind with position 0 is a test for a prefix. It makes `prefs set --int 5` fail for
            // want of a KEY instead of taking "--int" as the key.
            if (i >= args.size() || args[i].empty() || args[i].rfind("--", 0) == 0) {
                error = "prefs set needs a KEY (not empty)";
                return false;
            }
            prefsKey = args[i++];
        } else {
            error = "unknown prefs command '" + sub + "'";
            return false;
        }
        // Apart from --data-dir, an option is accepted just for the subcommand it belongs to:
        // --yes with reset, --int and --string with set. `prefs dump --yes` is an unknown option.
        for (; i < args.size(); ++i) {
            const std::string& a = args[i];
            std::string v;
            if (a == "--data-dir") {
                if (!value(a, dataDir)) return false;
            } else if (a == "--yes" && command == Command::PrefsReset) {
                prefsYes = true;
            } else if (a == "--int" && command == Command::PrefsSet) {
                std::int32_t n = 0;
                if (!value(a, v)) return false;
                if (!ParseNumber(v, n)) {
                    error = "--int needs a 32-bit whole number, got '" + v + "'";
                    return false;
                }
                prefsInt = n;
            } else if (a == "--string" && command == Command::PrefsSet) {
                if (!value(a, v)) return false;
                prefsString = v;
            } else {
                error = "unknown option '" + a + "'";
                return false;
            }
        }
        // Equal has_value results mean that both were given or neither. An empty --string still
        // counts as given, so an empty text can be stored.
        if (command == Command::PrefsSet && (prefsInt.has_value() == prefsString.has_value())) {
            error = "prefs set needs exactly one of --int or --string";
            return false;
        }
        // Checked after the loop, so --yes may stand before or after --data-dir.
        if (command == Command::PrefsReset && !prefsYes) {
            error = "prefs reset deletes every saved value and every recorded game (the scores); confirm with --yes";
            return false;
        }
        return true;
    }
    if (!args.empty() && args[0] == "report") return ParseReport(args, error);
    // When an option is repeated the last one wins, because each match simply overwrites its
    // field.
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        // Reading goes on after --help and --version, so a bad option behind them still fails the
        // parse, and of the two the later one decides the command.
        if (a == "--help" || a == "-h") {
            command = Command::Help;
        } else if (a == "--version") {
            command = Command::Version;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--scene") {
            if (!value(a, scene)) return false;
            // An empty scene already means the start scene, so an empty name given on purpose is
            // refused rather than mistaken for no option.
            if (scene.empty()) {
                error = "--scene needs a scene name";
                return false;
            }
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(a, v)) return false;
            // Zero is allowed. At 60 steps a second the upper limit comes to 60,000,000,000
            // frames, which fits 64 bits but not 32.
            if (!ParseNumber(v, s) || !std::isfinite(s) || s < 0 || s > kMaxSeconds) {
                error = "--seconds needs a number of seconds from 0 to " + std::to_string(kMaxSeconds) + ", got '" + v +
                        "'";
                return false;
            }
            seconds = s;
        } else if (a == "--frames") {
            std::int64_t n = 0;
            if (!value(a, v)) return false;
            if (!ParseNumber(v, n) || n < 0) {
                error = "--frames needs a whole number, got '" + v + "'";
                return false;
            }
            frames = n;
        } else if (a == "--seed") {
            std::uint64_t n = 0;
            if (!value(a, v)) return false;
            if (!ParseNumber(v, n)) {
                error = "--seed needs a whole number, got '" + v + "'";
                return false;
            }
            seed = n;
        } else if (a == "--data-dir") {
            if (!value(a, dataDir)) return false;
        } else if (a == "--assets") {
            if (!value(a, assetsDir)) return false;
        } else if (a == "--fullscreen" || a == "--windowed") {
            // --windowed is recorded as given too, so that it can win over a settings document
            // that asks for fullscreen.
            fullscreen = a == "--fullscreen";
            fullscreenGiven = true;
        } else if (a == "--width" || a == "--height" || a == "--max-fps") {
            int n = 0;
            // A cap of 0 is valid and means no cap, while a width or height below 64 is refused.
            // The three options share the upper limit, and the conditional below picks the field
            // to assign.
            const int low = a == "--max-fps" ? 0 : 64;
            if (!value(a, v)) return false;
            if (!ParseNumber(v, n) || n < low || n > 16384) {
                error = a + " needs a whole number from " + std::to_string(low) + " to 16384, got '" + v + "'";
                return false;
            }
            (a == "--width" ? width : a == "--height" ? height : maxFps) = n;
            // The flags are or-ed so that a later option of this group does not clear them: after
            // `--max-fps 30 --width 800` both are true.
            maxFpsGiven = maxFpsGiven || a == "--max-fps";
            sizeGiven = sizeGiven || a != "--max-fps";
        } else if (a == "--no-vsync") {
            vsync = false;
            vsyncGiven = true;
        } else if (a == "--lang") {
            if (!value(a, language)) return false;
            if (!Localization::IsLanguageCode(language)) {
                error = "--lang needs a language code such as zh or en, got '" + language + "'";
                return false;
            }
        } else if (a == "--autoplay") {
            autoplay = true;
        } else if (a == "--summary") {
            summary = true;
        } else if (a == "--fresh-record") {
            freshRecord = true;
        } else if (a == "--record" || a == "--replay") {
            // Both branches name a string member, so the conditional passes the chosen field
            // itself to be filled. An empty name is refused below because an empty field stands
            // for an option that was not given.
            if (!value(a, a == "--record" ? recordFile : replayFile)) return false;
            if ((a == "--record" ? recordFile : replayFile).empty()) {
                error = a + " needs a file name";
                return false;
            }
        } else if (a == "--screenshot") {
            if (!value(a, screenshot)) return false;
            if (screenshot.empty()) {
                error = "--screenshot needs a file name";
                return false;
            }
        } else if (a == "--verbose") {
            verbose = true;
        } else if (a == "--log-level") {
            if (!value(a, logLevel)) return false;
            if (logLevel != "debug" && logLevel != "info" && logLevel != "warning" && logLevel != "error") {
                error = "--log-level needs debug, info, warning or error, got '" + logLevel + "'";
                return false;
            }
        } else if (a == "--debug-crash") {
            if (!value(a, debugCrash)) return false;
            if (debugCrash != "abort" && debugCrash != "segv" && debugCrash != "exception") {
                error = "--debug-crash needs abort, segv or exception, got '" + debugCrash + "'";
                return false;
            }
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    // Needs the complete set of options, since --replay may come before or after the ones it
    // excludes.
    if (!replayFile.empty() && (!recordFile.empty() || autoplay)) {
        error = "--replay plays a recording: it takes neither --record nor --autoplay";
        return false;
    }
    // A replay runs headless whatever window options came with it. --fullscreen may still be set
    // next to it, and Backends ignores it for a headless run.
    if (!replayFile.empty()) headless = true;
    return true;
}

// Reads the words after "report" as pairs, since each report option takes a value. The missing
// value is tested before the name: `report --games` needs a value, `report foo` is an unknown
// argument, and `report foo bar` is an unknown option.
bool CommandLine::ParseReport(const std::vector<std::string>& args, std::string& error) {
    command = Command::Report;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i + 1 >= args.size()) {
            error = a.rfind("--", 0) == 0 ? a + " needs a value" : "unknown report argument '" + a + "'";
            return false;
        }
        const std::string& v = args[++i];
        if (a == "--games" || a == "--jobs") {
            int n = 0;
            // Zero is refused, which keeps 0 free as the sign of an option left out: for --games
            // that is an error after the loop, for --jobs it means one per core.
            if (!ParseNumber(v, n) || n < 1 || n > 100000) {
                error = a + " needs a whole number from 1 to 100000, got '" + v + "'";
                return false;
            }
            (a == "--games" ? reportGames : reportJobs) = n;
        } else if (a == "--seconds") {
            double s = 0;
            if (!ParseNumber(v, s) || !std::isfinite(s) || s <= 0 || s > 86400) {
                error = "--seconds needs a number of seconds above 0 and at most 86400, got '" + v + "'";
                return false;
            }
            reportSeconds = s;
        } else if (a == "--out") {
            if (v.empty()) {
                error = "--out needs a folder";
                return false;
            }
            reportOut = v;
        } else if (a == "--seed") {
            std::uint64_t n = 0;
            if (!ParseNumber(v, n)) {
                error = "--seed needs a whole number, got '" + v + "'";
                return false;
            }
            seed = n;
        } else if (a == "--assets") {
            assetsDir = v;
        } else if (a == "--mode") {
            if (v != "story" && v != "endless") {
                error = "--mode needs story or endless, got '" + v + "'";
                return false;
            }
            reportEndless = v == "endless";
        } else {
            error = "unknown report option '" + a + "'";
            return false;
        }
    }
    // Both fields start at 0 and the loop accepts neither 0 nor less, so these values prove that
    // the option is missing.
    if (reportGames == 0 || reportSeconds <= 0) {
        error = "report needs --games N and --seconds S";
        return false;
    }
    return true;
}

// `settings dump`, `settings set KEY VALUE`, `settings reset --yes`; the key and value are checked
// by the settings command, which knows the document's keys.
bool CommandLine::ParseSettings(const std::vector<std::string>& args, std::string& error) {
    // Stays empty for a bare `settings`, which then falls through to the general message at the
    // end.
    const std::string sub = args.size() > 1 ? args[1] : std::string();
    // The exact word counts refuse extra words: `settings dump now` matches none of the three
    // forms and gets an error below.
    if (sub == "dump" && args.size() == 2) {
        command = Command::SettingsDump;
        return true;
    }
    if (sub == "set" && args.size() == 4) {
        command = Command::SettingsSet;
        settingsKey = args[2];
        settingsValue = args[3];
        return true;
    }
    if (sub == "reset" && args.size() == 3 && args[2] == "--yes") {
        command = Command::SettingsReset;
        return true;
    }
    // Reached without --yes and also with words too many, so a reset needs exactly the confirmed
    // form.
    if (sub == "reset") {
        error = "settings reset puts every setting back to its default; confirm with --yes";
    } else if (sub == "set") {
        error = "settings set needs a KEY and a VALUE";
    } else {
        error = "settings needs dump, set KEY VALUE or reset --yes";
    }
    return false;
}

// `scores [--mode story|endless] [--data-dir DIR]`: the table of finished games.
bool CommandLine::ParseScores(const std::vector<std::string>& args, std::string& error) {
    command = Command::Scores;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Tests just the known options for a missing value, so an unknown last word is reported as
        // unknown. Past this point args[++i] stays in range.
        if ((a == "--mode" || a == "--data-dir") && i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        if (a == "--mode") {
            scoresMode = args[++i];
            // An empty mode is refused as well; both modes are chosen by leaving --mode out.
            if (scoresMode != "story" && scoresMode != "endless") {
                error = "--mode is story or endless, got '" + scoresMode + "'";
                return false;
            }
        } else if (a == "--data-dir") {
            dataDir = args[++i];
        } else {
            error = "unknown scores option '" + a + "'";
            return false;
        }
    }
    return true;
}

}  // namespace ot
