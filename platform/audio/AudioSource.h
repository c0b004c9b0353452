#pragma once
// Plays a clip from its object: flat (spatial blend 0) or positional (1), fading with distance.

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioConfig.h"
#include "platform/core/Behaviour.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

/// How a positional sound fades between minDistance and maxDistance.
enum class AudioRolloffMode : std::uint8_t {
    Logarithmic = 0,  // min / distance, held at its value beyond maxDistance
    Linear,           // 1 at minDistance down to 0 at maxDistance
    Custom            // the game's curve: (1 - d / maxDistance)², silent from maxDistance on
};

template <>
struct EnumNames<AudioRolloffMode> {
    static constexpr std::pair<const char*, AudioRolloffMode> kNames[] = {
        {"logarithmic", AudioRolloffMode::Logarithmic},
        {"linear", AudioRolloffMode::Linear},
        {"custom", AudioRolloffMode::Custom}};
};

/// Play restarts the clip; PlayDelayed starts it after that many seconds of game time, and the
/// source counts as playing while it waits. A source plays only while enabled on an active
/// object; disabling it stops the sound. Without a clip a play is counted but nothing sounds.
class AudioSource : public Behaviour {
public:
    static void Reflect(TypeBuilder<AudioSource>& t);

    void Play();
    void PlayDelayed(float delaySeconds);
    void Stop();
    /// Sounding now, or waiting for a delayed start.
    bool isPlaying() const;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float volume() const { return volume_; }
    /// Clamped to [0, 1].
    void SetVolume(float volume);
    float spatialBlend() const { return spatialBlend_; }
    /// Clamped to [0, 1].
    void SetSpatialBlend(float blend);
    AudioRolloffMode rolloffMode() const { return rolloffMode_; }
    void SetRolloffMode(AudioRolloffMode mode) { rolloffMode_ = mode; }
    float minDistance() const { return minDistance_; }
    void SetMinDistance(float d);
    float maxDistance() const { return maxDistance_; }
    void SetMaxDistance(float d);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool value) { playOnAwake_ = value; }

    AudioGroup group() const { return group_; }
    void SetGroup(AudioGroup group) { group_ = group; }

    /// Accepted Play / PlayDelayed calls so far (tests).
    int playCount() const { return playCount_; }
    /// Game time of the last accepted Play / PlayDelayed call, or -1.
    float lastPlayTime() const { return lastPlayTime_; }
    /// The gain last handed to the backend: volume × attenuation at the listener.
    float effectiveGain() const { return params_.gain; }

    /// Attenuation at `distance` for a rolloff mode (1 = full volume).
    static float RolloffGain(AudioRolloffMode mode, float distance, float minDistance, float maxDistance);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    bool Accept(const char* what);

    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    float spatialBlend_ = 0.0f;
    AudioRolloffMode rolloffMode_ = AudioRolloffMode::Logarithmic;
    float minDistance_ = audio_config::kDefaultMinDistance;
    float maxDistance_ = audio_config::kDefaultMaxDistance;
    bool playOnAwake_ = true;
    AudioGroup group_ = AudioGroup::Effects;

    // Run by the audio system.
    VoiceId voice_ = 0;
    bool scheduled_ = false;
    double startAt_ = 0.0;
    bool started_ = false;  // Start was handed to the backend and Stop has not been
    VoiceParams params_;
    int playCount_ = 0;
    float lastPlayTime_ = -1.0f;
};

}  // namespace ot
