/*
 * Runs a prop's life on the ground and in a hand. On the ground it bobs, glows and is listed with
 * the PropManager; BeInHand ends all that and FallInFloor brings it back through a short tweened
 * drop. Use takes one of two paths: props with a cooldown fire once and pay one count, and those
 * without run until Stop, paying by a repeating timer. Both paths charge through ReportCount,
 * which does so only for owners that count their uses.
 */
#include "game/props/BaseProp.h"
#include "game/fx/PickupGlow.h"

#include "game/data/PlayerData.h"
#include "game/data/PropCfg.h"
#include "game/data/RunStats.h"
#include "game/props/BasePropData.h"
#include "game/props/Combatant.h"
#include "game/props/PropManager.h"
#include "game/sound/PropSoundComponent.h"
#include "platform/anim/Tweens.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void BaseProp::Reflect(TypeBuilder<BaseProp>& t) {
    (void)t;
}

BaseProp* BaseProp::Init(PropManager* pm, std::int32_t propEntityId, const PropCfg* propCfg) {
    Id = propEntityId;
    Cfg = propCfg;
    propMng = pm;
    return this;
}

void BaseProp::Awake() {
    propCollider = GetComponentInChildren<BoxCollider>();
    baseHeight = transform().position().y;
    maxHeight = baseHeight + kBobHeight;
    soundComp = GetComponent<PropSoundComponent>();
}

void BaseProp::Start() {
    if (Cfg == nullptr || !Cfg->IsNoMesh) {
        PickupGlow* glow = GetComponent<PickupGlow>();
        if (glow == nullptr) glow = &gameObject().AddComponent<PickupGlow>();
        // The prop may have been picked up before this ran, so the ring follows the current owner
        // rather than starting visible.
        glow->SetShown(Owner() == nullptr);
    }
    tweener = Tweens::MoveY(transform(), maxHeight, kBobSeconds).SetEase(Ease::InSine).SetLoops(-1, LoopType::Yoyo);
    // Held, or dropped before its first frame and still falling: the fall resumes the bob when it lands.
    if (Owner() != nullptr || dropMove_.isActive()) tweener.Pause();
}

void BaseProp::OnDestroy() {
    // The tweens move this transform and the drop callbacks capture this, so none may outlive the
    // prop.
    tweener.Kill();
    dropMove_.Kill();
    dropScale_.Kill();
}

bool BaseProp::IsNoCDProp() const {
    return Cfg == nullptr || Cfg->CDTime <= 0.0f;
}

bool BaseProp::IsInEffectRange(const PropCfg& cfg, float dist) {
    return dist <= cfg.EffectDist + cfg.FlyDist;
}

float BaseProp::GetCooldownPrecent() const {
    // Without a configuration there is nothing to wait for, so the cooldown reads as complete.
    if (Cfg == nullptr) return CDCompleted;
    return CooldownFraction(Cfg->CDTime, preUseTime, Time::time());
}

void BaseProp::ReportCount() {
    if (Combatant* owner = Owner(); owner != nullptr && owner->CountsPropUses()) {
        Count = SaturatingAdd(Count, -1);
        if (RunStats* stats = RunStats::Find(); stats != nullptr && Cfg != nullptr) stats->OnPropUsed(Cfg->PropType);
        owner->UpdatePropCount(*this);
    }
}

bool BaseProp::Use() {
    if (Cfg == nullptr) return false;
    if (!IsNoCDProp()) {
        if (GetCooldownPrecent() != CDCompleted) return false;
        UseEffect();
        preUseTime = Time::time();
        ReportCount();
        return true;
    }
    // Already running: further calls do nothing and return false until Stop clears the flag.
    if (bNoCDCounter) return false;
    // The start itself costs nothing. The first count is paid after kFirstChargeSeconds, then one
    // every kChargePeriodSeconds.
    InvokeRepeating("NoCDCounter", kFirstChargeSeconds, kChargePeriodSeconds, [this] { NoCDCounter(); });
    bNoCDCounter = true;
    UseEffect();
    return true;
}

void BaseProp::NoCDCounter() {
    if (const Combatant* owner = Owner(); owner == nullptr || !owner->CountsPropUses()) return;
    ReportCount();
    // Ends the charging but leaves bNoCDCounter set, so an empty prop cannot start again until
    // Stop is called.
    if (Count <= 0) CancelInvoke("NoCDCounter");
}

void BaseProp::Stop() {
    if (IsNoCDProp() && bNoCDCounter) {
        bNoCDCounter = false;
        CancelInvoke("NoCDCounter");
    }
    // Runs for cooldown props too, which have no timer to cancel.
    if (PropSoundComponent* s = soundComp.get()) s->OnLoopStop();
}

void BaseProp::UseEffect() {
    if (PropSoundComponent* s = soundComp.get()) s->OnUse();
}

std::shared_ptr<BasePropData> BaseProp::GetData() const {
    auto data = std::make_shared<BasePropData>();
    data->Count = Count;
    data->Cfg = Cfg;
    data->Id = Id;
    data->PreUseTime = preUseTime;
    return data;
}

void BaseProp::BeInHand(Combatant* picker, Transform* handPoint) {
    owner_ = picker;
    transform().SetParent(handPoint, false);
    transform().SetLocalPosition(Vec3(0.0f));
    transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    if (Cfg == nullptr || !Cfg->IsNoMesh) {
        if (BoxCollider* c = propCollider.get()) c->SetEnabled(false);
        StopUpDownAni();
    }
    if (PickupGlow* glow = GetComponent<PickupGlow>()) glow->SetShown(false);
    // A held prop leaves the manager's list; FallInFloor adds it again.
    if (PropManager* pm = propMng.get()) pm->RemoveProp(Id);
}

void BaseProp::StopUpDownAni() {
    tweener.Pause();
}

void BaseProp::FallInFloor() {
    if (Cfg != nullptr && Cfg->IsNoMesh) {
        // A prop without a mesh would be invisible on the ground, so dropping it destroys it.
        Destroy();
        return;
    }
    owner_ = nullptr;
    transform().SetParent(nullptr, true);
    if (PickupGlow* glow = GetComponent<PickupGlow>()) glow->SetShown(true);
    if (PropManager* pm = propMng.get()) pm->AddProp(*this);

    // Taken before the scale tween starts, because the second half has to return to this size.
    const float s = transform().lossyScale().x;
    // The drop has two stages: up to three times the resting height, then back down. With
    // baseHeight 0.5 it peaks at 1.5.
    dropMove_ =
        Tweens::MoveY(transform(), 3.0f * baseHeight, kDropRiseSeconds).SetEase(Ease::InSine).OnComplete([this] {
            // Storing the second tween in the same handle lets Start see that the prop is still
            // falling and lets OnDestroy stop either stage.
            dropMove_ = Tweens::MoveY(transform(), baseHeight, kDropFallSeconds).OnComplete([this] {
                tweener.Play();
                // The collider returns only on landing, together with the bob.
                if (BoxCollider* c = propCollider.get()) c->SetEnabled(true);
            });
        });
    dropScale_ = Tweens::Scale(transform(), 2.0f * s, kDropRiseSeconds).OnComplete([this, s] {
        dropScale_ = Tweens::Scale(transform(), s, kDropFallSeconds);
    });
}

void BaseProp::Destroy() {
    // The collider and the manager's entry go first, so the prop cannot be found through either
    // while its object is being destroyed.
    if (BoxCollider* c = propCollider.get()) c->SetEnabled(false);
    if (PropManager* pm = propMng.get()) pm->RemoveProp(Id);
    ot::Destroy(&gameObject());
}

}  // namespace ot
