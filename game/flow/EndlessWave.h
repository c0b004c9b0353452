#pragma once
// What one wave of the endless mode sends.

#include <cstdint>
#include <vector>

namespace ot {

/// The make-up of wave k (from 1): its size, its mix of enemy types, the health of its enemies
/// and whether a survivor comes with it. Pure; the numbers are in EndlessTuning.h.
class EndlessWave {
public:
    std::int32_t zombies = 0;
    std::int32_t bigZombies = 0;
    std::int32_t ninjas = 0;
    std::int32_t thunderGods = 0;
    std::int32_t bosses = 0;

    /// The wave numbered `wave`; waves below 1 are wave 1.
    static EndlessWave Of(std::int32_t wave);
    /// How many enemies the wave sends (without overflowing for any wave).
    static std::int32_t Size(std::int32_t wave);
    /// The factor on the role table's health of the wave's enemies.
    static float HealthScale(std::int32_t wave);
    static bool HasSurvivor(std::int32_t wave);

    std::int32_t Total() const { return zombies + bigZombies + ninjas + thunderGods + bosses; }
    /// The role types one by one, in type order (the spawner shuffles them).
    std::vector<std::int32_t> RoleTypes() const;
};

}  // namespace ot
