#pragma once
// The audio stage of the frame: starts delayed sounds, attenuates and places every playing
// source relative to the listener, and drives the installed backend.

#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/EngineSystem.h"

namespace ot {

class AudioSource;
class AudioListener;
class Transform;

/// Installed on first use with the null backend; the game installs it first with a device
/// (OpenDevice). Updates run in OnRender, after the frame's movement.
class AudioSystem final : public EngineSystem {
public:
    /// Null: the silent backend that keeps time.
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioSystem() override;

    /// OpenAL Soft on the default device, or (with one warning) the silent backend when none opens.
    static std::unique_ptr<AudioBackend> OpenDevice();
    static AudioSystem* Find();
    static AudioSystem& Get();

    AudioBackend& backend() { return *backend_; }
    const AudioBackend& backend() const { return *backend_; }
    AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.front(); }
    /// Where to listen from while no AudioListener is enabled (the game passes the main camera).
    void SetListenerFallback(std::function<const Transform*()> fallback) { fallback_ = std::move(fallback); }

    /// Makes room for `count` more sources (and their voices) than there is room for now, so that
    /// many starting together later allocate nothing (pools of sound effects call it as they fill).
    void ReserveSources(std::size_t count);
    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void Add(AudioListener& listener);
    void Remove(AudioListener& listener);

    void StartNow(AudioSource& source);
    void Schedule(AudioSource& source, float delaySeconds);
    void StopSource(AudioSource& source);
    bool IsPlaying(const AudioSource& source) const;

    /// The volume of a group from 0 to 1 (the player's settings), applied at once.
    void SetGroupVolume(AudioGroup group, float volume);
    float groupVolume(AudioGroup group) const;
    /// Pausing holds every sound playing now; sounds started while paused (the interface's
    /// clicks) play as usual. Resuming lets the held ones go on where they were.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }

    void OnRender() override;

private:
    VoiceParams ParamsFor(const AudioSource& source) const;
    void Start(AudioSource& source);

    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    Vec3 listenerPosition_{0.0f};
    Quat listenerRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool warnedListeners_ = false;
    float groupVolumes_[2] = {1.0f, 1.0f};
    bool paused_ = false;
    std::vector<AudioSource*> held_;  // paused by SetPaused(true)
    std::function<const Transform*()> fallback_;
};

}  // namespace ot
