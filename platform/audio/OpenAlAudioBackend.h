#pragma once
// Sound through OpenAL Soft: one AL source per voice, one AL buffer per clip.

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/audio/AudioBackend.h"

namespace ot {

/// The listener stays at the origin; voices are placed relative to it, so the audio system's
/// listener transform needs no AL state. AL's own distance model is off (the system attenuates).
class OpenAlAudioBackend final : public AudioBackend {
public:
    /// Opens the default device; null with `error` set when there is none.
    static std::unique_ptr<OpenAlAudioBackend> Create(std::string& error);
    ~OpenAlAudioBackend() override;

    const char* name() const override { return "openal"; }
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void Start(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void Update(VoiceId voice, const VoiceParams& params) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetPaused(VoiceId voice, bool paused) override;
    /// The device's name as OpenAL reports it.
    const std::string& deviceName() const { return deviceName_; }

private:
    OpenAlAudioBackend() = default;
    unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
    void Apply(unsigned source, const VoiceParams& params) const;

    struct Buffer {
        std::shared_ptr<const AudioClip> clip;  // kept alive while its buffer exists
        unsigned id = 0;
    };
    void* device_ = nullptr;   // ALCdevice
    void* context_ = nullptr;  // ALCcontext
    std::string deviceName_;
    std::unordered_map<VoiceId, unsigned> voices_;  // AL source names (0 when none could be made)
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    VoiceId next_ = 1;
    bool warnedSources_ = false;
};

}  // namespace ot
