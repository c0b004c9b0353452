#pragma once
// `oldtown report`: many bot games headless in parallel, and what they say about the balance.

#include "app/CommandLine.h"

namespace ot {

/// Runs --games bot games of --seconds each, --jobs at a time (each a child process of this
/// executable, its own seed, its saved record in memory starting as a first game's), prints the
/// table and writes DIR/report.json and DIR/report.svg. Exit status 0, or 1 when games failed.
int RunReportCommand(const CommandLine& cl, const char* argv0);

}  // namespace ot
