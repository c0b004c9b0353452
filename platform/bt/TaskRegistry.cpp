/*
 * Keeps the process-wide map from type names to task infos. Registering inserts or reuses an
 * entry, whose input list TaskBuilder then fills; lookups return a pointer to the entry or null.
 */
#include "platform/bt/TaskRegistry.h"

#include <map>

namespace ot {

namespace {
// unique_ptr values: trees keep pointers to the infos.
std::map<std::string, std::unique_ptr<TaskTypeInfo>, std::less<>>& Types() {
    static std::map<std::string, std::unique_ptr<TaskTypeInfo>, std::less<>> types;
    return types;
}
}  // namespace

const TaskInputInfo* TaskTypeInfo::FindInput(std::string_view inputName) const {
    for (const TaskInputInfo& in : inputs) {
        if (in.name == inputName) return &in;
    }
    return nullptr;
}

void TaskBuilder::Add(TaskInputInfo input) {
    for (TaskInputInfo& in : info_.inputs) {
        if (in.name == input.name) {
            in = std::move(input);  // a subclass declaring the same name wins
            return;
        }
    }
    info_.inputs.push_back(std::move(input));
}

TaskTypeInfo& TaskRegistry::Insert(std::string name) {
    // The key is copied from name here, because name is moved into the info below.
    auto& slot = Types()[name];
    // A repeated name keeps its object, so pointers to it stay valid while the caller refills it.
    if (!slot) slot = std::make_unique<TaskTypeInfo>();
    slot->name = std::move(name);
    return *slot;
}

const TaskTypeInfo* TaskRegistry::Find(std::string_view name) {
    auto it = Types().find(name);
    return it != Types().end() ? it->second.get() : nullptr;
}

}  // namespace ot
