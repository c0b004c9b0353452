/*
 * Prints one table of finished games per mode, read from the saved-data store. RunScoresCommand
 * picks the modes and fetches their records, and FormatScores turns each list into text without
 * reading or printing anything itself.
 */
#include "app/ScoresCommand.h"

#include <cstdio>
#include <system_error>

#include "app/SavedData.h"
#include "platform/prefs/SqlitePreferenceStore.h"

namespace ot {

std::string FormatScores(const std::string& mode, const std::vector<ScoreRecord>& games) {
    const bool endless = mode == "endless";
    std::string out = mode + ": " + std::to_string(games.size()) + (games.size() == 1 ? " game\n" : " games\n");
    if (games.empty()) return out;
    char line[256];
    std::snprintf(line, sizeof line, "  %4s  %9s  %6s  %8s  %6s  %s\n", "#", "survived", "kills",
                  endless ? "wave" : "level", "gold", "date");
    out += line;
    int rank = 0;
    for (const ScoreRecord& g : games) {
        // A negative time counts as zero. Minutes are not carried into hours: 125 seconds gives
        // 2:05 and 3725 gives 62:05.
        const long long s = g.seconds < 0 ? 0 : g.seconds;
        char time[32];
        std::snprintf(time, sizeof time, "%lld:%02lld", s / 60, s % 60);
        // The date is printed as stored, without control characters another program may have left.
        std::string date;
        // Without the cast, UTF-8 bytes above 0x7f would be negative where char is signed and
        // would turn into '?'.
        for (char c : g.date) date += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
        // Ranks follow the order of the list passed in. The date is cut to 64 bytes so that the
        // row, with its final newline, fits in `line`.
        std::snprintf(line, sizeof line, "  %4d  %9s  %6d  %8d  %6d  %s\n", ++rank, time, g.kills, g.reached, g.gold,
                      date.substr(0, 64).c_str());
        out += line;
    }
    return out;
}

int RunScoresCommand(const CommandLine& cl) {
    const auto file = SqlitePreferenceStore::FileIn(Prefs::DataDirectory(cl.dataDir));
    std::error_code ec;
    std::vector<std::string> modes;
    if (cl.scoresMode.empty()) {
        modes = {"story", "endless"};
    } else {
        modes = {cl.scoresMode};
    }
    // Tested before OpenForCommand, which may make the folder. A failed test counts as a missing
    // file too, and gives empty tables with status 0.
    if (!std::filesystem::exists(file, ec)) {
        for (const std::string& mode : modes) std::printf("%s", FormatScores(mode, {}).c_str());
        return 0;
    }
    auto store = SavedData::OpenForCommand(cl);  // waits for another program, then says it is in use
    if (!store) return 1;
    for (const std::string& mode : modes) std::printf("%s", FormatScores(mode, store->Scores(mode, -1)).c_str());
    return 0;
}

}  // namespace ot
