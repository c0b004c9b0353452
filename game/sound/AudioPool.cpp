/*
 * Lends out audio sources that are not playing and instantiates another under audioRoot when none
 * is idle. Nothing marks a source as lent, so a caller must start it before the next GetSource
 * call, or that call may return the same one.
 */
#include "game/sound/AudioPool.h"

#include <algorithm>

#include "game/sound/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace ot {

AudioPool::AudioPool(GameObject* audioTemplate, Transform* parent, std::size_t initialCount)
    : audioTmp(audioTemplate), audioRoot(parent) {
    for (std::size_t i = 0; i < initialCount; ++i) {
        if (AudioSource* s = SoundManager::CreateAudioSource(audioTmp.get(), audioRoot.get()))
            SourceList.emplace_back(s);
    }
}

AudioSource* AudioPool::GetSource(Transform* parent) {
    AudioSource* taken = nullptr;
    for (const Ref<AudioSource>& ref : SourceList) {
        AudioSource* s = ref.get();
        if (s != nullptr && !s->isPlaying()) {
            taken = s;
            break;
        }
    }
    // Waits until the search is over, since erasing during the loop would invalidate its iterator;
    // `taken` points at the source itself and stays valid.
    std::erase_if(SourceList, [](const Ref<AudioSource>& r) { return !r; });
    if (taken == nullptr) {
        taken = SoundManager::CreateAudioSource(audioTmp.get(), audioRoot.get());
        if (taken == nullptr) return nullptr;
        SourceList.emplace_back(taken);
    }
    if (parent != nullptr) {
        taken->transform().SetParent(parent, false);
        taken->transform().SetLocalPosition(Vec3(0.0f));
    }
    return taken;
}

}  // namespace ot
