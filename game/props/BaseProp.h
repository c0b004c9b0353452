#pragma once
// The scene component at the root of every prop object: table row, entity id, count, holder, and
// the common use rules (cooldown, continuous use, count, dropping, handing over).

#include <cstdint>
#include <memory>

#include "platform/anim/Tween.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class BoxCollider;
class PropManager;
class PropSoundComponent;
class Combatant;
struct BasePropData;
struct PropCfg;

enum class EProp : std::int32_t { Noset = 0, Default = 1 };

/// Lies on the floor (bobbing, collectable through its box collider) or sits in a role's hand.
/// Concrete props override UseEffect (and Use, Stop, Start as needed), always through the base.
class BaseProp : public Behaviour {
public:
    /// The cooldown fraction at which a prop is ready (tested for equality).
    static constexpr float CDCompleted = 1.0f;

    std::int32_t Id = 0;
    std::int32_t Count = 0;
    const PropCfg* Cfg = nullptr;
    float preUseTime = 0.0f;
    float maxHeight = 0.0f;
    float baseHeight = 0.0f;
    Tween tweener;
    Ref<BoxCollider> propCollider;
    Ref<PropManager> propMng;
    Ref<PropSoundComponent> soundComp;

    BaseProp* Init(PropManager* pm, std::int32_t propEntityId, const PropCfg* propCfg);
    virtual void Stop();
    virtual bool Use();
    bool IsUsing() const { return bNoCDCounter; }
    float GetCooldownPrecent() const;
    bool IsNoCDProp() const;
    static bool IsInEffectRange(const PropCfg& cfg, float dist);
    std::shared_ptr<BasePropData> GetData() const;
    void BeInHand(Combatant* picker, Transform* handPoint);
    void FallInFloor();
    void StopUpDownAni();
    /// Removes the prop from the game at the end of the frame (hides the engine's Destroy here:
    /// call ot::Destroy for other objects).
    void Destroy();
    Combatant* Owner() const { return owner_.get(); }

    static void Reflect(TypeBuilder<BaseProp>& t);

    /// Seconds of the bob, the drop's rise and fall, and the first continuous-use charge.
    static constexpr float kBobSeconds = 0.7f;
    static constexpr float kBobHeight = 0.5f;
    static constexpr float kDropRiseSeconds = 0.5f;
    static constexpr float kDropFallSeconds = 0.6f;
    static constexpr float kFirstChargeSeconds = 0.1f;
    static constexpr float kChargePeriodSeconds = 1.0f;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    virtual void UseEffect();

private:
    void NoCDCounter();
    void ReportCount();

    Ref<Combatant> owner_;
    bool bNoCDCounter = false;
    Tween dropMove_;
    Tween dropScale_;
};

}  // namespace ot
