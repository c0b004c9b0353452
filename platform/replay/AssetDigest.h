#pragma once
// A digest of the content a run reads, so a recording is replayed only on the same content.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace ot {

/// FNV-1a 64 over every regular file under the roots: its path relative to its root, then its
/// bytes, files in path order, roots in the order given. A missing root adds nothing.
class AssetDigest {
public:
    static std::uint64_t Of(const std::vector<std::filesystem::path>& roots);
};

}  // namespace ot
