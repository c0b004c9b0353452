#pragma once
// A silent backend whose voices play for their clip's length in game time.

#include <vector>

#include "platform/audio/AudioBackend.h"

namespace ot {

/// Used headless, in tests and when no sound device opens: `isPlaying` behaves as with sound.
class NullAudioBackend final : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void ReserveVoices(std::size_t count) override;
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
        bool alive = false;
    };
    /// The voice of an id, or null when it was never made or has been destroyed.
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;

    // Voice id n lives at voices_[n - 1]; destroyed ids are made again first, so effects that
    // start and stop sounds all the time allocate nothing once the table has grown.
    std::vector<Voice> voices_;
    std::vector<VoiceId> freeIds_;
};

}  // namespace ot
