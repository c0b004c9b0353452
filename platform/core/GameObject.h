#pragma once
// A named thing in a scene: a Transform plus components, with a tag, a layer and an active flag.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace ot {

class Scene;

/// Game objects are owned by their scene; create them with GameObject::Create, a data file or
/// Instantiate, and remove them with Destroy. activeInHierarchy is false when the object or any
/// parent is inactive.
class GameObject final : public Object {
public:
    ~GameObject() override;

    /// Makes an empty, active object in the current scene (under `parent` when given).
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    /// Tags must be listed in the project settings; an unknown tag is logged and ignored.
    void SetTag(std::string_view tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    /// Layers are 0..31; anything else is logged and ignored.
    void SetLayer(int layer);
    /// Increases whenever any object's layer is set, so systems that copy layers (physics) can
    /// skip looking when none was.
    static std::uint64_t layerChanges() { return layerChanges_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }
    /// Lives in the template store: never woken, never updated; only copied by Instantiate.
    bool isTemplate() const;
    /// Set once Destroy has been called on this object or an ancestor.
    bool isDestroying() const { return destroying_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    /// Adds an already made component; wakes it at once when the object is active in a live scene.
    Component& AddComponent(std::unique_ptr<Component> component);
    /// Adds a component of a registered type by name; null (and logged) for an unknown name.
    Component* AddComponent(std::string_view typeName);

    /// The first component of type T (or derived from it), or null. The answer is remembered per
    /// type until a component is added, so asking every tick costs no cast.
    template <class T>
    T* GetComponent() const {
        const void* key = &kComponentTypeKey<T>;
        for (const ComponentLookup& l : lookups_) {
            if (l.type == key) return static_cast<T*>(l.found);
        }
        T* found = nullptr;
        for (const auto& c : components_) {
            if ((found = dynamic_cast<T*>(c.get())) != nullptr) break;
        }
        Remember(key, found);
        return found;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    /// This object first, then descendants depth-first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children()) {
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (Transform* child : transform_->children())
            child->gameObject().GetComponentsInChildren(out, includeInactive);
    }
    /// This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t != nullptr; t = t->parent()) {
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Delivers a contact to every behaviour of this (active) object.
    void SendTriggerEnter(Collider& other);
    void SendCollisionEnter(const Collision& collision);

    /// First active object of that name in the current scene, or null.
    static GameObject* Find(std::string_view name);
    /// First active object with that tag, or null.
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Scene;
    friend class Engine;
    friend class Transform;

    // One remembered GetComponent answer; `type` is the address of kComponentTypeKey<T>.
    struct ComponentLookup {
        const void* type = nullptr;
        void* found = nullptr;
    };
    template <class T>
    static constexpr char kComponentTypeKey = 0;
    static constexpr std::size_t kRememberedLookups = 8;

    void Remember(const void* type, void* found) const;
    void ForgetLookups() const;
    friend void DontDestroyOnLoad(GameObject& object);
    explicit GameObject(std::string name);

    void RefreshActiveInHierarchy(bool parentActive);
    void WakeComponent(Component& c);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool dontDestroyOnLoad_ = false;
    Scene* scene_ = nullptr;
    std::size_t sceneIndex_ = 0;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::array<ComponentLookup, kRememberedLookups> lookups_{};
    mutable std::size_t nextLookup_ = 0;
    static inline std::uint64_t layerChanges_ = 0;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

/// Removes the object and its children at the end of the frame in which `delay` seconds of game
/// time have run out. OnDisable/OnDestroy run for each component; references go null. Twice is harmless.
void Destroy(GameObject* object, float delay = 0.0f);
/// Removes one component at the end of the frame (a Transform cannot be removed).
void Destroy(Component* component, float delay = 0.0f);
/// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject& object);

/// Deep-copies `original` (a template or a live object) into the current scene under `parent`,
/// keeping the original's local pose, and wakes the copy at once if it is active.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
/// As above, placing the copy at a world position and rotation.
GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
/// Copies the component's object and returns the copy's matching component.
template <class T>
T* Instantiate(const T& component, Transform* parent = nullptr);

/// Every component of type T on active objects of the current scene, in hierarchy order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
/// The first such component, or null.
template <class T>
T* FindObjectOfType(bool includeInactive = false);

}  // namespace ot

#include "platform/core/Scene.h"

namespace ot {

template <class T>
T* Instantiate(const T& component, Transform* parent) {
    GameObject* copy = Instantiate(component.gameObject(), parent);
    if (copy == nullptr) return nullptr;
    // The matching component sits at the same index among the copy's components.
    const auto& src = component.gameObject().components();
    for (std::size_t i = 0; i < src.size() && i < copy->components().size(); ++i) {
        if (src[i].get() == &component) return dynamic_cast<T*>(copy->components()[i].get());
    }
    return copy->GetComponent<T>();
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (Transform* root : Scene::Current().roots()) {
        root->gameObject().GetComponentsInChildren(out, includeInactive);
    }
    return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    for (Transform* root : Scene::Current().roots()) {
        if (T* t = root->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

}  // namespace ot
