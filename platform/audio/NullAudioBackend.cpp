#include "platform/audio/NullAudioBackend.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace ot {

namespace {
double Now() {
    return Engine::TryGet() != nullptr ? Time::timeAsDouble() : 0.0;
}
}  // namespace

VoiceId NullAudioBackend::CreateVoice() {
    const VoiceId id = next_++;
    voices_[id] = Voice{};
    return id;
}

void NullAudioBackend::Start(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second = {clip != nullptr && clip->frameCount() > 0, params.loop, Now(),
                  clip != nullptr ? clip->length() : 0.0};
}

void NullAudioBackend::Stop(VoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.playing = false;
}

void NullAudioBackend::Update(VoiceId voice, const VoiceParams& params) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.loop = params.loop;
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.playing) return false;
    // Small tolerance: frame clocks are sums of float steps.
    return it->second.loop || Now() - it->second.start < it->second.length - 1e-6;
}

}  // namespace ot
