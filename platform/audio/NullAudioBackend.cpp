/*
 * Imitates playback by bookkeeping alone: Start notes the game time and the clip's length, and
 * IsPlaying compares them with the present time, so a sound ends without being told to. Ids index
 * a table whose destroyed slots are reused, and calls on an id that is not alive have no effect.
 */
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

NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) {
    return voice == 0 || voice > voices_.size() || !voices_[voice - 1].alive ? nullptr : &voices_[voice - 1];
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
    return voice == 0 || voice > voices_.size() || !voices_[voice - 1].alive ? nullptr : &voices_[voice - 1];
}

VoiceId NullAudioBackend::CreateVoice() {
    VoiceId id = 0;
    if (!freeIds_.empty()) {
        id = freeIds_.back();
        freeIds_.pop_back();
    } else {
        voices_.emplace_back();
        id = static_cast<VoiceId>(voices_.size());
        // Grows the free list along with the table, so that DestroyVoice can push an id without
        // allocating.
        if (freeIds_.capacity() < voices_.capacity()) freeIds_.reserve(voices_.capacity());
    }
    voices_[id - 1] = Voice{};
    voices_[id - 1].alive = true;
    return id;
}

void NullAudioBackend::DestroyVoice(VoiceId voice) {
    Voice* v = Find(voice);
    if (v == nullptr) return;
    v->alive = false;
    freeIds_.push_back(voice);
}

void NullAudioBackend::ReserveVoices(std::size_t count) {
    voices_.reserve(voices_.capacity() + count);
    freeIds_.reserve(voices_.capacity());
}

// A null or empty clip leaves the voice alive but not playing; the assignment replaces any sound
// it had.
void NullAudioBackend::Start(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) {
    Voice* v = Find(voice);
    if (v == nullptr) return;
    *v = {clip != nullptr && clip->frameCount() > 0, params.loop, Now(), clip != nullptr ? clip->length() : 0.0, true};
}

void NullAudioBackend::Stop(VoiceId voice) {
    if (Voice* v = Find(voice)) v->playing = false;
}

void NullAudioBackend::Update(VoiceId voice, const VoiceParams& params) {
    if (Voice* v = Find(voice)) v->loop = params.loop;
}

// The flag stays set when a clip runs out, so the clock decides: a 2 s clip started at 10 s counts
// as playing until just short of 12 s.
bool NullAudioBackend::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    if (v == nullptr || !v->playing) return false;
    // Small tolerance: frame clocks are sums of float steps.
    return v->loop || Now() - v->start < v->length - 1e-6;
}

}  // namespace ot
