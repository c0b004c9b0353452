/*
 * Plays a scene's sounds by four routes: a timed music source, one source for the interface,
 * short-lived instances for positional one-shots, and a pool for hit sounds. Awake must come
 * first, as it sets up the pool and the music and interface sources; UIPlay, PlayBeHit and PlayBgm
 * do nothing while theirs is null. Named clips come from soundAssets, and volumes are set per
 * group, not per source.
 */
#include "game/sound/SoundManager.h"

#include "game/settings/GameSettings.h"
#include "game/sound/AudioPool.h"
#include "game/sound/SoundAssets.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

namespace {
constexpr float kFirstWaitMin = 5.0f;  // the music starts 5..12 s after it is asked for
constexpr float kFirstWaitMax = 12.0f;
constexpr float kNextWaitMin = 5.0f;  // and comes back 5..15 s after a track ends
constexpr float kNextWaitMax = 15.0f;
}  // namespace

Ref<SoundManager> SoundManager::instance_;

SoundManager::SoundManager() = default;
SoundManager::~SoundManager() = default;

void SoundManager::Reflect(TypeBuilder<SoundManager>& t) {
    t.Field("zombieSound", &SoundManager::zombieSound)
        .Field("As3dOneShotPrefab", &SoundManager::As3dOneShotPrefab)
        .Field("beHitAudioPrefab", &SoundManager::beHitAudioPrefab)
        .Field("soundAssets", &SoundManager::soundAssets);
}

SoundManager* SoundManager::Instance() {
    // A scene without a manager is searched once per frame at most, however many sounds ask.
    static std::uint64_t lastMissFrame = ~0ull;
    // The starting value of all ones matches no real frame count, so the first call searches.
    // After a miss, Awake can still fill instance_ within the same frame.
    if (!instance_ && lastMissFrame != Time::frameCount()) {
        instance_ = FindObjectOfType<SoundManager>();
        if (!instance_) lastMissFrame = Time::frameCount();
    }
    return instance_.get();
}

void SoundManager::Awake() {
    instance_ = this;
    beHitPool = std::make_unique<AudioPool>(beHitAudioPrefab.get(), nullptr, 1);
    // Must precede the adding of the interface source below: with two AudioSources on the object,
    // this lookup could return the wrong one.
    bgAudioSource = GetComponent<AudioSource>();
    if (AudioSource* music = bgAudioSource.get()) music->SetGroup(AudioGroup::Music);
    ApplyVolumes();
    // The handle is kept so that OnDestroy can unregister the callback, which captures nothing and
    // so does not depend on this object.
    settingsListener_ = GameSettings::AddListener([](std::string_view key) {
        if (key == Settings::kMusicVolume || key == Settings::kEffectsVolume) ApplyVolumes();
    });
    AudioSource& ui = gameObject().AddComponent<AudioSource>();
    ui.SetSpatialBlend(0.0f);
    ui.SetPlayOnAwake(false);
    uiAs = &ui;
}

void SoundManager::OnDestroy() {
    GameSettings::RemoveListener(settingsListener_);
}

// Settings hold percentages: a music volume of 80 becomes a group volume of 0.8.
void SoundManager::ApplyVolumes() {
    const Settings& s = GameSettings::Current();
    AudioSystem& audio = AudioSystem::Get();
    audio.SetGroupVolume(AudioGroup::Music, static_cast<float>(s.musicVolume()) / 100.0f);
    audio.SetGroupVolume(AudioGroup::Effects, static_cast<float>(s.effectsVolume()) / 100.0f);
}

void SoundManager::UIPlay(const std::string& clipName) {
    AudioSource* ui = uiAs.get();
    if (ui == nullptr) return;
    std::shared_ptr<AudioClip> clip = soundAssets ? soundAssets->GetClip(clipName) : nullptr;
    if (!clip) Log::Error("sound ", clipName, " is null");
    ui->SetClip(clip);
    ui->Play();
}

namespace {
// A one-shot: an instance of `tpl` at `pos` plays its clip (or `clip` when given) and is removed
// once the clip has played.
void PlayOneShot(const GameObject* tpl, const Vec3& pos, const std::shared_ptr<AudioClip>& clip) {
    if (tpl == nullptr) return;
    GameObject* go = Instantiate(*tpl, pos, math::Identity());
    AudioSource* src = go != nullptr ? go->GetComponent<AudioSource>() : nullptr;
    if (src == nullptr) {
        Destroy(go);
        return;
    }
    if (clip) src->SetClip(clip);
    src->Play();
    // The removal is delayed by the length of the clip in use, override or template's own: 2.5 s
    // for a 2.5 s clip, 0 when there is none.
    Destroy(go, src->clip() ? src->clip()->length() : 0.0f);
}
}  // namespace

void SoundManager::PlayZombieSound(const Vec3& pos) {
    PlayOneShot(zombieSound.get(), pos, nullptr);
}

void SoundManager::Play(const std::string& clipName, const Vec3& pos) {
    if (!soundAssets) return;
    if (std::shared_ptr<AudioClip> clip = soundAssets->GetClip(clipName)) PlaySound(clip, pos);
}

void SoundManager::PlaySound(const std::shared_ptr<AudioClip>& ac, const Vec3& pos) {
    PlayOneShot(As3dOneShotPrefab.get(), pos, ac);
}

AudioSource* SoundManager::PlayBeHit(Transform* parent) {
    AudioSource* src = beHitPool ? beHitPool->GetSource(parent) : nullptr;
    if (src != nullptr) src->Play();
    return src;
}

AudioSource* SoundManager::CreateAudioSource(GameObject* audioTemplate, Transform* parent) {
    if (audioTemplate == nullptr) return nullptr;
    GameObject* go = Instantiate(*audioTemplate, parent);
    if (go == nullptr) return nullptr;
    go->transform().SetLocalPosition(Vec3(0.0f));
    return go->GetComponent<AudioSource>();
}

AudioSource* SoundManager::CreateAudioSource(GameObject* audioTemplate) {
    if (audioTemplate == nullptr) return nullptr;
    GameObject* go = Instantiate(*audioTemplate);
    return go != nullptr ? go->GetComponent<AudioSource>() : nullptr;
}

void SoundManager::PlayBgm() {
    AudioSource* bg = bgAudioSource.get();
    std::shared_ptr<AudioClip> clip = soundAssets ? soundAssets->GetClip("bgm") : nullptr;
    if (bg == nullptr || !clip) return;
    bg->SetClip(clip);
    bPlayBgSound = true;
    // Drops a check still pending from an earlier call; otherwise two chains of checks would run
    // side by side.
    CancelInvoke("MusicCheck");
    MusicCheck(Random::Range(kFirstWaitMin, kFirstWaitMax));
}

// Polls for the end of a track by rescheduling itself. While music plays, the same wait repeats;
// when the source is idle, it starts and a new wait is drawn. If a 95 s track starts at 8 s and
// the wait drawn is 10, checks fall at 18, 28 and so on, so the track ends at 103 and restarts at
// 108.
void SoundManager::MusicCheck(float waitTime) {
    if (!bPlayBgSound) return;
    Invoke("MusicCheck", waitTime, [this, waitTime] {
        float next = waitTime;
        AudioSource* bg = bgAudioSource.get();
        if (bg != nullptr && !bg->isPlaying() && bPlayBgSound) {
            bg->Play();
            next = Random::Range(kNextWaitMin, kNextWaitMax);
        }
        MusicCheck(next);
    });
}

// The pending check is not cancelled: when it fires it finds the flag down and schedules no other.
void SoundManager::StopBg() {
    bPlayBgSound = false;
    if (AudioSource* bg = bgAudioSource.get()) bg->Stop();
}

}  // namespace ot
