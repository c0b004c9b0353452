#pragma once
// `oldtown prefs dump|set|reset`: look at and change the preference store from a shell.

#include "app/CommandLine.h"

namespace ot {

/// Runs a prefs sub-command; returns the process exit status.
int RunPrefsCommand(const CommandLine& cl);

}  // namespace ot
