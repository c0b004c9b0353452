#pragma once
// A digest of the content a run reads: the log shows it (were the files the shipped ones?) and a
// recording keeps it, so it is replayed only on the same content.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ot {

/// FNV-1a 64 over every regular file under the roots: its path relative to its root, then its
/// bytes, files in path order, roots in the order given. A missing root adds nothing.
struct AssetDigest {
    std::uint64_t value = 0;
    std::size_t files = 0;

    static AssetDigest Of(const std::vector<std::filesystem::path>& roots);
    /// "<16 hex digits> (<N> files)", as the log heads it.
    std::string Text() const;
};

}  // namespace ot
