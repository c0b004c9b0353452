/*
 * Enrols the listener with the audio system while it is enabled and withdraws it afterwards.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"

namespace ot {

void AudioListener::OnEnable() {
    AudioSystem::Get().Add(*this);
}
void AudioListener::OnDisable() {
    if (AudioSystem* s = AudioSystem::Find()) s->Remove(*this);
}

}  // namespace ot
