/*
 * Works out the folders to read content from, using the running binary's own path to tell an
 * installed copy from a build tree.
 */
#include "app/ContentLocation.h"

namespace ot {

std::filesystem::path ContentLocation::InstalledRoot() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const std::filesystem::path share = exe.parent_path().parent_path() / "share" / "oldtown";
    // The folder alone is not enough; this file has to be in it.
    if (!std::filesystem::is_regular_file(share / "ProjectSettings.json", ec)) return {};
    return share;
}

std::vector<std::filesystem::path> ContentLocation::Roots(const CommandLine& cl) {
    std::vector<std::filesystem::path> roots;
    const std::filesystem::path installed = InstalledRoot();
    if (!cl.assetsDir.empty()) roots.push_back(cl.assetsDir);
    if (!installed.empty()) {
        roots.push_back(installed);
    } else {
        // In a build tree --assets replaces the source assets, while the generated ones are still
        // added behind it.
        if (cl.assetsDir.empty()) roots.push_back(OT_SOURCE_ASSETS);
        roots.push_back(OT_GENERATED_ASSETS);
    }
    return roots;
}

}  // namespace ot
