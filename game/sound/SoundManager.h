#pragma once
// The sound hub of a scene: music, interface sounds, positional one-shots and pooled hit sounds.

#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class AudioClip;
class AudioPool;
class AudioSource;
class SoundAssets;

/// One per scene. Interface sounds share one flat source, so a new one cuts off the last.
class SoundManager : public Behaviour {
public:
    SoundManager();
    ~SoundManager() override;

    /// The current scene's manager, found on first use and after a scene change.
    static SoundManager* Instance();

    Ref<GameObject> zombieSound;
    Ref<GameObject> As3dOneShotPrefab;
    Ref<GameObject> beHitAudioPrefab;
    Ref<SoundAssets> soundAssets;
    Ref<AudioSource> uiAs;
    Ref<AudioSource> bgAudioSource;
    std::unique_ptr<AudioPool> beHitPool;
    bool bPlayBgSound = false;

    void UIPlay(const std::string& clipName);
    void PlayZombieSound(const Vec3& pos);
    void Play(const std::string& clipName, const Vec3& pos);
    AudioSource* PlayBeHit(Transform* parent);
    void PlayBgm();
    void StopBg();

    /// The audio source of a new instance of `audioTemplate` under `parent` at its origin.
    static AudioSource* CreateAudioSource(GameObject* audioTemplate, Transform* parent);
    /// The audio source of a new instance left where the template puts it.
    static AudioSource* CreateAudioSource(GameObject* audioTemplate);

    static void Reflect(TypeBuilder<SoundManager>& t);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    /// The player's music and effects volumes onto the audio system.
    static void ApplyVolumes();
    std::size_t settingsListener_ = 0;
    void PlaySound(const std::shared_ptr<AudioClip>& ac, const Vec3& pos);
    void MusicCheck(float waitTime);

    static Ref<SoundManager> instance_;
};

}  // namespace ot
