#pragma once
// `oldtown validate [--assets DIR]`: checks the content a modder edits the way the game reads it.

#include <filesystem>
#include <vector>

#include "app/CommandLine.h"

namespace ot {

/// Loads every scene, template, tree, animator controller, settings file and catalogue of the
/// content with the game's own loaders, resolves every reference and resource path (the tables'
/// too), instantiates every template once in an empty scene, and prints each problem on stdout as
/// `file:JSON-pointer: problem`. Returns 0 when all is well, 1 otherwise.
int RunValidateCommand(const CommandLine& cl, const std::vector<std::filesystem::path>& assetRoots);

}  // namespace ot
