#pragma once
// Typed task inputs that a tree binds to a constant or to a named variable of the runner.

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace ot {

/// Declare inputs as fields of a task and list them in its Reflect. A tree binds each one either
/// to a constant (the field then holds its own value) or to a tree variable ({"var": "PlayerObj"}):
/// then every task bound to that variable of the same runner reads and writes one value.
/// A plain value converts to a new, unbound input holding it, which gives fields their defaults
/// (SharedFloat range = 5.0f;). Assigning such a value to a bound field therefore unbinds it;
/// to write through the binding use SetValue.
/// The game adds kinds by deriving (class SharedRoleObject : public SharedVariable<Ref<Role>>) and
/// registering the kind by name with VariableKindRegistry.
template <class T>
class SharedVariable {
public:
    using ValueType = T;

    SharedVariable() = default;
    SharedVariable(const T& value) : local_(value) {}
    template <class U>
    requires(std::is_convertible_v<U, T> && !std::is_base_of_v<SharedVariable, std::decay_t<U>>)
        SharedVariable(U&& value)
        : local_(std::forward<U>(value)) {}

    const T& Value() const { return bound_ != nullptr ? *bound_ : local_; }
    T& Value() { return bound_ != nullptr ? *bound_ : local_; }
    void SetValue(const T& value) { Value() = value; }
    operator const T&() const { return Value(); }
    /// True when the tree bound this input to a variable.
    bool isBound() const { return bound_ != nullptr; }

    /// Used by the runtime: point at a runner's variable, or hold a constant.
    void Bind(T* storage) { bound_ = storage; }
    void SetConstant(const T& value) {
        bound_ = nullptr;
        local_ = value;
    }

private:
    T local_{};
    T* bound_ = nullptr;
};

using SharedFloat = SharedVariable<float>;
using SharedInt = SharedVariable<int>;
using SharedBool = SharedVariable<bool>;
using SharedString = SharedVariable<std::string>;
using SharedVector3 = SharedVariable<Vec3>;
using SharedGameObject = SharedVariable<Ref<GameObject>>;
using SharedGameObjectList = SharedVariable<std::vector<Ref<GameObject>>>;

}  // namespace ot
