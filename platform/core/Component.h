#pragma once
// Base of everything attached to a GameObject.

#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace ot {

class GameObject;
class Transform;

/// A part of a game object. Components are created through GameObject::AddComponent (or a data
/// file) and destroyed with their object or by Destroy(component).
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const { return *transform_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    /// The registered type name of this component ("BoxCollider"), or "?" when unregistered.
    std::string_view typeName() const;
    /// Set once Destroy has been called on this component or its object.
    bool isDestroying() const { return destroying_; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;
    friend class Behaviour;
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // its object's, kept here so reaching it costs no call
    bool destroying_ = false;
};

}  // namespace ot
