/*
 * Folds the files under the given roots into one 64-bit hash and prints it with the file count. Of
 * visits the roots in the order given and sorts the paths within each, then mixes in the relative
 * name, the bytes and the size of every file found. One hash runs through all roots, so their
 * order changes the result.
 */
#include "app/ContentDigest.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace ot {
namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

void Mix(std::uint64_t& h, const char* data, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        // The cast keeps bytes from 0x80 up from being sign-extended into the upper bits.
        h ^= static_cast<unsigned char>(data[i]);
        h *= kFnvPrime;
    }
}

}  // namespace

std::string ContentDigest::Of(const std::vector<std::filesystem::path>& roots) {
    std::uint64_t h = kFnvOffset;
    std::size_t files = 0;
    for (const auto& root : roots) {
        std::error_code ec;
        if (!std::filesystem::is_directory(root, ec)) continue;
        std::vector<std::filesystem::path> paths;
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_regular_file(ec)) paths.push_back(it->path());
        }
        // Directory iteration has no fixed order, and the hash depends on order.
        std::sort(paths.begin(), paths.end());
        std::array<char, 1 << 16> buf{};
        for (const auto& p : paths) {
            const std::string rel = p.lexically_relative(root).generic_string();
            // The extra byte is the closing zero, which separates the name from the content.
            Mix(h, rel.c_str(), rel.size() + 1);
            std::ifstream in(p, std::ios::binary);
            std::uint64_t size = 0;
            // The last, short read fails but still delivers bytes: 70,000 bytes arrive as 65,536
            // and then 4,464.
            while (in.read(buf.data(), buf.size()) || in.gcount() > 0) {
                const auto n = static_cast<std::size_t>(in.gcount());
                Mix(h, buf.data(), n);
                size += n;
            }
            Mix(h, reinterpret_cast<const char*>(&size), sizeof size);
            ++files;
        }
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return std::string(hex) + " (" + std::to_string(files) + " files)";
}

}  // namespace ot
