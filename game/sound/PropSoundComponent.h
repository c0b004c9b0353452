#pragma once
// A prop's own positional sources: a sound per use, and a loop while the prop is being used.

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class AudioClip;
class AudioSource;

/// Sources are handed out in rotation, skipping busy ones; the set grows by one when all are busy.
class PropSoundComponent : public Behaviour {
public:
    std::shared_ptr<AudioClip> useSound;
    std::shared_ptr<AudioClip> useLoopSound;
    int curSourceIndex = 0;
    std::vector<Ref<AudioSource>> sourceList;
    std::vector<Ref<AudioSource>> loopSourceList;

    void OnUse();
    void OnLoopStart();
    void OnLoopStop();

    static void Reflect(TypeBuilder<PropSoundComponent>& t);

    /// Beyond this distance a prop's sound is silent.
    static constexpr float kMaxDistance = 10.0f;

protected:
    void Awake() override;

private:
    AudioSource* AddSource();
    AudioSource* Play(const std::shared_ptr<AudioClip>& clip, bool loop);
    AudioSource* GetSource();
};

}  // namespace ot
