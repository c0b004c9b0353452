/*
 * Plays voices on the default sound device. Create opens the device and makes a context current,
 * and the other methods issue their AL calls against that current context, so it has to last until
 * the destructor. Each voice id maps to an AL source, with 0 for a voice that got none and stays
 * silent. Start fetches the clip's buffer, which is made at first use and then shared by voices
 * playing the same clip, and Update changes gain, position and looping while the sound goes on.
 */
#include "platform/audio/OpenAlAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace ot {

namespace {
ALCdevice* Device(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* Context(void* p) {
    return static_cast<ALCcontext*>(p);
}
}  // namespace

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Create(std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        error = "no sound device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // Whatever was opened so far is released here, since no backend exists yet whose destructor
    // would do it; the context goes before its device.
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        if (context != nullptr) alcDestroyContext(context);
        alcCloseDevice(device);
        error = "the sound device has no usable context";
        return nullptr;
    }
    std::unique_ptr<OpenAlAudioBackend> b(new OpenAlAudioBackend());
    b->device_ = device;
    b->context_ = context;
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    b->deviceName_ = name != nullptr ? name : "?";
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    alDistanceModel(AL_NONE);
    return b;
}

// Sources go before buffers, because AL refuses to delete a buffer still attached to a source, and
// the context must stop being current before it is destroyed.
OpenAlAudioBackend::~OpenAlAudioBackend() {
    for (auto& [id, source] : voices_) {
        if (source != 0) {
            alSourceStop(source);
            alDeleteSources(1, &source);
        }
    }
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Context(context_));
    alcCloseDevice(Device(device_));
}

// Returns a valid id even when no source can be had, so the caller needs no failure path; the
// warning comes once per backend.
VoiceId OpenAlAudioBackend::CreateVoice() {
    ALuint source = 0;
    // Clears any older error, so the check below sees only what alGenSources did.
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        source = 0;
        if (!warnedSources_) {
            warnedSources_ = true;
            Log::Warning("audio: the device has no more voices; further sources stay silent");
        }
    } else {
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    }
    const VoiceId id = next_++;
    voices_[id] = source;
    return id;
}

void OpenAlAudioBackend::DestroyVoice(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (it->second != 0) {
        alSourceStop(it->second);
        alDeleteSources(1, &it->second);
    }
    voices_.erase(it);
}

// Expects a clip that is neither null nor empty, which Start checks.
unsigned OpenAlAudioBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) return it->second.id;
    ALuint id = 0;
    alGetError();
    alGenBuffers(1, &id);
    const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(id, format, clip->samples().data(),
                 static_cast<ALsizei>(clip->samples().size() * sizeof(std::int16_t)), clip->sampleRate());
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("audio: clip '", clip->path(), "' cannot be handed to the device");
        alDeleteBuffers(1, &id);
        id = 0;
    }
    // A failed clip is stored with id 0 as well, so later starts stay silent without trying the
    // upload or logging again. Holding the clip keeps its address from being reused by another
    // clip, which would then find the wrong buffer.
    buffers_[clip.get()] = {clip, id};
    return id;
}

void OpenAlAudioBackend::Apply(unsigned source, const VoiceParams& params) const {
    alSourcef(source, AL_GAIN, params.gain);
    // Our z points ahead, OpenAL's listener looks down -z.
    alSource3f(source, AL_POSITION, params.position.x, params.position.y, -params.position.z);
    alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
}

void OpenAlAudioBackend::Start(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second == 0) return;
    const ALuint source = it->second;
    // A source's buffer cannot be exchanged while it plays, and stopping first also means that a
    // null, empty or failed clip ends the old sound.
    alSourceStop(source);
    if (clip == nullptr || clip->frameCount() == 0) return;
    const ALuint buffer = BufferFor(clip);
    if (buffer == 0) return;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    Apply(source, params);
    alSourcePlay(source);
}

void OpenAlAudioBackend::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it != voices_.end() && it->second != 0) alSourceStop(it->second);
}

void OpenAlAudioBackend::Update(VoiceId voice, const VoiceParams& params) {
    auto it = voices_.find(voice);
    if (it != voices_.end() && it->second != 0) Apply(it->second, params);
}

bool OpenAlAudioBackend::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second == 0) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(it->second, AL_SOURCE_STATE, &state);
    // A paused voice still counts as playing: the game sees the sound it started go on afterwards.
    return state == AL_PLAYING || state == AL_PAUSED;
}

// Acts only on a matching state: resuming a stopped voice would otherwise start its finished sound
// again from the beginning.
void OpenAlAudioBackend::SetPaused(VoiceId voice, bool paused) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second == 0) return;
    ALint state = AL_STOPPED;
    alGetSourcei(it->second, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) alSourcePause(it->second);
    if (!paused && state == AL_PAUSED) alSourcePlay(it->second);
}

}  // namespace ot
