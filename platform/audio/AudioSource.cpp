/*
 * Holds the settings of one sound emitter and passes its play and stop requests to AudioSystem,
 * which owns the voice and the timing. Enabling registers the source and disabling removes it,
 * which also stops its sound. RolloffGain is the pure distance curve that the system calls when it
 * computes a gain.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace ot {

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip_)
        .Field("loop", &AudioSource::loop_)
        .Field("volume", &AudioSource::volume_)
        .Field("spatialBlend", &AudioSource::spatialBlend_)
        .Field("rolloffMode", &AudioSource::rolloffMode_)
        .Field("minDistance", &AudioSource::minDistance_)
        .Field("maxDistance", &AudioSource::maxDistance_)
        .Field("playOnAwake", &AudioSource::playOnAwake_);
}

void AudioSource::SetVolume(float volume) {
    // Non-finite input is replaced first because clamp lets NaN through; infinity therefore ends
    // up as 0, not 1.
    volume_ = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
}
void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = std::clamp(std::isfinite(blend) ? blend : 0.0f, 0.0f, 1.0f);
}
void AudioSource::SetMinDistance(float d) {
    minDistance_ = std::isfinite(d) ? std::max(d, 0.0f) : 0.0f;
}
void AudioSource::SetMaxDistance(float d) {
    maxDistance_ = std::isfinite(d) ? std::max(d, 0.0f) : 0.0f;
}

float AudioSource::RolloffGain(AudioRolloffMode mode, float distance, float minDistance, float maxDistance) {
    const float d = std::max(distance, 0.0f);
    const float lo = std::max(minDistance, 0.0f);
    // Raising the far limit to at least the near one keeps a swapped pair from producing a
    // negative range.
    const float hi = std::max(maxDistance, lo);
    switch (mode) {
        case AudioRolloffMode::Linear:
            if (d <= lo) return 1.0f;
            if (d >= hi || hi <= lo) return 0.0f;
            // With limits 1 and 11, distance 6 gives 1 - 5/10 = 0.5.
            return 1.0f - (d - lo) / (hi - lo);
        case AudioRolloffMode::Custom: {
            if (hi <= 0.0f) return 0.0f;
            const float t = std::clamp(d / hi, 0.0f, 1.0f);
            // With a far limit of 10, distance 5 gives 0.25; the near limit plays no part in the
            // fade.
            return (1.0f - t) * (1.0f - t);
        }
        case AudioRolloffMode::Logarithmic:
        default: {
            const float at = std::clamp(d, lo, std::max(hi, lo));
            // With limits 2 and 10, distance 8 gives 0.25, and everything past 10 stays at 0.2.
            return at <= 0.0f || at <= lo ? 1.0f : lo / at;
        }
    }
}

bool AudioSource::Accept(const char* what) {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '", gameObject().name(), "': cannot ", what, " while disabled or inactive");
        return false;
    }
    // Counts the request when it is made, so a delayed play is recorded before it sounds.
    ++playCount_;
    lastPlayTime_ = Time::time();
    return true;
}

void AudioSource::Play() {
    if (!Accept("play")) return;
    AudioSystem::Get().StartNow(*this);
}

void AudioSource::PlayDelayed(float delaySeconds) {
    if (!Accept("play")) return;
    // Written as a negated comparison so that NaN, like zero and negatives, starts at once.
    if (!(delaySeconds > 0.0f)) {
        AudioSystem::Get().StartNow(*this);
        return;
    }
    AudioSystem::Get().Schedule(*this, delaySeconds);
}

void AudioSource::Stop() {
    // Find, not Get, so that stopping never creates an audio system.
    if (AudioSystem* s = AudioSystem::Find()) s->StopSource(*this);
}

bool AudioSource::isPlaying() const {
    const AudioSystem* s = AudioSystem::Find();
    return s != nullptr && s->IsPlaying(*this);
}

void AudioSource::OnEnable() {
    AudioSystem::Get().Add(*this);
    // Runs on every enable, not just the first, and after Add so the system already tracks the
    // source.
    if (playOnAwake_ && clip_ != nullptr) Play();
}

void AudioSource::OnDisable() {
    if (AudioSystem* s = AudioSystem::Find()) s->Remove(*this);
}

}  // namespace ot
