#pragma once
// Resource paths of the game's content ("Prefabs/Role/zombie", "Textures/gun") mapped to files
// under the asset roots, with templates and assets cached after their first load.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace ot {

class GameObject;

/// Templates are JSON object trees kept (never woken) in the engine's template store. Other
/// assets (clips, sprites, controllers, trees) are made by loaders that modules register per type.
class Resources {
public:
    using AnyLoader = std::function<std::shared_ptr<void>(const std::filesystem::path& file, const std::string& path)>;

    /// The template at `path` + ".json", loaded once; null (and an error naming the file) when missing or broken.
    static GameObject* Load(std::string_view path);
    /// A cached asset of type T; null with an error when missing or broken.
    template <class T>
    static std::shared_ptr<T> LoadAsset(std::string_view path) {
        return std::static_pointer_cast<T>(LoadAny(typeid(T), path));
    }
    /// Registers (process-wide) how to make assets of type T from files with one of the extensions (".wav").
    template <class T>
    static void RegisterLoader(
        std::vector<std::string> extensions,
        std::function<std::shared_ptr<T>(const std::filesystem::path&, const std::string&)> load) {
        RegisterAny(typeid(T), std::move(extensions),
                    [load = std::move(load)](const std::filesystem::path& f, const std::string& p) {
                        return std::static_pointer_cast<void>(load(f, p));
                    });
    }
    /// The file of a resource path with one of the extensions, searched through the asset roots.
    /// Empty when missing or when the path tries to leave the roots (absolute, "..").
    static std::filesystem::path FindFile(std::string_view path, const std::vector<std::string>& extensions);
    /// True for a relative path without "." / ".." segments.
    static bool IsSafePath(std::string_view path);

    // Instance side (owned by the engine).
    explicit Resources(std::vector<std::filesystem::path> roots);
    const std::vector<std::filesystem::path>& roots() const { return roots_; }
    void Clear();

private:
    friend class Engine;
    static std::shared_ptr<void> LoadAny(std::type_index type, std::string_view path);
    static void RegisterAny(std::type_index type, std::vector<std::string> extensions, AnyLoader load);

    std::vector<std::filesystem::path> roots_;
    std::unordered_map<std::string, GameObject*> templates_;
    std::unordered_map<std::string, bool> failedTemplates_;
    std::unordered_map<std::string, std::shared_ptr<void>> assets_;  // key: type name + '|' + path
};

}  // namespace ot
