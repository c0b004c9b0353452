#pragma once
// Tuning of the endless mode's waves.

#include <cstdint>

namespace ot::endless {

// Wave k sends kBaseEnemies + kEnemiesPerWave * k enemies: 14 at first, a real horde by wave 40.
constexpr std::int32_t kBaseEnemies = 8;
constexpr std::int32_t kEnemiesPerWave = 6;
// Big zombies join from wave 3, a sixth of the wave, so early waves stay plain zombies.
constexpr std::int32_t kBigZombiesFromWave = 3;
constexpr std::int32_t kBigZombieShareDivisor = 6;
// Ninjas and thunder gods join from wave 5, a tenth of the wave each: ranged enemies hurt.
constexpr std::int32_t kRangedFromWave = 5;
constexpr std::int32_t kRangedShareDivisor = 10;
// A boss every fifth wave, one per wave.
constexpr std::int32_t kBossEvery = 5;
// A survivor to rescue every third wave.
constexpr std::int32_t kSurvivorEvery = 3;
// Every wave's enemies have 5 % more health than the last wave's (compounded).
constexpr double kHealthGrowth = 1.05;
// Far beyond any wave played, so a wave number from a tampered run cannot make health infinite.
constexpr double kMaxHealthScale = 1.0e6;
// Living enemies at most; the rest of a wave waits at its spawners (what the frame can carry).
constexpr std::int32_t kMaxLivingEnemies = 300;
// Seconds of rest after a wave is cleared, and before the first wave.
constexpr float kRestSeconds = 10.0f;
constexpr float kFirstWaveDelay = 3.0f;
// Each spawner releases one waiting enemy per period: with six spawners 30 a second.
constexpr float kSpawnPeriod = 0.2f;
// Spawned enemies are scattered this far around their spawner, so they do not start stacked.
constexpr float kSpawnScatter = 1.5f;

// Role types of the role table that the waves send.
constexpr std::int32_t kZombie = 2;
constexpr std::int32_t kBigZombie = 4;
constexpr std::int32_t kThunderGod = 5;
constexpr std::int32_t kNinja = 6;
constexpr std::int32_t kBoss = 7;

}  // namespace ot::endless
