#pragma once
// `oldtown scores [--mode story|endless]`: the table of finished games, from a shell.

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/prefs/ScoreRecord.h"

namespace ot {

/// Prints the finished games of the saved-data store, best first, one mode after the other (or
/// the one asked for); returns the process exit status. A missing store is not created.
int RunScoresCommand(const CommandLine& cl);

/// The printed table of one mode's games (a heading line, then one line per game).
std::string FormatScores(const std::string& mode, const std::vector<ScoreRecord>& games);

}  // namespace ot
