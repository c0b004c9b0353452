/*
 * Looks a component's type name up by its dynamic type in the installed scene format, with a
 * fallback.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneFormat.h"

namespace ot {

Component::~Component() = default;

std::string_view Component::typeName() const {
    if (const SceneFormat* format = SceneFormat::Installed()) return format->TypeName(typeid(*this));
    return "?";
}

}  // namespace ot
