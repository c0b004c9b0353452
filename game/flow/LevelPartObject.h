#pragma once
// Marks a scene object as a part of a level (an obstacle that goes when the level is passed).

#include <cstdint>
#include <utility>

#include "platform/core/Behaviour.h"
#include "platform/serialize/FieldTraits.h"

namespace ot {

/// The kinds of level part.
enum class EPartObject : std::int32_t { Obstacle = 0 };

template <>
struct EnumNames<EPartObject> {
    static constexpr std::pair<const char*, EPartObject> kNames[] = {{"Obstacle", EPartObject::Obstacle}};
};

/// Field "ObjectType". No behaviour of its own: the level deactivates its obstacles when it exits.
class LevelPartObject : public Behaviour {
public:
    EPartObject ObjectType = EPartObject::Obstacle;

    static void Reflect(TypeBuilder<LevelPartObject>& t);
};

}  // namespace ot
