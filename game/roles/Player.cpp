#include "game/roles/Player.h"

#include "game/data/GameContext.h"
#include "game/data/GlobalConfig.h"
#include "game/props/BaseProp.h"
#include "game/props/BasePropData.h"
#include "game/props/RolePropComponent.h"
#include "game/roles/AnimationState.h"
#include "game/roles/BaseController.h"
#include "game/roles/CameraFollower.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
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
    RoleCfg cfg = row != nullptr ? row->Clone() : RoleCfg{};
    cfg.Speed = kSpeed;
    Init(cfg, true);
    SetActive(true);

    PlayerData& saved = GlobalConfig::Instance().PlayerData;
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
    if (bMove) t.LookAt(t.position() + d);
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

void Player::AutoPickUp(BaseProp& prop) {
    // A prop someone holds is not lying on the floor, whatever its colliders say.
    if (prop.Owner() != nullptr || prop.Cfg == nullptr || !PropComp || prop.gameObject().isDestroying()) return;
    if (PropComp->IsFull(prop.Cfg->PropType)) return;
    PropComp->TakeProp(&prop, false);
    if (GameContext* game = GameContext::Current()) game->OnPropPicked(prop);
}

}  // namespace ot
