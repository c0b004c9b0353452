#pragma once
// One row of the role table.

#include <cstdint>
#include <string>

namespace ot {

/// A role type. Roles work on their own copy (Clone), whose Blood is the current health.
struct RoleCfg {
    std::int32_t RoleType = 0;
    std::string Name;
    float Speed = 0.0f;
    float Blood = 0.0f;
    float Defense = 0.0f;
    std::int32_t DefalutProp = 0;
    float MagicResistance = 0.0f;
    std::string Prefab;
    float AlertRange = 0.0f;
    float DropPropProbability = 0.0f;

    RoleCfg Clone() const { return *this; }
};

}  // namespace ot
