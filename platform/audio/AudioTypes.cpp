/*
 * Registers the clip loader and the two component types; AudioListener is registered last, so
 * finding it means an earlier call already did everything.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void RegisterAudioTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    if (r.Find(typeid(AudioListener)) != nullptr) return;
    AudioClip::RegisterLoader();
    r.Register<AudioSource>("AudioSource");
    r.Register<AudioListener>("AudioListener");
}

}  // namespace ot
