#pragma once
// Deep copies of object trees: what Instantiate and nested templates are made of.

namespace ot {

class GameObject;
class Scene;
class Transform;

/// Copies an object tree: names, tags, layers, active flags, local poses and every registered
/// field of every registered component. References into the copied tree are pointed at the
/// copies; references outside it are kept. Nothing is woken.
class ObjectCloner {
public:
    /// The copy is placed in `into` under `parent` (or as a root), keeping the original's local pose.
    static GameObject* Clone(const GameObject& original, Scene& into, Transform* parent);
};

}  // namespace ot
