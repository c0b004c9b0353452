#pragma once
// The storage of one tree variable in a runner, and how tree files write values.

#include <cstddef>
#include <memory>
#include <new>
#include <typeindex>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/serialize/DataNode.h"
#include "platform/serialize/FieldTraits.h"
#include "platform/serialize/LoadContext.h"

namespace ot {

/// Type-erased value of a variable; the tree asset keeps one per declaration holding the initial
/// value, and each runner clones its own.
class TreeVariableBase {
public:
    virtual ~TreeVariableBase() = default;
    virtual std::unique_ptr<TreeVariableBase> Clone() const = 0;
    /// Copies itself into `where` (storageSize() bytes aligned to storageAlign()); the caller
    /// destroys it.
    virtual TreeVariableBase* CloneAt(void* where) const = 0;
    virtual std::size_t storageSize() const = 0;
    virtual std::size_t storageAlign() const = 0;
    virtual void* data() = 0;
    virtual std::type_index valueType() const = 0;
};

template <class V>
class TreeVariable final : public TreeVariableBase {
public:
    V value{};
    std::unique_ptr<TreeVariableBase> Clone() const override { return std::make_unique<TreeVariable<V>>(*this); }
    TreeVariableBase* CloneAt(void* where) const override { return new (where) TreeVariable<V>(*this); }
    std::size_t storageSize() const override { return sizeof(TreeVariable<V>); }
    std::size_t storageAlign() const override { return alignof(TreeVariable<V>); }
    void* data() override { return &value; }
    std::type_index valueType() const override { return typeid(V); }
};

template <class V>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {};
template <class V>
struct IsRefList : std::false_type {};
template <class U>
struct IsRefList<std::vector<Ref<U>>> : std::true_type {};

/// Reads a constant or an initial value from a tree file. Scene objects cannot be named in a tree
/// (it is a template for any scene): object values must be null (lists empty) and are filled in
/// by the game through the runner's variables.
template <class V>
bool ReadTreeValue(const DataNode& n, V& v, LoadContext& ctx) {
    if constexpr (IsRef<V>::value) {
        if (!n.isNull()) return ctx.Fail(n, "a tree cannot name a scene object; use null and let the game set it");
        v = nullptr;
        return true;
    } else if constexpr (IsRefList<V>::value) {
        if (!n.isNull() && !(n.isArray() && n.size() == 0)) {
            return ctx.Fail(n, "a tree cannot name scene objects; use [] and let the game fill the list");
        }
        v.clear();
        return true;
    } else {
        return FieldTraits<V>::Read(n, v, ctx);
    }
}

}  // namespace ot
