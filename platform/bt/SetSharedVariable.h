#pragma once
// The standard actions that write a tree variable (SetSharedFloat, ...).

#include "platform/bt/Action.h"
#include "platform/bt/SharedVariable.h"
#include "platform/bt/TaskRegistry.h"

namespace ot {

/// Inputs "variable" (bind it to the variable to write) and "value": writes, then succeeds.
template <class V>
class SetSharedVariable : public Action {
public:
    SharedVariable<V> variable;
    SharedVariable<V> value;

    SetSharedVariable() = default;
    static void Reflect(TaskBuilder& t) {
        t.Input("variable", &SetSharedVariable::variable).Input("value", &SetSharedVariable::value);
    }

protected:
    TaskStatus OnUpdate() override {
        variable.SetValue(value.Value());
        return TaskStatus::Success;
    }
};

}  // namespace ot
