#pragma once
// A silent backend whose voices play for their clip's length in game time.

#include <unordered_map>

#include "platform/audio/AudioBackend.h"

namespace ot {

/// Used headless, in tests and when no sound device opens: `isPlaying` behaves as with sound.
class NullAudioBackend final : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override { voices_.erase(voice); }
    void Start(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void Update(VoiceId voice, const VoiceParams& params) override;
    bool IsPlaying(VoiceId voice) const override;

private:
    struct Voice {
        bool playing = false;
        bool loop = false;
        double start = 0.0;
        double length = 0.0;
    };
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
};

}  // namespace ot
