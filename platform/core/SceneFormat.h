#pragma once
// The data-file layer as the core sees it: reading scene, template and settings files, copying
// objects, and the names and factories of component types. platform/serialize installs its
// implementation when it is linked in, so the core never includes it.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace ot {

class Component;
class GameObject;
class ProjectSettings;
class Scene;
class Transform;

class SceneFormat {
public:
    virtual ~SceneFormat() = default;

    /// The installed format, or null (then every call below logs an error and fails).
    static SceneFormat* Installed();
    static void Install(SceneFormat* format);

    /// Loads the objects of a scene file into a storage scene (not woken).
    virtual bool LoadScene(const std::filesystem::path& file, Scene& into) = 0;
    /// Loads a template file into a storage scene; the template's root, or null.
    virtual GameObject* LoadTemplate(const std::filesystem::path& file, Scene& into) = 0;
    /// Deep copy of an object tree into a scene under `parent` (not woken); null on failure.
    virtual GameObject* Clone(const GameObject& original, Scene& into, Transform* parent) = 0;
    /// Reads a project settings document (file or text); false with the problem logged.
    virtual bool LoadSettingsFile(const std::string& path, ProjectSettings& out) = 0;
    virtual bool LoadSettingsText(std::string_view text, const std::string& origin, ProjectSettings& out) = 0;
    /// The registered name of a component's type, or "?".
    virtual std::string_view TypeName(const std::type_info& type) const = 0;
    /// A new component of a registered, concrete type; null when there is none by that name.
    virtual std::unique_ptr<Component> CreateComponent(std::string_view typeName) const = 0;
};

}  // namespace ot
