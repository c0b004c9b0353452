#pragma once
// The type registry: component names to factories and fields, so data files can make and fill
// components and Instantiate can copy them.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/serialize/FieldTraits.h"

namespace ot {

class Component;

/// One serialised field of a component type.
struct FieldInfo {
    std::string name;
    std::function<bool(Component&, const DataNode&, LoadContext&)> read;
    std::function<void(const Component&, Component&, const CloneMap&)> copy;
};

/// A registered component type. Fields of base types are found through `base`.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::vector<FieldInfo> fields;

    const FieldInfo* FindField(std::string_view fieldName) const;
    /// Base fields first, then this type's own.
    template <class F>
    void ForEachField(F&& f) const {
        if (base != nullptr) base->ForEachField(f);
        for (const FieldInfo& field : fields) f(field);
    }
    bool IsA(const TypeInfo& other) const;
};

class TypeRegistry;

/// Declares the fields of T inside its `static void Reflect(TypeBuilder<T>&)`.
template <class T>
class TypeBuilder {
public:
    TypeBuilder(TypeRegistry& registry, TypeInfo& info) : registry_(registry), info_(info) {}
    /// Names the registered base type whose fields T inherits.
    template <class B>
    TypeBuilder& Base();
    template <class C, class F>
    TypeBuilder& Field(const char* name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>, "field must belong to the type or a base");
        info_.fields.push_back(FieldInfo{name,
                                         [member](Component& c, const DataNode& n, LoadContext& ctx) {
                                             return FieldTraits<F>::Read(n, static_cast<T&>(c).*member, ctx);
                                         },
                                         [member](const Component& s, Component& d, const CloneMap& map) {
                                             FieldTraits<F>::Copy(static_cast<const T&>(s).*member,
                                                                  static_cast<T&>(d).*member, map);
                                         }});
        return *this;
    }

private:
    TypeRegistry& registry_;
    TypeInfo& info_;
};

template <class T>
concept Reflectable = requires(TypeBuilder<T>& b) {
    T::Reflect(b);
};

/// Process-wide registry of component types. Registering a name again replaces it.
class TypeRegistry {
public:
    static TypeRegistry& Instance();

    template <class T>
    TypeBuilder<T> Register(std::string name) {
        TypeInfo& info = Insert(std::move(name), typeid(T));
        if constexpr (!std::is_abstract_v<T>) {
            info.create = [] { return std::unique_ptr<Component>(new T()); };
        }
        TypeBuilder<T> builder(*this, info);
        if constexpr (Reflectable<T>) T::Reflect(builder);
        return builder;
    }
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    std::unique_ptr<Component> Create(std::string_view name) const;
    /// The registered info of a base type; logs when the base was not registered first.
    const TypeInfo* BaseOf(std::type_index base, const std::string& derived) const;

private:
    TypeInfo& Insert(std::string name, std::type_index type);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
    static_assert(std::is_base_of_v<B, T>, "Base<B>() needs B to be a base of T");
    info_.base = registry_.BaseOf(typeid(B), info_.name);
    return *this;
}

}  // namespace ot
