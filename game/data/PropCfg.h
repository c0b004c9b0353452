#pragma once
// One row of the prop table.

#include <cstdint>
#include <string>

namespace ot {

/// A prop type: damage, cooldown, reach and the resources that make it. Shared and read-only.
struct PropCfg {
    std::int32_t PropType = 0;
    std::string Name;
    std::int32_t Damage = 0;
    /// Seconds between uses; 0 or below marks a continuous prop used while the button is held.
    float CDTime = 0.0f;
    float EffectDist = 0.0f;
    float FlyDist = 0.0f;
    std::string IconPath;  // empty: none
    std::string Prefab;    // empty: none
    bool IsNoMesh = false;
    /// Registered component type added to the default prop template when `Prefab` is empty.
    std::string ClassType;
    std::string EffectRes;
    float DuringTime = 0.0f;
};

}  // namespace ot
