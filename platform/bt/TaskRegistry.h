#pragma once
// Task types by name, with the inputs a tree file may set on them.

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/bt/BtConstants.h"
#include "platform/bt/SharedVariable.h"
#include "platform/bt/Task.h"
#include "platform/bt/TreeVariable.h"

namespace ot {

/// One declared input of a task type.
struct TaskInputInfo {
    std::string name;
    std::type_index valueType = typeid(void);
    bool bindable = false;  // a SharedVariable: may name a tree variable
    std::function<bool(Task&, const DataNode&, LoadContext&)> read;
    std::function<void(Task&, void* storage)> bind;
};

/// A registered task type.
struct TaskTypeInfo {
    std::string name;
    TaskKind kind = TaskKind::Action;
    std::function<std::unique_ptr<Task>()> create;
    std::function<std::unique_ptr<Task>(const Task&)> clone;
    /// Copies a prototype into `where` (size bytes aligned to align); the caller destroys it.
    Task* (*copyAt)(void* where, const Task& prototype) = nullptr;
    std::size_t size = 0;
    std::size_t align = 0;
    std::vector<TaskInputInfo> inputs;

    const TaskInputInfo* FindInput(std::string_view inputName) const;
};

template <class F>
concept SharedInputField = requires {
    typename F::ValueType;
}
&&std::is_base_of_v<SharedVariable<typename F::ValueType>, F>;

/// Declares the inputs of a task inside its `static void Reflect(TaskBuilder& t)`:
///   static void Reflect(TaskBuilder& t) {
///       NavMeshMovement::Reflect(t);   // a base's inputs first, when it has any
///       t.Input("CheckRadius", &IsTargetInRange::CheckRadius).Input("ObjectLayerMask", &IsTargetInRange::mask);
///   }
/// SharedVariable fields bind to constants or variables; other fields (numbers, enums, strings,
/// lists, layer masks) take constants only. A task without its own Reflect inherits its base's.
class TaskBuilder {
public:
    explicit TaskBuilder(TaskTypeInfo& info) : info_(info) {}

    template <class C, class F>
    TaskBuilder& Input(const char* name, F C::*member) {
        static_assert(std::is_base_of_v<Task, C>, "inputs are fields of a task class");
        TaskInputInfo in;
        in.name = name;
        if constexpr (SharedInputField<F>) {
            using V = typename F::ValueType;
            in.valueType = typeid(V);
            in.bindable = true;
            in.read = [member](Task& t, const DataNode& n, LoadContext& ctx) {
                V v{};
                if (!ReadTreeValue<V>(n, v, ctx)) return false;
                (static_cast<C&>(t).*member).SetConstant(v);
                return true;
            };
            in.bind = [member](Task& t, void* storage) { (static_cast<C&>(t).*member).Bind(static_cast<V*>(storage)); };
        } else {
            in.valueType = typeid(F);
            in.read = [member](Task& t, const DataNode& n, LoadContext& ctx) {
                return ReadTreeValue<F>(n, static_cast<C&>(t).*member, ctx);
            };
        }
        Add(std::move(in));
        return *this;
    }

private:
    void Add(TaskInputInfo input);
    TaskTypeInfo& info_;
};

/// Process-wide registry of task types. Register the game's tasks before loading trees that name
/// them (an unknown type rejects the tree). Registering a name again replaces it.
class TaskRegistry {
public:
    template <class T>
    static const TaskTypeInfo& Register(std::string name) {
        static_assert(std::is_base_of_v<Task, T>, "T must derive from Action, Conditional or a composite");
        static_assert(std::is_default_constructible_v<T>, "a task needs a default constructor");
        static_assert(std::is_copy_constructible_v<T>, "each runner copies its tasks from the tree's prototypes");
        static_assert(alignof(T) <= bt::kBlockAlign, "a runner's block of tasks is aligned to a cache line");
        TaskTypeInfo& info = Insert(std::move(name));
        info.inputs.clear();
        info.create = [] { return std::unique_ptr<Task>(new T()); };
        info.clone = [](const Task& p) { return std::unique_ptr<Task>(new T(static_cast<const T&>(p))); };
        info.copyAt = [](void* where, const Task& p) -> Task* { return new (where) T(static_cast<const T&>(p)); };
        info.size = sizeof(T);
        info.align = alignof(T);
        info.kind = T().kind();
        TaskBuilder b(info);
        T::Reflect(b);
        return info;
    }
    static const TaskTypeInfo* Find(std::string_view name);

private:
    static TaskTypeInfo& Insert(std::string name);
};

}  // namespace ot
