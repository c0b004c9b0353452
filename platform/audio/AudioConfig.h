#pragma once
// Tuning constants of the audio module, each with the reason for its value.

namespace ot::audio_config {

/// Longest clip accepted (seconds): a tampered header must not make us allocate gigabytes.
inline constexpr double kMaxClipSeconds = 600.0;
/// Highest sample rate accepted; anything above is not a sound file we made.
inline constexpr int kMaxSampleRate = 192000;
/// Default distances of a new source (world units): full volume within 1, silent far away.
inline constexpr float kDefaultMinDistance = 1.0f;
inline constexpr float kDefaultMaxDistance = 500.0f;

}  // namespace ot::audio_config
