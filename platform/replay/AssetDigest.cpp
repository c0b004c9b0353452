/*
 * Folds file names and contents into one running hash, so the result depends on the order of every
 * byte fed in. Of gathers and sorts each root's files before hashing them; Text formats the
 * result.
 */
#include "platform/replay/AssetDigest.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace ot {

namespace {
void Mix(std::uint64_t& h, const char* data, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        // The cast keeps bytes above 127 from being sign-extended into the upper bits of the hash.
        h ^= static_cast<unsigned char>(data[i]);
        h *= 1099511628211ull;
    }
}
}  // namespace

AssetDigest AssetDigest::Of(const std::vector<std::filesystem::path>& roots) {
    AssetDigest d;
    std::uint64_t h = 14695981039346656037ull;
    std::vector<char> buffer(1 << 16);
    for (const std::filesystem::path& root : roots) {
        std::error_code ec;
        std::vector<std::string> files;
        for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
            // Relative by name, not through symbolic links, so a mirrored root digests as its files.
            if (it->is_regular_file(ec)) files.push_back(it->path().lexically_relative(root).generic_string());
        }
        // Directory iteration order is unspecified, so without sorting the same files could give
        // different digests.
        std::sort(files.begin(), files.end());
        for (const std::string& rel : files) {
            // The extra byte is the string's terminating zero, which separates the path from the
            // contents.
            Mix(h, rel.data(), rel.size() + 1);
            std::ifstream in(root / rel, std::ios::binary);
            while (in) {
                in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
                Mix(h, buffer.data(), static_cast<std::size_t>(in.gcount()));
            }
        }
        d.files += files.size();
    }
    d.value = h;
    return d;
}

std::string AssetDigest::Text() const {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(value));
    return std::string(hex) + " (" + std::to_string(files) + " files)";
}

}  // namespace ot
