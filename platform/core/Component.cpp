#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

Component::~Component() = default;

std::string_view Component::typeName() const {
    if (Engine* e = Engine::TryGet()) {
        if (const TypeInfo* info = e->types().Find(typeid(*this))) return info->name;
    }
    return "?";
}

}  // namespace ot
