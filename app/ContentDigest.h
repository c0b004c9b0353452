#pragma once
// A fingerprint of the content a run reads, so a log tells whether the files were the shipped ones.

#include <filesystem>
#include <string>
#include <vector>

namespace ot {

/// The content's digest: FNV-1a (64 bits) over every file's path (relative to its root), size and bytes.
class ContentDigest {
public:
    /// "<16 hex digits> (<N> files)"; folders that do not exist add nothing.
    static std::string Of(const std::vector<std::filesystem::path>& roots);
};

}  // namespace ot
