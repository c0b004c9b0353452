// The settings document's reader: any file loads (its bad values defaulted) or is set aside, and
// what loads writes back to a document that loads to the same text.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/FuzzEngine.h"
#include "game/settings/Settings.h"
#include "platform/core/Log.h"

namespace {

struct Folder {
    std::filesystem::path path;
    Folder() {
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path base =
            std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        path = base / ("oldtown-fuzz-settings-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path, ec);
        std::filesystem::create_directories(path, ec);
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ot::Log::SetEchoLevel(ot::LogLevel::Silent);
    ot::Log::Reset();
    // The reader takes a file (and renames a broken one aside): one folder for the process, on
    // tmpfs where there is one (a disk's directory and inode work was most of each run), emptied
    // before each input and removed at exit.
    static const Folder folder;
    const std::filesystem::path& dir = folder.path;
    std::error_code ec;
    std::vector<std::filesystem::path> left;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        left.push_back(it->path());
    for (const std::filesystem::path& p : left) std::filesystem::remove(p, ec);
    const std::filesystem::path file = dir / "settings.json";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const ot::Settings loaded = ot::Settings::Load(file);
    const std::string text = loaded.Text();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    if (ot::Settings::Load(file).Text() != text) std::abort();
    return 0;
}
