/*
 * Builds a name-to-clip map from the serialized list on Awake; before that, GetClip finds nothing
 * and returns null.
 */
#include "game/sound/SoundAssets.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void SoundAssets::Reflect(TypeBuilder<SoundAssets>& t) {
    t.Field("datas", &SoundAssets::datas);
}

void SoundAssets::Awake() {
    soundDict.clear();
    for (const SoundData& d : datas) {
        if (!d.Clip) continue;
        const std::string name = d.Clip->name();
        if (soundDict.count(name) != 0) {
            // Clips before the repeat stay registered, later ones do not: with a, b, a, c in the
            // list, c cannot be found.
            Log::Error("sound assets list the clip '", name, "' twice; registration stops there");
            return;
        }
        soundDict[name] = d.Clip;
    }
}

std::shared_ptr<AudioClip> SoundAssets::GetClip(const std::string& name) const {
    auto it = soundDict.find(name);
    return it == soundDict.end() ? nullptr : it->second;
}

}  // namespace ot
