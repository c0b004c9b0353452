#pragma once
// A marker in the level with a kind; nothing reads it at run time.

#include <cstdint>
#include <utility>

#include "platform/core/Behaviour.h"
#include "platform/serialize/FieldTraits.h"

namespace ot {

/// The kinds of marker.
enum class EPoint : std::int32_t { Init = 0 };

template <>
struct EnumNames<EPoint> {
    static constexpr std::pair<const char*, EPoint> kNames[] = {{"Init", EPoint::Init}};
};

/// Field "Type".
class Point : public Behaviour {
public:
    EPoint Type = EPoint::Init;

    static void Reflect(TypeBuilder<Point>& t);
};

}  // namespace ot
