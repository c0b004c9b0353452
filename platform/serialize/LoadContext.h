#pragma once
// State of one data-file load: the first error (with its place in the file) and the references
// to other objects of the same file, resolved once every object exists.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/serialize/DataNode.h"

namespace ot {

class GameObject;
class Object;

/// Collects errors and deferred references while a file is turned into objects.
class LoadContext {
public:
    using Assign = std::function<bool(GameObject& target, std::string& why)>;

    /// Records the first error as "file: location: message"; always returns false.
    bool Fail(const DataNode& at, std::string_view message);
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    /// Remembers a reference by in-file path ("Canvas/HUD/UseBtn"); `assign` runs when resolved.
    void DeferRef(const DataNode& at, std::string path, Assign assign);
    /// Resolves every deferred reference against the file's root objects (first path step
    /// names a root, the rest walks children). Fails on the first path that leads nowhere.
    bool ResolveRefs(const std::vector<GameObject*>& roots);

private:
    struct Pending {
        DataNode at;
        std::string path;
        Assign assign;
    };
    std::string error_;
    std::vector<Pending> pending_;
};

/// Which copy stands for which original while a tree of objects is deep-copied.
class CloneMap {
public:
    void Add(const Object* original, Object* copy) { map_[original] = copy; }
    /// The copy of `p` when `p` lies inside the copied tree, else `p` itself.
    template <class T>
    T* Remap(T* p) const {
        if (p == nullptr) return nullptr;
        const Object* key = ObjectOf(p);
        auto it = map_.find(key);
        if (it == map_.end()) return p;
        return dynamic_cast<T*>(it->second);
    }

private:
    template <class T>
    static const Object* ObjectOf(T* p) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return p;
        } else {
            return dynamic_cast<const Object*>(p);
        }
    }
    std::unordered_map<const Object*, Object*> map_;
};

}  // namespace ot
