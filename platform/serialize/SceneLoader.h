#pragma once
// Turns scene and template files (JSON object trees) into objects.

#include <filesystem>
#include <string>
#include <string_view>

namespace ot {

class GameObject;
class Scene;

/// File forms:
///   scene:    {"objects": [object, ...]}
///   template: object
///   object:   {"name", "tag", "layer" (name or index), "active", "position", "rotation" (Euler
///              degrees), "scale", "components": [{"type": "Name", "enabled": bool, field: value}],
///              "children": [object, ...]}
///          or {"template": "Prefabs/...", object keys as overrides, "components" (fields set on the
///              template's component of that type, or a new component), "children" (added),
///              "overrides": {"child/path": {object keys, components, children}}}
/// A reference field names another object of the same file by path ("Canvas/HUD/UseBtn", first
/// step a root) or a template by {"prefab": "Prefabs/..."}. Any problem rejects the whole file with
/// its path, the place in the file and what is wrong; nothing is left behind.
class SceneLoader {
public:
    /// Loads the objects of a scene file into a storage scene (not woken).
    static bool LoadScene(const std::filesystem::path& file, Scene& into);
    static bool LoadSceneText(std::string_view text, const std::string& origin, Scene& into);
    /// Loads a template file into a storage scene; the template's root, or null.
    static GameObject* LoadTemplate(const std::filesystem::path& file, Scene& into);
    static GameObject* LoadTemplateText(std::string_view text, const std::string& origin, Scene& into);
};

}  // namespace ot
