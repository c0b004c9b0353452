#pragma once
// `oldtown settings dump|set|reset`: look at and change the settings document from a shell.

#include "app/CommandLine.h"

namespace ot {

/// Runs a settings sub-command; returns the process exit status (2 for an unknown key or a bad
/// value, with a one-line error).
int RunSettingsCommand(const CommandLine& cl);

/// Installs the run's settings (the user's document for a window run; the defaults, in memory,
/// headless) and settles the window flags: a flag given on the command line wins for this run
/// without being saved, otherwise the document's value is used.
void InstallRunSettings(CommandLine& cl);

}  // namespace ot
