#pragma once
// Registration of the audio components and the clip loader.

namespace ot {

/// Registers AudioSource, AudioListener and the clip loader ("Sounds/x" → Sounds/x.wav).
/// Safe to call more than once.
void RegisterAudioTypes();

}  // namespace ot
