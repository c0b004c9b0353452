/*
 * Looks up component types by name or by C++ type and makes components from them. Insert owns the
 * TypeInfo objects through types_ and points both maps at the same object, so either key leads to
 * one record. A base must be registered before the types that name it, because BaseOf resolves the
 * base pointer at once; FindField and IsA later walk that chain.
 */
#include "platform/serialize/TypeRegistry.h"

#include "platform/serialize/DataFileFormat.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace ot {

// The search goes from the type itself up to its bases, so a field declared again in a derived
// type hides the base field of that name.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base) {
        for (const FieldInfo& f : t->fields) {
            if (f.name == fieldName) return &f;
        }
    }
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base) {
        if (t == &other) return true;
    }
    return false;
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    // The comma expression makes Install part of a static initialiser, so it runs on the first
    // call and not again.
    static const bool formatInstalled = (DataFileFormat::Install(), true);  // links the format in
    (void)formatInstalled;
    return registry;
}

TypeInfo& TypeRegistry::Insert(std::string name, std::type_index type) {
    // A known type is refilled at its old address, so derived types that hold it as their base
    // stay linked.
    if (auto it = byType_.find(type); it != byType_.end()) {
        // Registering again (a second engine in the same process) starts the fields afresh.
        TypeInfo& info = *it->second;
        byName_.erase(info.name);
        info.name = std::move(name);
        info.fields.clear();
        info.base = nullptr;
        byName_[info.name] = &info;
        return info;
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = type;
    TypeInfo& ref = *info;
    if (auto old = byName_.find(ref.name); old != byName_.end()) {
        Log::Warning("component type name '", ref.name, "' registered twice; the later one wins");
    }
    byName_[ref.name] = &ref;
    byType_[type] = &ref;
    types_.push_back(std::move(info));
    return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> TypeRegistry::Create(std::string_view name) const {
    const TypeInfo* info = Find(name);
    return info != nullptr && info->create ? info->create() : nullptr;
}

const TypeInfo* TypeRegistry::BaseOf(std::type_index base, const std::string& derived) const {
    const TypeInfo* info = Find(base);
    if (info == nullptr) Log::Error("type '", derived, "': its base type must be registered before it");
    return info;
}

}  // namespace ot
