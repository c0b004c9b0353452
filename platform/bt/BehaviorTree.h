#pragma once
// A behaviour-tree asset: declared variables and a tree of task prototypes with their inputs.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/bt/Task.h"
#include "platform/bt/TaskRegistry.h"
#include "platform/bt/TreeVariable.h"
#include "platform/bt/VariableKindRegistry.h"

namespace ot {

class DataNode;
class LoadContext;

/// A declared variable with its initial value.
struct BehaviorTreeVariable {
    std::string name;
    const VariableKind* kind = nullptr;
    std::unique_ptr<TreeVariableBase> initial;
};

/// One node: its type, a prototype holding the constant inputs, the inputs bound to variables
/// (by variable index), and its children (node indices). Nodes are stored root first, depth first.
struct BehaviorTreeNode {
    const TaskTypeInfo* type = nullptr;
    std::unique_ptr<Task> prototype;
    std::vector<std::pair<const TaskInputInfo*, int>> bindings;
    std::vector<int> children;
    std::string label;
};

/// A template: each runner makes its own tasks and variable values from it
/// (Resources::LoadAsset<BehaviorTree>("Trees/zombie") reads assets/Trees/zombie.json). The file:
///
///   {
///     "variables": [
///       {"name": "PlayerObj", "kind": "SharedGameObject"},
///       {"name": "lastRequestTime", "kind": "SharedFloat", "value": 0},
///       {"name": "ActiveAreaCenter", "kind": "SharedVector3", "value": [0, 0, 0]}
///     ],
///     "root": {
///       "type": "Selector", "abortType": "LowerPriority",
///       "children": [
///         {"type": "Sequence", "name": "fight", "abortType": "LowerPriority", "children": [
///           {"type": "CompareSharedFloat", "variable": {"var": "lastRequestTime"}, "operation": "GreaterThan",
///           "compareTo": 3},
///           {"type": "SetAnimatorTrigger", "paramName": "Attack"}
///         ]},
///         {"type": "Inverter", "child": {"type": "Wait", "waitTime": 2}}
///       ]
///     }
///   }
///
/// - A variable has a unique "name", a registered "kind" and an optional initial "value" (a
///   kind's zero value otherwise; object kinds only null).
/// - A node has a registered task "type", an optional "name" (its label in messages), "children"
///   (composites: an array, may be empty), "child" (decorators: exactly one node) and its inputs by
///   name (so "type", "name", "children" and "child" cannot name inputs): a constant of the input's type, or {"var":
///   "name"} for an input declared as a shared variable, naming a declared variable of the same value type.
/// Unknown task types, inputs, variables or kinds, mismatched kinds, malformed values and nesting
/// deeper than bt::kMaxTreeDepth reject the file with its path, the place in it and the problem.
class BehaviorTree {
public:
    std::string path;  // resource path, for messages
    std::vector<BehaviorTreeVariable> variables;
    std::vector<BehaviorTreeNode> nodes;

    /// Index of a declared variable, or -1.
    int FindVariable(std::string_view name) const;

    static std::shared_ptr<BehaviorTree> LoadFile(const std::filesystem::path& file, const std::string& path);
    static std::shared_ptr<BehaviorTree> LoadText(std::string_view text, const std::string& origin);
    /// Lets Resources::LoadAsset<BehaviorTree>("Trees/x") find "Trees/x.json".
    static void RegisterLoader();

private:
    bool Parse(const DataNode& root, LoadContext& ctx);
    int ParseNode(const DataNode& n, int depth, LoadContext& ctx);
};

}  // namespace ot
