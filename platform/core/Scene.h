#pragma once
// A container of game objects: the live scene the engine runs, the template store, or a staging
// area a loader fills before the objects go live.

#include <memory>
#include <string>
#include <vector>

namespace ot {

class GameObject;
class Transform;

/// Owns its objects. Only a live scene runs hooks; storage scenes (templates, staging) never wake
/// their objects.
class Scene {
public:
    enum class Kind { Live, Storage };
    Scene(std::string name, Kind kind);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The scene the engine runs now.
    static Scene& Current();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    bool isLive() const { return kind_ == Kind::Live; }
    /// Root objects in hierarchy order.
    const std::vector<Transform*>& roots() const { return roots_; }
    std::size_t objectCount() const { return objects_.size(); }

    /// Makes an empty active object (not woken: a fresh object has no behaviours yet).
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// Frees an object and its children now, without hooks (storage scenes and shutdown only).
    void FreeImmediate(GameObject& object);
    /// Frees everything without hooks.
    void Clear();
    /// Moves a subtree (root first) from its scene into this one, keeping the hierarchy. Nothing wakes.
    void Adopt(GameObject& root);

private:
    friend class GameObject;
    friend class Transform;
    friend class Engine;
    void AddRoot(Transform& t, int index = -1);
    void RemoveRoot(Transform& t);
    std::unique_ptr<GameObject> Release(GameObject& object);
    void Take(std::unique_ptr<GameObject> object);

    std::string name_;
    Kind kind_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
};

}  // namespace ot
