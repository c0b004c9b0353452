#pragma once
// Reads assets/ProjectSettings.json into the core's ProjectSettings (through SceneFormat).

#include <string>
#include <string_view>

namespace ot {

class DataDocument;
class ProjectSettings;

class ProjectSettingsReader {
public:
    /// On any error logs path, location and problem and returns false, leaving `settings` as it was.
    static bool LoadFile(const std::string& path, ProjectSettings& settings);
    static bool LoadText(std::string_view text, const std::string& origin, ProjectSettings& settings);

private:
    static bool Apply(const DataDocument& doc, ProjectSettings& settings);
};

}  // namespace ot
