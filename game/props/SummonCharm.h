#pragma once
// A charm whose use places a magic object on the ground, under or in front of the holder, and launches it.

#include <cstdint>
#include <utility>

#include "game/props/BaseProp.h"
#include "platform/serialize/FieldTraits.h"

namespace ot {

/// Where a summoned object is placed; SelfPoint and Up both mean under the holder.
enum class ESummonType : std::int32_t { SelfPoint = 0, Forward = 1, Up = 2 };

template <>
struct EnumNames<ESummonType> {
    static constexpr std::pair<const char*, ESummonType> kNames[] = {
        {"SelfPoint", ESummonType::SelfPoint}, {"Forward", ESummonType::Forward}, {"Up", ESummonType::Up}};
};

/// The earth charm: a stone wall rises one unit beyond the caster's front, at ground level.
/// Data fields: "summonType" ("type" names the component in data files), "offset", "summonObj".
class SummonCharm : public BaseProp {
public:
    ESummonType type = ESummonType::SelfPoint;
    float offset = 0.0f;
    Ref<GameObject> summonObj;

    bool Use() override;

    static void Reflect(TypeBuilder<SummonCharm>& t);

protected:
    void UseEffect() override;
};

}  // namespace ot
