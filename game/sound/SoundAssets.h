#pragma once
// The scene's named clips, looked up by clip name.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/serialize/FieldTraits.h"

namespace ot {

/// One clip of the list.
struct SoundData {
    std::shared_ptr<AudioClip> Clip;
    static void Reflect(RecordBuilder<SoundData>& r) { r.Field("Clip", &SoundData::Clip); }
};

/// Keyed by each clip's asset name ("bgm", "button"...).
class SoundAssets : public Behaviour {
public:
    std::vector<SoundData> datas;
    std::map<std::string, std::shared_ptr<AudioClip>> soundDict;

    std::shared_ptr<AudioClip> GetClip(const std::string& name) const;

    static void Reflect(TypeBuilder<SoundAssets>& t);

protected:
    void Awake() override;
};

}  // namespace ot
