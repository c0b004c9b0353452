#pragma once
// The standard conditionals that compare a tree value with another (CompareSharedFloat, ...).

#include <concepts>
#include <utility>

#include "platform/bt/Conditional.h"
#include "platform/bt/SharedVariable.h"
#include "platform/bt/TaskRegistry.h"
#include "platform/serialize/FieldTraits.h"

namespace ot {

/// How two values are compared.
enum class CompareOperation { LessThan, LessThanOrEqualTo, EqualTo, NotEqualTo, GreaterThanOrEqualTo, GreaterThan };

template <>
struct EnumNames<CompareOperation> {
    static constexpr std::pair<const char*, CompareOperation> kNames[] = {
        {"LessThan", CompareOperation::LessThan},
        {"LessThanOrEqualTo", CompareOperation::LessThanOrEqualTo},
        {"EqualTo", CompareOperation::EqualTo},
        {"NotEqualTo", CompareOperation::NotEqualTo},
        {"GreaterThanOrEqualTo", CompareOperation::GreaterThanOrEqualTo},
        {"GreaterThan", CompareOperation::GreaterThan},
    };
};

/// Inputs "variable", "compareTo" and "operation" (default EqualTo): Success when
/// `variable operation compareTo` holds. Values without an order (vectors, objects) only answer
/// EqualTo and NotEqualTo; the ordered operations fail for them.
template <class V>
class CompareSharedVariable : public Conditional {
public:
    SharedVariable<V> variable;
    SharedVariable<V> compareTo;
    CompareOperation operation = CompareOperation::EqualTo;

    CompareSharedVariable() = default;
    static void Reflect(TaskBuilder& t) {
        t.Input("variable", &CompareSharedVariable::variable)
            .Input("compareTo", &CompareSharedVariable::compareTo)
            .Input("operation", &CompareSharedVariable::operation);
    }

protected:
    TaskStatus OnUpdate() override { return Holds() ? TaskStatus::Success : TaskStatus::Failure; }

private:
    bool Holds() const {
        const V& a = variable.Value();
        const V& b = compareTo.Value();
        switch (operation) {
            case CompareOperation::EqualTo:
                return a == b;
            case CompareOperation::NotEqualTo:
                return !(a == b);
            default:
                break;
        }
        if constexpr (std::totally_ordered<V>) {
            switch (operation) {
                case CompareOperation::LessThan:
                    return a < b;
                case CompareOperation::LessThanOrEqualTo:
                    return a <= b;
                case CompareOperation::GreaterThanOrEqualTo:
                    return a >= b;
                case CompareOperation::GreaterThan:
                    return a > b;
                default:
                    break;
            }
        }
        return false;
    }
};

}  // namespace ot
