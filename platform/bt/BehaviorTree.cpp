/*
 * Turns a parsed document into a checked tree template. LoadText and LoadFile read the document,
 * then Parse takes the variables first and the nodes second, since a binding is resolved to a
 * variable's index while its node is read. ParseNode calls itself for the children and fills the
 * flat node list. The first problem is recorded in the LoadContext and passed up as false or -1;
 * the loader then logs it and drops the half-built tree, so callers get a complete template or
 * null.
 */
#include "platform/bt/BehaviorTree.h"

#include "platform/bt/BtConstants.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/serialize/DataNode.h"
#include "platform/serialize/LoadContext.h"

namespace ot {

namespace {

std::string KindLabel(TaskKind k) {
    switch (k) {
        case TaskKind::Action:
            return "an action";
        case TaskKind::Conditional:
            return "a conditional";
        case TaskKind::Composite:
            return "a composite";
        case TaskKind::Decorator:
            return "a decorator";
    }
    return "a task";
}

}  // namespace

// Names are compared exactly and one by one; Parse refuses duplicates, so at most one entry
// matches in a parsed tree.
int BehaviorTree::FindVariable(std::string_view name) const {
    for (std::size_t i = 0; i < variables.size(); ++i) {
        if (variables[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

bool BehaviorTree::Parse(const DataNode& root, LoadContext& ctx) {
    if (!root.isObject()) return ctx.Fail(root, "expected an object with \"variables\" and \"root\"");
    // The callback cannot end the walk, so the flag makes it skip the remaining members and keeps
    // the first error.
    bool ok = true;
    root.ForEachMember([&](std::string_view key, const DataNode& v) {
        if (ok && key != "variables" && key != "root") ok = ctx.Fail(v, "unknown member '" + std::string(key) + "'");
    });
    if (!ok) return false;

    if (const DataNode list = root["variables"]; list.exists()) {
        if (!list.isArray()) return ctx.Fail(list, "expected an array of variables");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const DataNode v = list[i];
            if (!v.isObject()) return ctx.Fail(v, "expected a variable {\"name\", \"kind\", \"value\"}");
            bool keysOk = true;
            v.ForEachMember([&](std::string_view key, const DataNode& m) {
                if (keysOk && key != "name" && key != "kind" && key != "value") {
                    keysOk = ctx.Fail(m, "unknown member '" + std::string(key) + "'");
                }
            });
            if (!keysOk) return false;
            const DataNode name = v["name"];
            if (!name.isString() || name.AsString().empty()) return ctx.Fail(name, "a variable needs a non-empty name");
            // Only earlier entries are in the list yet, so the second declaration is the one
            // reported.
            if (FindVariable(name.AsString()) >= 0) {
                return ctx.Fail(name, "variable '" + std::string(name.AsString()) + "' is declared twice");
            }
            const DataNode kindNode = v["kind"];
            if (!kindNode.isString()) return ctx.Fail(kindNode, "a variable needs a kind (\"SharedFloat\", ...)");
            const VariableKind* kind = VariableKindRegistry::Find(kindNode.AsString());
            if (kind == nullptr)
                return ctx.Fail(kindNode, "unknown variable kind '" + std::string(kindNode.AsString()) + "'");
            BehaviorTreeVariable var;
            var.name.assign(name.AsString());
            var.kind = kind;
            var.initial = kind->create();
            // Without a "value" the variable keeps what create() gave it; an explicit value is
            // read over it.
            if (const DataNode value = v["value"]; value.exists() && !kind->read(*var.initial, value, ctx))
                return false;
            variables.push_back(std::move(var));
        }
    }

    const DataNode r = root["root"];
    if (!r.exists()) return ctx.Fail(r, "a tree needs a root node");
    return ParseNode(r, 1, ctx) >= 0;
}

// Reads one node and everything below it; returns its index in `nodes`, or -1 once ctx holds the
// error. The root has depth 1, and the limit also bounds this recursion.
int BehaviorTree::ParseNode(const DataNode& n, int depth, LoadContext& ctx) {
    if (depth > bt::kMaxTreeDepth) {
        ctx.Fail(n, "the tree nests deeper than " + std::to_string(bt::kMaxTreeDepth) + " levels");
        return -1;
    }
    if (!n.isObject()) {
        ctx.Fail(n, "expected a node {\"type\": ...}");
        return -1;
    }
    const DataNode typeNode = n["type"];
    if (!typeNode.isString()) {
        ctx.Fail(typeNode, "a node needs a task type");
        return -1;
    }
    const TaskTypeInfo* type = TaskRegistry::Find(typeNode.AsString());
    if (type == nullptr) {
        ctx.Fail(typeNode, "unknown task type '" + std::string(typeNode.AsString()) + "'");
        return -1;
    }
    // The index is taken before the children are read, so a parent comes before its descendants.
    // For a Selector holding a Sequence of A and B, then C, the order is Selector 0, Sequence 1, A
    // 2, B 3, C 4, and the Selector's children are 1 and 4.
    const int index = static_cast<int>(nodes.size());
    nodes.emplace_back();
    {
        // This reference is confined to the block: the recursion below appends to `nodes`, which
        // may move the elements, so later code goes through the index.
        BehaviorTreeNode& node = nodes.back();
        node.type = type;
        node.prototype = type->create();
    }

    const bool composite = type->kind == TaskKind::Composite;
    const bool decorator = type->kind == TaskKind::Decorator;
    bool ok = true;
    // Children are only collected during the walk and parsed after it, so this node's own members
    // are checked in full before any child is.
    std::vector<DataNode> childNodes;
    n.ForEachMember([&](std::string_view key, const DataNode& value) {
        if (!ok || key == "type") return;
        if (key == "name") {
            if (!value.isString()) {
                ok = ctx.Fail(value, "a node's name is a string");
                return;
            }
            nodes[static_cast<std::size_t>(index)].label.assign(value.AsString());
            return;
        }
        if (key == "children") {
            if (!composite) {
                ok = ctx.Fail(value, "'" + type->name + "' is " + KindLabel(type->kind) + " and takes no children");
                return;
            }
            if (!value.isArray()) {
                ok = ctx.Fail(value, "expected an array of nodes");
                return;
            }
            for (std::size_t i = 0; i < value.size(); ++i) childNodes.push_back(value[i]);
            return;
        }
        if (key == "child") {
            if (!decorator) {
                ok = ctx.Fail(value, "'" + type->name + "' is " + KindLabel(type->kind) + " and takes no child");
                return;
            }
            childNodes.push_back(value);
            return;
        }
        // Any other key has to name an input of the task type, so a misspelt one rejects the file
        // instead of being ignored.
        const TaskInputInfo* input = type->FindInput(key);
        if (input == nullptr) {
            ok = ctx.Fail(value, "task '" + type->name + "' has no input '" + std::string(key) + "'");
            return;
        }
        // An object with a "var" member is a binding, and it may hold nothing else; other values
        // go to the input's own reader as constants.
        if (value.isObject() && value.Has("var")) {
            const DataNode var = value["var"];
            if (value.size() != 1 || !var.isString()) {
                ok = ctx.Fail(value, "a binding is {\"var\": \"name\"}");
                return;
            }
            if (!input->bindable) {
                ok = ctx.Fail(value, "input '" + input->name + "' of '" + type->name + "' takes a constant only");
                return;
            }
            const int v = FindVariable(var.AsString());
            if (v < 0) {
                ok = ctx.Fail(var, "no variable named '" + std::string(var.AsString()) + "' is declared");
                return;
            }
            const BehaviorTreeVariable& decl = variables[static_cast<std::size_t>(v)];
            // The value types are compared, not the kind names, because the runner later binds the
            // input straight to the variable's data.
            if (decl.kind->valueType != input->valueType) {
                ok = ctx.Fail(var, "input '" + input->name + "' of '" + type->name + "' takes " +
                                       VariableKindRegistry::NameOf(input->valueType) + ", but variable '" + decl.name +
                                       "' is " + decl.kind->name);
                return;
            }
            // Stored as an index, since each runner has its own copy of the variables.
            nodes[static_cast<std::size_t>(index)].bindings.emplace_back(input, v);
            return;
        }
        // Constants are written into the prototype, so the copies that runners make start with
        // them.
        ok = input->read(*nodes[static_cast<std::size_t>(index)].prototype, value, ctx);
    });
    if (!ok) return -1;
    // A composite may be left with no children, but a decorator with none is caught here.
    if (decorator && childNodes.size() != 1) {
        ctx.Fail(n, "decorator '" + type->name + "' needs exactly one \"child\"");
        return -1;
    }
    for (const DataNode& c : childNodes) {
        const int child = ParseNode(c, depth + 1, ctx);
        if (child < 0) return -1;
        nodes[static_cast<std::size_t>(index)].children.push_back(child);
    }
    return index;
}

std::shared_ptr<BehaviorTree> BehaviorTree::LoadText(std::string_view text, const std::string& origin) {
    std::string error;
    auto doc = DataDocument::ParseText(text, origin, error);
    if (!doc) {
        Log::Error("behaviour tree rejected: ", error);
        return nullptr;
    }
    auto tree = std::make_shared<BehaviorTree>();
    tree->path = origin;
    LoadContext ctx;
    if (!tree->Parse(doc->root(), ctx)) {
        Log::Error("behaviour tree rejected: ", ctx.error());
        return nullptr;
    }
    return tree;
}

std::shared_ptr<BehaviorTree> BehaviorTree::LoadFile(const std::filesystem::path& file, const std::string& path) {
    std::string error;
    auto doc = DataDocument::ParseFile(file, error);
    if (!doc) {
        Log::Error("behaviour tree '", path, "' rejected: ", error);
        return nullptr;
    }
    auto tree = std::make_shared<BehaviorTree>();
    tree->path = path;
    LoadContext ctx;
    if (!tree->Parse(doc->root(), ctx)) {
        Log::Error("behaviour tree '", path, "' rejected: ", ctx.error());
        return nullptr;
    }
    return tree;
}

void BehaviorTree::RegisterLoader() {
    Resources::RegisterLoader<BehaviorTree>({".json"}, &BehaviorTree::LoadFile);
}

}  // namespace ot
