#pragma once
// Tuning of the combat feedback: how long and how strongly hits, kills and shots show.

namespace ot::fx_tuning {

/// A hit flash is short enough to read as an impact, not as a colour change.
inline constexpr float kFlashSeconds = 0.12f;
/// How much of the flash colour covers the role's own colours at the moment of the hit.
inline constexpr float kFlashStrength = 0.85f;
/// Blood marks: their number is bounded, the oldest mark is reused.
inline constexpr int kBloodMarks = 256;
inline constexpr float kBloodSeconds = 20.0f;
inline constexpr float kBloodFadeSeconds = 6.0f;
/// A gold "+N" rises this far (canvas units) over this long while it fades.
inline constexpr float kGoldTextSeconds = 1.1f;
inline constexpr float kGoldTextRise = 60.0f;
inline constexpr int kGoldTexts = 12;
/// Tracers: a short bright streak from the muzzle, gone after a few frames.
inline constexpr int kTracers = 16;
inline constexpr float kTracerSeconds = 0.07f;
inline constexpr float kTracerLength = 9.0f;
inline constexpr float kTracerWidth = 0.05f;
/// Camera shake: trauma in [0, 1] decays this fast; the offset grows with its square.
inline constexpr float kShakeDecayPerSecond = 1.8f;
inline constexpr float kShakeMaxOffset = 0.35f;
inline constexpr float kShakeOnPlayerHit = 0.35f;
inline constexpr float kShakeOnExplosion = 0.7f;
/// Explosions farther than this from the camera's target do not shake it.
inline constexpr float kShakeExplosionReach = 18.0f;

/// The ring under a prop on the street: a circle of this many segments, a little wider than the
/// prop, just above the ground, pulsing about once a second.
inline constexpr int kRingPoints = 20;
inline constexpr float kRingRadius = 0.6f;
inline constexpr float kRingWidth = 0.07f;
inline constexpr float kRingHeight = 0.05f;
inline constexpr float kRingPulsePerSecond = 5.0f;

/// Footsteps: the old man's every stride while he walks; a zombie's shuffle now and then, heard
/// only near the listener and at most a few at once.
inline constexpr float kStepSeconds = 0.36f;
inline constexpr float kShuffleSeconds = 1.9f;
inline constexpr float kWalkingSpeed = 0.6f;  // metres a second below which a role stands
inline constexpr float kShuffleHeardMetres = 14.0f;
inline constexpr int kShuffleVoices = 6;
inline constexpr float kStepVolume = 0.45f;
inline constexpr float kShuffleVolume = 0.5f;

}  // namespace ot::fx_tuning
