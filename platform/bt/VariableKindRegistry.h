#pragma once
// The kinds of tree variables, by name ("SharedFloat", and the kinds a game adds).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/bt/BtConstants.h"
#include "platform/bt/TreeVariable.h"

namespace ot {

/// One registered kind: its name in tree files and the C++ type of its values.
struct VariableKind {
    std::string name;
    std::type_index valueType = typeid(void);
    std::function<std::unique_ptr<TreeVariableBase>()> create;
    std::function<bool(TreeVariableBase&, const DataNode&, LoadContext&)> read;
};

/// Process-wide. Adding a kind takes two lines:
///   class SharedRoleType : public SharedVariable<ECampType> { using SharedVariable::SharedVariable; };
///   VariableKindRegistry::Register<SharedRoleType>("SharedRoleType");
/// Values are read from tree files through FieldTraits (so enums with EnumNames read by name,
/// lists as arrays); object references only as null. An input binds to a variable when the
/// value types match. Registering a name again replaces it.
class VariableKindRegistry {
public:
    template <class S>
    static const VariableKind& Register(std::string name) {
        using V = typename S::ValueType;
        static_assert(alignof(TreeVariable<V>) <= bt::kBlockAlign, "a runner's block is aligned to a cache line");
        VariableKind k;
        k.name = std::move(name);
        k.valueType = typeid(V);
        k.create = [] { return std::unique_ptr<TreeVariableBase>(new TreeVariable<V>()); };
        k.read = [](TreeVariableBase& b, const DataNode& n, LoadContext& ctx) {
            return ReadTreeValue<V>(n, static_cast<TreeVariable<V>&>(b).value, ctx);
        };
        return Add(std::move(k));
    }
    static const VariableKind* Find(std::string_view name);
    /// The first kind registered for a value type, or null.
    static const VariableKind* FindByType(std::type_index type);
    /// The kind's name for messages ("SharedFloat"), or "an unregistered kind".
    static std::string NameOf(std::type_index type);

private:
    static const VariableKind& Add(VariableKind kind);
};

}  // namespace ot
