#pragma once
// What makes a hit read as a hit: blood on the ground, gold over a kill, tracers, camera shake.

#include <array>
#include <cstdint>

#include "game/fx/FxTuning.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace ot {

class AudioClip;
class AudioSource;
class Canvas;
class DecalSet;
class LineRenderer;
class Text;

/// One per game scene, reachable through Instance(); every call is a no-op without it, so props
/// and roles work the same in scenes built without feedback. It builds its pools when it wakes
/// (a decal set, a canvas of gold labels, tracer lines) and allocates nothing afterwards. It never
/// draws from the game's random source: a seeded game plays the same with or without it.
class CombatFeedback : public Behaviour {
public:
    static CombatFeedback* Instance() { return instance_.get(); }

    /// A role was hit where it stands; the player's own hits shake the camera.
    void OnRoleHit(const Vec3& rolePosition, bool isPlayer);
    /// A kill paid gold: a "+N" rises over the body (nothing for 0).
    void OnGoldPaid(const Vec3& worldPosition, std::int32_t gold);
    /// A gun fired from the muzzle along the direction.
    void OnShot(const Vec3& muzzle, const Vec3& direction);
    /// Something exploded; the camera shakes less the farther it was from the ground point the
    /// camera looks at.
    void OnExplosion(const Vec3& position);
    /// A walking role's stride: the player's footstep, or a zombie's shuffle when it is near the
    /// listener and a voice is free.
    void OnStride(const Vec3& position, bool isPlayer);
    /// Shuffles sounding now.
    int shufflesPlaying() const;
    int stepsPlayed() const { return stepsPlayed_; }
    /// Adds trauma in [0, 1] to the shake.
    void AddShake(float trauma);

    /// The camera's offset this frame (zero when shaking is off or spent).
    Vec3 ShakeOffset() const;
    float trauma() const { return trauma_; }
    /// Whether hits and explosions move the camera: the player's screen-shake setting, followed
    /// as it changes.
    bool shakeEnabled() const { return shakeEnabled_; }
    DecalSet* decals() const { return decals_.get(); }
    /// The gold labels showing now.
    int goldTextsShowing() const;
    /// The text of a showing gold label, or null.
    const Text* goldText(int index) const;
    int tracersShowing() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct GoldLabel {
        Ref<Text> text;
        Vec3 world{0.0f};
        float age = 0.0f;
        bool showing = false;
    };
    struct Tracer {
        Ref<LineRenderer> line;
        float age = 0.0f;
        bool showing = false;
    };
    void BuildPools();
    void PlaceGoldLabel(GoldLabel& label) const;

    static Ref<CombatFeedback> instance_;
    Ref<DecalSet> decals_;
    Ref<Canvas> canvas_;
    std::array<GoldLabel, fx_tuning::kGoldTexts> gold_{};
    std::array<Tracer, fx_tuning::kTracers> tracers_{};
    Ref<AudioSource> step_;
    std::array<Ref<AudioSource>, fx_tuning::kShuffleVoices> shuffles_{};
    int stepsPlayed_ = 0;
    std::size_t nextGold_ = 0;
    std::size_t nextTracer_ = 0;
    std::uint32_t marks_ = 0;
    float trauma_ = 0.0f;
    float shakeClock_ = 0.0f;
    bool shakeEnabled_ = true;
    std::size_t settingsListener_ = 0;
};

}  // namespace ot
