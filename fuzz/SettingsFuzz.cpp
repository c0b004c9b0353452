// The settings document's reader: any file loads (its bad values defaulted) or is set aside, and
// what loads writes back to a document that loads to the same text.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fuzz/FuzzEngine.h"
#include "game/settings/Settings.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ot::Log::SetEchoLevel(ot::LogLevel::Silent);
    ot::Log::Reset();
    // The reader takes a file (and renames a broken one aside): a fresh folder per input.
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("oldtown-fuzz-settings-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path file = dir / "settings.json";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const ot::Settings loaded = ot::Settings::Load(file);
    const std::string text = loaded.Text();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    if (ot::Settings::Load(file).Text() != text) std::abort();
    return 0;
}
