/*
 * Turns input into the steered character's movement, facing and pickups, and passes gold and prop
 * changes on to the saved data and the current GameContext. Move walks by setting the transform
 * directly; under the MouseAim scheme LateUpdate then turns him towards the stick or the cursor.
 * Touching a prop and the pick action both end in AutoPickUp, so one set of rules decides what can
 * be taken. Being hit or dead blocks walking, aiming and the pick action.
 */
#include "game/roles/Player.h"

#include <cmath>
#include <vector>

#include "game/data/GameContext.h"
#include "game/data/GlobalConfig.h"
#include "game/input/Actions.h"
#include "game/props/BaseProp.h"
#include "game/props/BasePropData.h"
#include "game/props/RolePropComponent.h"
#include "game/roles/AnimationState.h"
#include "game/roles/BaseController.h"
#include "game/roles/CameraFollower.h"
#include "game/settings/GameSettings.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void Player::Reflect(TypeBuilder<Player>& t) {
    t.Base<Role>().Field("tmp", &Player::tmp);
}

void Player::Start() {
    Role::Start();
    if (CameraFollower* cam = FindObjectOfType<CameraFollower>()) cam->SetTarget(&transform());
    if (BaseController* joystick = FindObjectOfType<BaseController>()) joystick->RegisterControlTarget(this);
    const RoleCfg* row = GlobalConfig::Instance().GetRoleCfg(1);
    // Without a row 1 a default RoleCfg is used, so Init still runs. The speed is set on this copy
    // and not on the shared row.
    RoleCfg cfg = row != nullptr ? row->Clone() : RoleCfg{};
    cfg.Speed = kSpeed;
    Init(cfg, true);
    SetActive(true);

    PlayerData& saved = GlobalConfig::Instance().PlayerData;
    // Needs Init to have run, because PropComp is null until then. OnBagLoaded comes last so that
    // it finds the inventory filled.
    if (saved.BagProps) {
        for (const auto& [type, item] : *saved.BagProps) {
            // Entries without uses never get here: loading the record drops them (GlobalConfig).
            if (item) PropComp->AllProps().set(type, std::make_shared<BasePropData>(type, item->Count));
        }
    }
    saved.ClearBagProps();
    if (GameContext* game = GameContext::Current()) game->OnBagLoaded();
}

void Player::Move(const Vec2& direction) {
    const AnimationState* s = aniState.get();
    if ((s != nullptr && s->InBeHit) || IsDead()) return;
    bMove = direction != Vec2(0.0f);
    const Vec3 d(direction.x, 0.0f, direction.y);
    Transform& t = transform();
    // Twin-stick: the cursor or the right stick decides where he faces (LateUpdate), not the walk.
    if (bMove && !TwinStickAiming()) t.LookAt(t.position() + d);
    // The direction is not normalised, so its length scales the step: a direction of length 1 at
    // speed 3.5 over a 0.02 s frame moves him 0.07.
    t.SetPosition(t.position() + d * Property().Speed * Time::deltaTime());
}

void Player::AddCoin(std::int32_t val) {
    if (val == 0) return;
    if (val > 0) GlobalConfig::Instance().PlayerData.AddCoin(val);
    if (GameContext* game = GameContext::Current()) game->OnGoldChanged();
}

void Player::UpdatePropCount(BaseProp& prop) {
    PropComp->UpdatePropCount(prop);
    if (GameContext* game = GameContext::Current()) game->OnPropCountChanged(prop);
}

void Player::OnTriggerEnter(Collider& other) {
    if (BaseProp* prop = GetColliderProp(other)) AutoPickUp(*prop);
}

bool Player::TwinStickAiming() const {
    if (GameSettings::Current().controlScheme() != ControlScheme::MouseAim) return false;
    return Actions::AimCursor().has_value() || Actions::AimStick().has_value();
}

void Player::LateUpdate() {
    if (IsDead() || GameSettings::Current().controlScheme() != ControlScheme::MouseAim) return;
    const AnimationState* s = aniState.get();
    if (s != nullptr && s->InBeHit) return;
    Transform& t = transform();
    // The stick wins when both report a direction. Its y becomes world z, the same mapping Move
    // uses.
    if (const auto stick = Actions::AimStick()) {
        t.LookAt(t.position() + Vec3(stick->x, 0.0f, stick->y));
    } else if (const auto cursor = Actions::AimCursor()) {
        FaceScreenPoint(*cursor);
    }
}

void Player::FaceScreenPoint(const Vec2& screen) {
    const Camera* cam = Camera::main();
    if (cam == nullptr) return;
    Transform& t = transform();
    const Ray ray = cam->ScreenPointToRay(screen);
    // The ray meets the level of his feet in front of the camera, or he keeps his facing.
    if (std::fabs(ray.direction.y) < 1e-4f) return;
    // Solves origin.y + along * direction.y = feet height: a camera at height 10 with direction.y
    // -0.5 and feet at 0 gives along = 20. A ray running away from that level gives a negative
    // value and is dropped; the negated test below also catches NaN.
    const float along = (t.position().y - ray.origin.y) / ray.direction.y;
    if (!(along > 0.0f) || !std::isfinite(along)) return;
    Vec3 target = ray.GetPoint(along);
    target.y = t.position().y;
    if (glm::distance(target, t.position()) < kMinAimDistance) return;
    t.LookAt(target);
}

bool Player::PickNearest() {
    const AnimationState* s = aniState.get();
    if ((s != nullptr && s->InBeHit) || IsDead()) return false;
    std::vector<Collider*> near;
    Physics::OverlapSphere(transform().position(), kPickReach, Physics::kAllLayers, near);
    // Takes the first prop AutoPickUp accepts, in the order the overlap lists the colliders; a
    // refused one, such as a held prop, does not end the search.
    for (Collider* c : near) {
        if (BaseProp* prop = GetColliderProp(*c); prop != nullptr && AutoPickUp(*prop)) return true;
    }
    return false;
}

bool Player::AutoPickUp(BaseProp& prop) {
    // A prop someone holds is not lying on the floor, whatever its colliders say.
    if (prop.Owner() != nullptr || prop.Cfg == nullptr || !PropComp || prop.gameObject().isDestroying()) return false;
    if (PropComp->IsFull(prop.Cfg->PropType)) return false;
    PropComp->TakeProp(&prop, false);
    if (GameContext* game = GameContext::Current()) game->OnPropPicked(prop);
    return true;
}

}  // namespace ot
