#pragma once
// State behaviour types by name, so controller files can list them.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/anim/StateMachineBehaviour.h"

namespace ot {

/// Process-wide. Register before the controllers that name a type are loaded (a controller naming
/// an unknown type is rejected). Registering a name again replaces it.
class StateBehaviourRegistry {
public:
    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

    template <class T>
    static void Register(std::string name) {
        static_assert(std::is_base_of_v<StateMachineBehaviour, T>, "T must derive from StateMachineBehaviour");
        Add(std::move(name), [] { return std::unique_ptr<StateMachineBehaviour>(new T()); });
    }
    static bool Has(std::string_view name);
    /// A new instance, or null for an unknown name.
    static std::unique_ptr<StateMachineBehaviour> Create(std::string_view name);

private:
    static void Add(std::string name, Factory factory);
};

}  // namespace ot
