/*
 * Casts a ray from the muzzle on each physics step while the prop is in use and draws it as a line
 * of two points. UseEffect and FixedUpdate share BeamStep, which both hits and draws, while
 * ShowBeam only switches the line's object on and off.
 */
#include "game/props/Plasma.h"

#include "game/data/PropCfg.h"
#include "game/props/IBeHitObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/LineRenderer.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void Plasma::Reflect(TypeBuilder<Plasma>& t) {
    t.Base<DamageOverTime>()
        .Field("timeScale", &Plasma::timeScale)
        .Field("lineRenderer", &Plasma::lineRenderer)
        .Field("endEffect", &Plasma::endEffect);
}

void Plasma::Start() {
    DamageOverTime::Start();
    ShowBeam(false);
}

bool Plasma::Use() {
    return DamageOverTime::Use();
}

void Plasma::UseEffect() {
    DamageOverTime::UseEffect();
    // Done before the beam is shown, so that it does not appear with the end points of the
    // previous use.
    BeamStep();
    ShowBeam(true);
}

void Plasma::FixedUpdate() {
    if (IsUsing()) BeamStep();
}

void Plasma::Stop() {
    DamageOverTime::Stop();
    ShowBeam(false);
}

void Plasma::ShowBeam(bool shown) {
    if (LineRenderer* line = lineRenderer.get()) line->gameObject().SetActive(shown);
}

void Plasma::BeamStep() {
    LineRenderer* line = lineRenderer.get();
    // The offset grows with time: at 2 s and the default scale of 5 it is 10.
    if (line != nullptr) line->SetTextureOffset("_MainTex", {Time::time() * timeScale, 0.0f});
    const Vec3 dir = GetFrontDir();
    const Vec3 origin = MuzzlePosition(frontPoint.get(), transform());
    // Without a row the reach is 0, which skips the raycast and with it the use of Cfg inside that
    // branch.
    const float reach = Cfg != nullptr ? Cfg->EffectDist : 0.0f;
    RaycastHit hit;
    // The end when nothing is met. With a reach of 10 and a surface 4 away, it is replaced by the
    // hit point below.
    Vec3 end = origin + dir * reach;
    GameObject* glow = endEffect.get();
    if (reach > 0.0f && Physics::Raycast(origin, dir, hit, reach, Physics::kDefaultRaycastLayers)) {
        if (IBeHitObject* target = hit.collider->gameObject().GetComponent<IBeHitObject>())
            target->BeHit(Owner(), *Cfg);
        if (glow != nullptr) {
            glow->SetActive(true);
            glow->transform().SetPosition(hit.point);
        }
        end = hit.point;
    } else if (glow != nullptr) {
        glow->SetActive(false);
    }
    if (line != nullptr) {
        line->SetPositionCount(2);
        line->SetPosition(0, origin);
        line->SetPosition(1, end);
    }
}

}  // namespace ot
