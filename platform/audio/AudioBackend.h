#pragma once
// What the audio system asks of a sound output: voices that play clips with a gain and a position.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/core/Math.h"

namespace ot {

class AudioClip;

/// Which volume control a source answers to: the music's or the sound effects'.
enum class AudioGroup : std::uint8_t { Effects = 0, Music };

/// A playing slot of the backend (one per audio source); 0 is "none".
using VoiceId = std::uint32_t;

/// How a voice sounds right now. The audio system works out distance attenuation itself, so a
/// backend only applies the gain and pans by the listener-relative position.
struct VoiceParams {
    float gain = 1.0f;
    /// Relative to the listener in our axes (x right, y up, z ahead); zero for flat sounds.
    Vec3 position{0.0f};
    bool loop = false;
};

/// The OpenAL backend plays through a device; the null backend only keeps time.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;
    /// Makes room for `count` more voices than there is room for now (a backend with no table
    /// of its own needs nothing).
    virtual void ReserveVoices(std::size_t count) { (void)count; }
    /// Starts the clip from its beginning (a playing voice restarts).
    virtual void Start(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void Update(VoiceId voice, const VoiceParams& params) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    /// Holds a playing voice where it is, or lets it go on. The null backend keeps game time, which
    /// stands still while the game is paused, so it needs nothing.
    virtual void SetPaused(VoiceId voice, bool paused) {
        (void)voice;
        (void)paused;
    }
};

}  // namespace ot
