/*
 * Keeps the lists of enabled sources and listeners and drives one backend voice per source. Play
 * requests either reach the backend at once through Start or wait as a start time that OnRender
 * checks each frame. OnRender refreshes the listener's pose first, then starts due sounds and
 * sends new gains and positions for the started ones. The lists hold plain pointers, so a source
 * or listener must be removed before it is destroyed.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/OpenAlAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace ot {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
}

AudioSystem::~AudioSystem() {
    // Voices are returned while the backend still exists, and the ids are zeroed so that surviving
    // sources do not keep stale ones.
    for (AudioSource* s : sources_) {
        if (s->voice_ != 0) backend_->DestroyVoice(s->voice_);
        s->voice_ = 0;
    }
}

std::unique_ptr<AudioBackend> AudioSystem::OpenDevice() {
    std::string error;
    if (auto al = OpenAlAudioBackend::Create(error)) {
        Log::Note("audio: playing through ", al->deviceName());
        return al;
    }
    Log::Warning("audio: ", error, "; the game runs silent");
    return std::make_unique<NullAudioBackend>();
}

AudioSystem* AudioSystem::Find() {
    Engine* e = Engine::TryGet();
    return e != nullptr ? e->GetSystem<AudioSystem>() : nullptr;
}

AudioSystem& AudioSystem::Get() {
    return Engine::Get().GetOrAddSystem<AudioSystem>();
}

void AudioSystem::ReserveSources(std::size_t count) {
    // Builds on capacity, not size, so successive calls add up: with room for 16, asking for 8
    // more reserves 24.
    sources_.reserve(sources_.capacity() + count);
    backend_->ReserveVoices(count);
}

void AudioSystem::Add(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::Remove(AudioSource& source) {
    // A paused source must leave this list too, or resuming would follow a pointer to a removed
    // source.
    held_.erase(std::remove(held_.begin(), held_.end(), &source), held_.end());
    StopSource(source);
    if (source.voice_ != 0) backend_->DestroyVoice(source.voice_);
    source.voice_ = 0;
    auto it = std::find(sources_.begin(), sources_.end(), &source);
    if (it != sources_.end()) {
        *it = sources_.back();
        // The last entry fills the gap, so removal does not shift the rest but the order of
        // sources is not kept.
        sources_.pop_back();
    }
}

void AudioSystem::Add(AudioListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) != listeners_.end()) return;
    listeners_.push_back(&listener);
    if (listeners_.size() > 1 && !warnedListeners_) {
        warnedListeners_ = true;
        Log::Warning("audio: ", listeners_.size(), " audio listeners are enabled; sounds are heard from '",
                     listeners_.front()->gameObject().name(), "'");
    }
}

void AudioSystem::Remove(AudioListener& listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener), listeners_.end());
}

// Uses the listener pose stored by the last OnRender, so a sound started between frames is placed
// by that pose until the next update.
VoiceParams AudioSystem::ParamsFor(const AudioSource& s) const {
    VoiceParams p;
    p.loop = s.loop_;
    p.gain = s.volume_ * groupVolumes_[s.group_ == AudioGroup::Music ? 1 : 0];
    if (s.spatialBlend_ > 0.0f) {
        const Vec3 offset = s.transform().position() - listenerPosition_;
        const float attenuation =
            AudioSource::RolloffGain(s.rolloffMode_, glm::length(offset), s.minDistance_, s.maxDistance_);
        // Blends between flat and attenuated: attenuation 0.2 at blend 0.5 gives a factor of 1 -
        // 0.8 × 0.5 = 0.6.
        p.gain *= 1.0f + (attenuation - 1.0f) * s.spatialBlend_;
        // Undoing the listener's rotation turns the world offset into the listener's own axes,
        // which the backend pans by.
        p.position = glm::inverse(listenerRotation_) * offset;
    }
    return p;
}

void AudioSystem::SetGroupVolume(AudioGroup group, float volume) {
    groupVolumes_[group == AudioGroup::Music ? 1 : 0] = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    for (AudioSource* s : sources_) {
        // Sources still waiting for a delayed start are skipped; they read the new volume when
        // Start computes their parameters.
        if (!s->started_ || s->voice_ == 0) continue;
        s->params_ = ParamsFor(*s);
        backend_->Update(s->voice_, s->params_);
    }
}

float AudioSystem::groupVolume(AudioGroup group) const {
    return groupVolumes_[group == AudioGroup::Music ? 1 : 0];
}

void AudioSystem::SetPaused(bool paused) {
    // Without this return a repeated pause could enter the same source in the held list twice.
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
        for (AudioSource* s : sources_) {
            if (s->started_ && s->voice_ != 0 && backend_->IsPlaying(s->voice_)) {
                backend_->SetPaused(s->voice_, true);
                held_.push_back(s);
            }
        }
        return;
    }
    for (AudioSource* s : held_) {
        if (s->voice_ != 0) backend_->SetPaused(s->voice_, false);
    }
    held_.clear();
}

void AudioSystem::Start(AudioSource& s) {
    // The voice is created on first play and reused by later ones until the source is removed.
    if (s.voice_ == 0) s.voice_ = backend_->CreateVoice();
    s.params_ = ParamsFor(s);
    std::shared_ptr<const AudioClip> clip = s.clip_;
    backend_->Start(s.voice_, clip, s.params_);
    // Without a clip the source is not marked started, so IsPlaying is false and OnRender leaves
    // it alone.
    s.started_ = clip != nullptr;
}

void AudioSystem::StartNow(AudioSource& source) {
    source.scheduled_ = false;
    Start(source);
}

void AudioSystem::Schedule(AudioSource& source, float delaySeconds) {
    // Scheduling silences whatever the source was playing, but keeps its voice for the coming
    // start.
    if (source.voice_ != 0) backend_->Stop(source.voice_);
    source.started_ = false;
    source.scheduled_ = true;
    source.startAt_ = Time::timeAsDouble() + delaySeconds;
}

void AudioSystem::StopSource(AudioSource& source) {
    source.scheduled_ = false;
    source.started_ = false;
    if (source.voice_ != 0) backend_->Stop(source.voice_);
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    if (source.scheduled_) return true;
    return source.started_ && source.voice_ != 0 && backend_->IsPlaying(source.voice_);
}

void AudioSystem::OnRender() {
    const Transform* ears = listener() != nullptr ? &listener()->transform() : (fallback_ ? fallback_() : nullptr);
    if (ears != nullptr) {
        listenerPosition_ = ears->position();
        listenerRotation_ = ears->rotation();
    } else {
        // Resets the pose so that a departed listener's last position does not linger.
        listenerPosition_ = Vec3(0.0f);
        listenerRotation_ = math::Identity();
    }
    const double now = Time::timeAsDouble();
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        AudioSource& s = *sources_[i];
        // The small tolerance absorbs rounding in the summed start time, which could otherwise
        // delay a sound by a frame: one due at 10.5 starts at 10.4999995.
        if (s.scheduled_ && now + 1e-6 >= s.startAt_) {
            s.scheduled_ = false;
            Start(s);
        } else if (s.started_ && s.voice_ != 0) {
            s.params_ = ParamsFor(s);
            backend_->Update(s.voice_, s.params_);
        }
    }
}

}  // namespace ot
