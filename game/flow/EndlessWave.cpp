/*
 * Works out a wave's size, mix, health factor and survivor from its number alone, with no state
 * between calls. Of splits the total from Size into counts per enemy type, and RoleTypes turns
 * those counts into a flat list.
 */
#include "game/flow/EndlessWave.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/flow/EndlessTuning.h"

namespace ot {

std::int32_t EndlessWave::Size(std::int32_t wave) {
    const std::int64_t k = std::max<std::int32_t>(wave, 1);
    // Computed in 64 bits and capped, since six times a large wave number would overflow 32 bits.
    const std::int64_t size = endless::kBaseEnemies + endless::kEnemiesPerWave * k;
    return static_cast<std::int32_t>(std::min<std::int64_t>(size, std::numeric_limits<std::int32_t>::max()));
}

EndlessWave EndlessWave::Of(std::int32_t wave) {
    wave = std::max<std::int32_t>(wave, 1);
    EndlessWave w;
    // Wave 10 has 68 enemies: one boss leaves 67, from which come 6 ninjas, 6 thunder gods and 11
    // big zombies, and the other 44 are zombies.
    std::int32_t left = Size(wave);
    if (wave % endless::kBossEvery == 0) {
        w.bosses = 1;
        --left;
    }
    if (wave >= endless::kRangedFromWave) {
        w.ninjas = left / endless::kRangedShareDivisor;
        w.thunderGods = left / endless::kRangedShareDivisor;
    }
    if (wave >= endless::kBigZombiesFromWave) w.bigZombies = left / endless::kBigZombieShareDivisor;
    // Zombies take the remainder, including what the divisions round away, so Total() equals
    // Size().
    w.zombies = left - w.ninjas - w.thunderGods - w.bigZombies;
    return w;
}

float EndlessWave::HealthScale(std::int32_t wave) {
    const double k = static_cast<double>(std::max<std::int32_t>(wave, 1)) - 1.0;
    // Wave 1 gives exactly 1 and wave 5 about 1.22. For a huge wave pow returns infinity, which
    // the cap turns into a finite factor.
    return static_cast<float>(std::min(std::pow(endless::kHealthGrowth, k), endless::kMaxHealthScale));
}

bool EndlessWave::HasSurvivor(std::int32_t wave) {
    return wave >= 1 && wave % endless::kSurvivorEvery == 0;
}

std::vector<std::int32_t> EndlessWave::RoleTypes() const {
    std::vector<std::int32_t> types;
    types.reserve(static_cast<std::size_t>(Total()));
    types.insert(types.end(), static_cast<std::size_t>(zombies), endless::kZombie);
    types.insert(types.end(), static_cast<std::size_t>(bigZombies), endless::kBigZombie);
    types.insert(types.end(), static_cast<std::size_t>(ninjas), endless::kNinja);
    types.insert(types.end(), static_cast<std::size_t>(thunderGods), endless::kThunderGod);
    types.insert(types.end(), static_cast<std::size_t>(bosses), endless::kBoss);
    return types;
}

}  // namespace ot
