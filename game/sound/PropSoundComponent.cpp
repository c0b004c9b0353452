/*
 * Plays a prop's sounds on AudioSource components added to its own object, one from Awake and more
 * whenever all are busy. OnUse plays the use sound and then starts the loop, if one is set; loop
 * sources are also recorded in loopSourceList so that OnLoopStop can find them.
 */
#include "game/sound/PropSoundComponent.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void PropSoundComponent::Reflect(TypeBuilder<PropSoundComponent>& t) {
    t.Field("useSound", &PropSoundComponent::useSound).Field("useLoopSound", &PropSoundComponent::useLoopSound);
}

void PropSoundComponent::Awake() {
    sourceList.clear();
    loopSourceList.clear();
    AddSource();
    curSourceIndex = 0;
}

AudioSource* PropSoundComponent::AddSource() {
    AudioSource& s = gameObject().AddComponent<AudioSource>();
    s.SetPlayOnAwake(false);
    s.SetSpatialBlend(1.0f);
    s.SetRolloffMode(AudioRolloffMode::Custom);
    s.SetMaxDistance(kMaxDistance);
    sourceList.emplace_back(&s);
    return &s;
}

// Tries each source once, starting at curSourceIndex. With three sources and an index of 3, it
// wraps to 0 and tries 0, 1, 2. Null references count as busy and stay listed.
AudioSource* PropSoundComponent::GetSource() {
    const int n = static_cast<int>(sourceList.size());
    for (int tries = 0; tries < n; ++tries) {
        if (curSourceIndex >= n) curSourceIndex = 0;
        AudioSource* s = sourceList[static_cast<std::size_t>(curSourceIndex)].get();
        ++curSourceIndex;
        if (s != nullptr && !s->isPlaying()) return s;
    }
    AudioSource* added = AddSource();
    curSourceIndex = static_cast<int>(sourceList.size()) - 1;
    return added;
}

AudioSource* PropSoundComponent::Play(const std::shared_ptr<AudioClip>& clip, bool loop) {
    AudioSource* s = GetSource();
    s->SetClip(clip);
    s->SetLoop(loop);
    s->Play();
    return s;
}

void PropSoundComponent::OnUse() {
    Play(useSound, false);
    OnLoopStart();
}

void PropSoundComponent::OnLoopStart() {
    if (!useLoopSound) return;
    loopSourceList.emplace_back(Play(useLoopSound, true));
}

void PropSoundComponent::OnLoopStop() {
    for (const Ref<AudioSource>& ref : loopSourceList) {
        if (AudioSource* s = ref.get()) s->Stop();
    }
    // Only the loop records go; the stopped sources remain in sourceList for GetSource to reuse.
    loopSourceList.clear();
}

}  // namespace ot
