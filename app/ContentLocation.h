#pragma once
// Where the game's content is: given by --assets, installed beside the binary, or in the build tree.

#include <filesystem>
#include <vector>

#include "app/CommandLine.h"

namespace ot {

/// Finds the asset roots of a run, in search order.
class ContentLocation {
public:
    /// An installed binary (<prefix>/bin/oldtown) reads <prefix>/share/oldtown, which holds the
    /// content and its generated files; a binary in a build tree reads the checkout's assets/ and
    /// the build's generated files. --assets DIR comes first in either case.
    static std::vector<std::filesystem::path> Roots(const CommandLine& cl);
    /// <prefix>/share/oldtown when the running binary is installed, else empty.
    static std::filesystem::path InstalledRoot();
};

}  // namespace ot
