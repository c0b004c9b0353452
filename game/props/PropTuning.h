#pragma once
// Tuning of the firearms, thrown objects and charms that the templates do not set.

namespace ot::prop_tuning {

/// A one-shot bullet that flew past its range without touching anything is released this many
/// seconds later: out of sight by then, and it may still hit something on the way.
inline constexpr float kSpentBulletLingerSeconds = 3.0f;
/// A bullet's hit sound object goes this long after its clip has played out (a clip-less one at once).
inline constexpr float kHitSoundTailSeconds = 0.1f;
/// Seconds the shotgun's recoil takes to turn the gun up.
inline constexpr float kRecoilSeconds = 0.1f;
/// Scatter of the gatling's bullets around the muzzle: vertical, then along the two other axes.
inline constexpr float kGatlinSpreadY = 0.1f;
inline constexpr float kGatlinSpreadXZ = 0.2f;
/// A stone wall that hurt someone while rising vanishes this long afterwards.
inline constexpr float kWallVanishSeconds = 0.2f;
/// Seconds a thrown dart lives.
inline constexpr float kDartLifeSeconds = 5.0f;

/// Copies of a pooled one-shot effect (bites, blood) made at its first play and never exceeded:
/// a fight with more of them playing at once restarts the one that started first.
inline constexpr int kPooledEffectCopies = 32;

}  // namespace ot::prop_tuning
