/*
 * Turns resource paths into files under the asset roots and caches what was loaded. Load has the
 * installed SceneFormat build a template in the engine's template store and keeps a plain pointer
 * to it, while LoadAny picks a loader by type and shares the asset's ownership. Both consult their
 * cache before searching the disk. The caches belong to the engine's instance, but the loader
 * table is process-wide, so loaders can be registered before an engine exists.
 */
#include "platform/core/Resources.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneFormat.h"

namespace ot {

namespace {

struct LoaderEntry {
    std::vector<std::string> extensions;
    Resources::AnyLoader load;
};

// Built on first use, so a module may register its loader during static start-up whatever the
// initialisation order.
std::unordered_map<std::type_index, LoaderEntry>& Loaders() {
    static std::unordered_map<std::type_index, LoaderEntry> loaders;
    return loaders;
}

// Templates being loaded right now, to stop a template that (indirectly) contains itself.
std::unordered_set<std::string>& Loading() {
    static std::unordered_set<std::string> loading;
    return loading;
}

}  // namespace

Resources::Resources(std::vector<std::filesystem::path> roots) : roots_(std::move(roots)) {}

void Resources::Clear() {
    // Drops only the pointers: template objects stay in their scene, and an asset lives on while
    // someone else shares it. Paths that failed before get a fresh try.
    templates_.clear();
    failedTemplates_.clear();
    assets_.clear();
}

bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    // Backslash and colon are refused on every platform, since Windows reads them as a separator
    // and a drive prefix.
    if (path.find('\\') != std::string_view::npos || path.find(':') != std::string_view::npos) return false;
    if (path.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    // The <= lets a trailing slash show up as an empty segment: for "a/" the second pass starts at
    // 2, the size, and is refused.
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string_view step =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (step.empty() || step == "." || step == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::filesystem::path Resources::FindFile(std::string_view path, const std::vector<std::string>& extensions) {
    if (!IsSafePath(path)) return {};
    Engine* e = Engine::TryGet();
    if (e == nullptr) return {};
    std::error_code ec;
    for (const auto& root : e->resources().roots_) {
        for (const std::string& ext : extensions) {
            // The extension is appended rather than replaced, so a dot in the resource name
            // survives. An earlier root wins over a later one, whichever extension matches.
            std::filesystem::path f = root / (std::string(path) + ext);
            // With the error code overload, a file that cannot be examined counts as absent
            // instead of throwing.
            if (std::filesystem::is_regular_file(f, ec)) return f;
        }
    }
    return {};
}

GameObject* Resources::Load(std::string_view path) {
    Engine* e = Engine::TryGet();
    if (e == nullptr) return nullptr;
    Resources& self = e->resources();
    const std::string key(path);
    if (auto it = self.templates_.find(key); it != self.templates_.end()) {
        if (Object::IsAlive(it->second->handle())) return it->second;
        self.templates_.erase(it);
    }
    if (self.failedTemplates_.count(key) != 0) return nullptr;
    if (!IsSafePath(path)) {
        Log::Error("resource path '", path, "' is not a plain relative path; refused");
        self.failedTemplates_[key] = true;
        return nullptr;
    }
    const std::filesystem::path file = FindFile(path, {".json"});
    // A missing file is not recorded as failed, so the next call searches again and can find one
    // added since.
    if (file.empty()) {
        Log::Debug("no template at '", path, "'");
        return nullptr;
    }
    // The key stays in the set for the whole load. If loading "a" leads back to Load("a"), the
    // insert fails and the inner call returns null instead of recursing forever.
    if (!Loading().insert(key).second) {
        Log::Error(file.string(), ": template '", path, "' contains itself");
        return nullptr;
    }
    SceneFormat* format = SceneFormat::Installed();
    if (format == nullptr) Log::Error(file.string(), ": no data-file format is linked in (platform/serialize)");
    GameObject* root = format != nullptr ? format->LoadTemplate(file, e->templates()) : nullptr;
    Loading().erase(key);
    if (root == nullptr) {
        self.failedTemplates_[key] = true;
        return nullptr;
    }
    self.templates_[key] = root;
    return root;
}

void Resources::RegisterAny(std::type_index type, std::vector<std::string> extensions, AnyLoader load) {
    // Registering a type again replaces its loader; assets already cached are kept.
    Loaders()[type] = LoaderEntry{std::move(extensions), std::move(load)};
}

std::shared_ptr<void> Resources::LoadAny(std::type_index type, std::string_view path) {
    Engine* e = Engine::TryGet();
    if (e == nullptr || path.empty()) return nullptr;
    Resources& self = e->resources();
    auto loader = Loaders().find(type);
    if (loader == Loaders().end()) {
        Log::Error("no loader registered for the asset type of '", path, "'");
        return nullptr;
    }
    // The type is part of the key because one path may be loaded as two types, and the cached void
    // pointer is cast back without a check.
    std::string key = std::string(type.name()) + "|" + std::string(path);
    if (auto it = self.assets_.find(key); it != self.assets_.end()) return it->second;
    if (!IsSafePath(path)) {
        Log::Error("resource path '", path, "' is not a plain relative path; refused");
        return nullptr;
    }
    const std::filesystem::path file = FindFile(path, loader->second.extensions);
    if (file.empty()) {
        Log::Warning("asset '", path, "' not found in the asset roots");
        return nullptr;
    }
    std::shared_ptr<void> asset = loader->second.load(file, std::string(path));
    // A null result is not cached, so a failed asset is loaded afresh on the next request.
    if (asset) self.assets_.emplace(std::move(key), asset);
    return asset;
}

}  // namespace ot
