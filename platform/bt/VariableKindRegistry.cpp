/*
 * Holds the process-wide list of variable kinds and searches it linearly, by name or by value
 * type. Names are unique in the list, value types need not be.
 */
#include "platform/bt/VariableKindRegistry.h"

#include <vector>

namespace ot {

namespace {
std::vector<std::unique_ptr<VariableKind>>& Kinds() {
    static std::vector<std::unique_ptr<VariableKind>> kinds;
    return kinds;
}
}  // namespace

const VariableKind& VariableKindRegistry::Add(VariableKind kind) {
    for (auto& k : Kinds()) {
        if (k->name == kind.name) {
            *k = std::move(kind);  // in place: trees already loaded keep a valid pointer
            return *k;
        }
    }
    // When the vector grows only the unique_ptrs move, so references returned earlier stay valid.
    Kinds().push_back(std::make_unique<VariableKind>(std::move(kind)));
    return *Kinds().back();
}

const VariableKind* VariableKindRegistry::Find(std::string_view name) {
    for (const auto& k : Kinds()) {
        if (k->name == name) return k.get();
    }
    return nullptr;
}

const VariableKind* VariableKindRegistry::FindByType(std::type_index type) {
    // List order decides: of two kinds holding float, the earlier wins, and a replaced kind keeps
    // its place.
    for (const auto& k : Kinds()) {
        if (k->valueType == type) return k.get();
    }
    return nullptr;
}

std::string VariableKindRegistry::NameOf(std::type_index type) {
    const VariableKind* k = FindByType(type);
    return k != nullptr ? k->name : std::string("an unregistered kind");
}

}  // namespace ot
