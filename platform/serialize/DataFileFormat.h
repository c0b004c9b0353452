#pragma once
// The data-file layer's implementation of the core's SceneFormat, installed as soon as this
// module is linked into a program (and again, idempotently, when the type registry starts).

#include "platform/core/SceneFormat.h"

namespace ot {

class DataFileFormat final : public SceneFormat {
public:
    /// Installs the one instance; harmless to call again.
    static void Install();

    bool LoadScene(const std::filesystem::path& file, Scene& into) override;
    GameObject* LoadTemplate(const std::filesystem::path& file, Scene& into) override;
    GameObject* Clone(const GameObject& original, Scene& into, Transform* parent) override;
    bool LoadSettingsFile(const std::string& path, ProjectSettings& out) override;
    bool LoadSettingsText(std::string_view text, const std::string& origin, ProjectSettings& out) override;
    std::string_view TypeName(const std::type_info& type) const override;
    std::unique_ptr<Component> CreateComponent(std::string_view typeName) const override;
};

}  // namespace ot
