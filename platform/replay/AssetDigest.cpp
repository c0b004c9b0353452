#include "platform/replay/AssetDigest.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <system_error>

namespace ot {

namespace {
void Mix(std::uint64_t& h, const char* data, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        h ^= static_cast<unsigned char>(data[i]);
        h *= 1099511628211ull;
    }
}
}  // namespace

std::uint64_t AssetDigest::Of(const std::vector<std::filesystem::path>& roots) {
    std::uint64_t h = 14695981039346656037ull;
    for (const std::filesystem::path& root : roots) {
        std::error_code ec;
        std::vector<std::string> files;
        for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->is_regular_file(ec))
                files.push_back(std::filesystem::relative(it->path(), root, ec).generic_string());
        }
        std::sort(files.begin(), files.end());
        std::vector<char> buffer(1 << 16);
        for (const std::string& rel : files) {
            Mix(h, rel.data(), rel.size() + 1);
            std::ifstream in(root / rel, std::ios::binary);
            while (in) {
                in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
                Mix(h, buffer.data(), static_cast<std::size_t>(in.gcount()));
            }
        }
    }
    return h;
}

}  // namespace ot
