#pragma once
// Resource helpers that turn a table row's paths into an icon, a prop object or a role template.

#include <memory>

namespace ot {

class GameObject;
class Sprite;
struct PropCfg;
struct RoleCfg;

/// Stateless helpers over Resources.
class ExtentFunc {
public:
    static constexpr const char* kDefaultPropPrefab = "Prefabs/Props/defaultProp";

    /// The icon at the row's IconPath, or null when the path is empty (or the image is missing).
    static std::shared_ptr<Sprite> GetSprite(const PropCfg& cfg);
    /// A new prop object: the row's template, or the default template with the row's class added.
    /// Null with "<path>is null" or "don't set class type" logged.
    static GameObject* GetObject(const PropCfg& prop);
    /// The row's role template (not instantiated), or null with "<path>is null" logged.
    static GameObject* GetPrefab(const RoleCfg& cfg);
};

}  // namespace ot
