/*
 * Carries a character from set-up through fighting to death. Init has to come first: it fills the
 * property copy, the inventory and the links the other methods read, and leaves the agent,
 * behaviour tree and animation disabled until SetActive. Hits go through BeHit, which lowers Blood
 * in that copy and hands over to DeadEvent once it is used up; explosions only throw the body, and
 * a repeating check ends the effect. Prop use and pickups are forwarded to PropComp, while range
 * questions go to the physics overlap or to RoleGrid, which lists the role from Awake on.
 */
#include "game/roles/Role.h"

#include <algorithm>
#include <limits>

#include "game/data/GameContext.h"
#include "game/data/GlobalConfig.h"
#include "game/data/LevelProgress.h"
#include "game/data/RunStats.h"
#include "game/fx/CombatFeedback.h"
#include "game/fx/Footsteps.h"
#include "game/fx/HitFlash.h"
#include "game/props/BaseProp.h"
#include "game/props/BasePropData.h"
#include "game/props/EffectRes.h"
#include "game/props/PropManager.h"
#include "game/props/RolePropComponent.h"
#include "game/roles/AnimationState.h"
#include "game/roles/Player.h"
#include "game/roles/RoleGrid.h"
#include "game/sound/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/bt/BehaviorTreeRunner.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

namespace {
constexpr float kAgentAcceleration = 20.0f;           // AI roles reach their speed quickly
constexpr float kExplosionUpwardsModifier = 1000.0f;  // blasts throw roles up as well as out
constexpr float kRestSpeed = 0.01f;                   // below this a thrown body counts as at rest
}  // namespace

Role::Role() = default;
Role::~Role() {
    // When OnDestroy has already removed the role, this second Remove finds gridEntry_ at -1 and
    // returns. TryGet keeps teardown from creating a grid just to leave it.
    if (RoleGrid* grid = RoleGrid::TryGet()) grid->Remove(*this);
}

void Role::Awake() {
    RoleGrid::Get().Add(*this);
}

void Role::OnDestroy() {
    if (RoleGrid* grid = RoleGrid::TryGet()) grid->Remove(*this);
}

void Role::Reflect(TypeBuilder<Role>& t) {
    t.Field("RoleID", &Role::RoleID).Field("Camp", &Role::Camp);
}

void Role::Start() {
    rigidBody = GetComponent<Rigidbody>();
    Action = std::make_unique<RoleAction>(this);
}

// Keeps a non-zero id that no other role holds, otherwise draws from a counter shared by all
// roles. With ids 1 and 2 held and next at 1, the loop rejects 1 and 2, assigns 3 and leaves next
// at 4.
void Role::AssignRoleId() {
    static std::int32_t next = 1;
    const std::vector<Role*> roles = FindObjectsOfType<Role>(true);
    auto taken = [&](std::int32_t id) {
        return std::any_of(roles.begin(), roles.end(), [&](const Role* r) { return r != this && r->RoleID == id; });
    };
    if (RoleID != 0) {
        if (!taken(RoleID)) return;  // a layout value stays while it is the only one
        Log::Warning("role '", gameObject().name(), "': id ", RoleID, " is already held; it gets a new one");
    }
    for (;;) {
        const std::int32_t id = next;
        // Wraps before the increment could overflow, which is undefined for signed integers. Drawn
        // ids stay positive, so 0 keeps meaning "not assigned".
        next = next == std::numeric_limits<std::int32_t>::max() ? 1 : next + 1;
        if (!taken(id)) {
            RoleID = id;
            return;
        }
    }
}

void Role::Init(const RoleCfg& cfg, bool bPlayer) {
    GameObject& go = gameObject();
    AssignRoleId();
    if (go.GetComponent<HitFlash>() == nullptr) go.AddComponent<HitFlash>();
    if (go.GetComponent<Footsteps>() == nullptr) {
        Footsteps& steps = go.AddComponent<Footsteps>();
        steps.isPlayer = bPlayer;
        // The phase comes from the id, so AssignRoleId has to run before this.
        steps.SetPhase(static_cast<unsigned>(RoleID));
    }
    if (!bPlayer) {
        // Both are made disabled before they join the object, so the agent is never placed on the
        // mesh at the template's position before the creator moves the role.
        auto agent = std::make_unique<NavMeshAgent>();
        agent->SetEnabled(false);
        agent->SetAcceleration(kAgentAcceleration);
        navMeshAgent = static_cast<NavMeshAgent*>(&go.AddComponent(std::move(agent)));
        roleCollider = GetComponent<BoxCollider>();
        auto runner = std::make_unique<BehaviorTreeRunner>();
        runner->restartWhenComplete = true;
        runner->pauseWhenDisabled = true;
        // Holds the tree back until SetActive, which sets this flag before it enables the runner;
        // SetBehavior can supply the tree in between.
        runner->startWhenEnabled = false;
        runner->SetEnabled(false);
        behaviorTree = static_cast<BehaviorTreeRunner*>(&go.AddComponent(std::move(runner)));
    }
    aniState = GetComponent<AnimationState>();
    if (AnimationState* a = aniState.get()) {
        a->Init(this);
        a->SetEnabled(false);
    } else {
        Log::Error("role '", go.name(), "' has no AnimationState; it will not animate");
    }
    // The role works on its own copy: damage and ScaleBlood change Blood here, not in the row
    // passed in.
    property_ = cfg.Clone();
    DynamicAlertRange = property_.AlertRange;

    PropComp = std::make_unique<RolePropComponent>(this);
    // TakeProp puts the spawned prop into the inventory before ChangeProp asks for it by type.
    // With no game, no manager or no spawned prop, the role starts without one.
    if (property_.DefalutProp > 0) {
        GameContext* game = GameContext::Current();
        PropManager* pm = game != nullptr ? game->PropMng() : nullptr;
        BaseProp* prop = pm != nullptr ? pm->SpawnProp(property_.DefalutProp, transform().position(), 0) : nullptr;
        if (prop != nullptr) {
            PropComp->TakeProp(prop, false);
            PropComp->ChangeProp(property_.DefalutProp);
        }
    }

    const BoxCollider* box = GetComponent<BoxCollider>();
    const Vec3 c = box != nullptr ? box->center() : Vec3(0.0f);
    const Vec3 s = box != nullptr ? box->size() : Vec3(0.0f);
    GameObject& forward = GameObject::Create("ForwardMiddlePoint", &transform());
    GameObject& back = GameObject::Create("BackMiddlePoint", &transform());
    back.transform().SetLocalPosition(c);
    // Both points are children and so turn with the role. For a box centred at z 0 and 0.6 deep,
    // back sits at 0 and forward on the front face at 0.3; without a box both lie at the role's
    // origin.
    forward.transform().SetLocalPosition({c.x, c.y, c.z + 0.5f * s.z});
    forwardMiddlePoint = &forward.transform();
    backMiddlePoint = &back.transform();
}

void Role::SetBehavior(std::shared_ptr<BehaviorTree> exBehavior) {
    if (BehaviorTreeRunner* r = behaviorTree.get()) r->SetTree(std::move(exBehavior));
}

// The argument switches the tree and the agent only; the animation state is enabled either way, so
// a role set inactive keeps it running.
void Role::SetActive(bool b) {
    if (BehaviorTreeRunner* r = behaviorTree.get()) {
        r->startWhenEnabled = true;
        r->SetEnabled(b);
    }
    if (NavMeshAgent* a = navMeshAgent.get()) a->SetEnabled(b);
    if (AnimationState* s = aniState.get()) s->SetEnabled(true);
}

bool Role::IsMove() const {
    const NavMeshAgent* a = navMeshAgent.get();
    return a != nullptr && !a->isStopped();
}

bool Role::CanControl() const {
    const AnimationState* s = aniState.get();
    return !(s != nullptr && s->InBeHit) && !isDead_;
}

float Role::GetAttackDistance() const {
    const BaseProp* hand = PropComp ? PropComp->CurHandProp() : nullptr;
    if (hand == nullptr || hand->Cfg == nullptr) {
        Log::Error("attack distance is 0");
        return 0.0f;
    }
    return hand->Cfg->EffectDist;
}

// Chooses the prop to use against the target, changing the one in hand if needed. The hand prop
// stays when its cooldown is done, the target is in its effect range and no change is asked for.
// Otherwise the first usable prop of another type that fits the distance is taken in hand; null
// means none fits.
BaseProp* Role::GetUsableProp(Role& target, bool bChangeProp) {
    if (!PropComp) return nullptr;
    const float d = glm::distance(transform().position(), target.transform().position());
    BaseProp* hand = PropComp->CurHandProp();
    if (hand != nullptr && hand->GetCooldownPrecent() == BaseProp::CDCompleted && !bChangeProp &&
        BaseProp::IsInEffectRange(*hand->Cfg, d)) {
        return hand;
    }
    // A lone prop is returned even while it cools down or the target is out of its range, so a
    // non-null result does not promise that it can be used now.
    if (hand != nullptr && PropComp->PropCount() == 1) return hand;
    for (const auto& data : PropComp->GetCanUseProps()) {
        if (data->Cfg == nullptr) continue;
        if (hand != nullptr && hand->Cfg != nullptr && data->Cfg->PropType == hand->Cfg->PropType) continue;
        if (!BaseProp::IsInEffectRange(*data->Cfg, d)) continue;
        return PropComp->ChangeProp(data->Cfg->PropType);
    }
    return nullptr;
}

std::vector<Role*> Role::GetRangeRoles(float radius) const {
    std::vector<Role*> roles;
    std::vector<Collider*> hits;
    Physics::OverlapSphere(transform().position(), radius, GameContext::RoleLayerMask, hits);
    for (Collider* c : hits) {
        // Works per collider: a role with two matching colliders is listed twice, and the asking
        // role is not filtered out.
        if (Role* r = c->GetComponent<Role>()) roles.push_back(r);
    }
    return roles;
}

Role* Role::GetNearestRole(float radius) const {
    return RoleGrid::Get().NearestInSphere(transform().position(), radius, GameContext::RoleLayerMask, this);
}

Combatant* Role::AttackTarget() const {
    return attackTarget.get();
}

Vec3 Role::GetForwardMiddlePoint() const {
    const Transform* f = forwardMiddlePoint.get();
    const Transform* b = backMiddlePoint.get();
    if (f == nullptr || b == nullptr) return transform().position();
    const Vec3 F = f->position();
    // One unit beyond the front point, along the line from back to front: with the front at 0.3 on
    // an unscaled role, the result lies 1.3 ahead of the origin.
    return F + math::SafeNormalize(F - b->position());
}

BaseProp* Role::GetColliderProp(Collider& col) const {
    // The prop component may sit on the parent of the object that carries the collider, so the
    // parent is tried first.
    if (Transform* parent = col.transform().parent()) {
        if (BaseProp* p = parent->gameObject().GetComponent<BaseProp>()) return p;
    }
    return col.GetComponent<BaseProp>();
}

bool Role::UseProp() {
    BaseProp* hand = PropComp ? PropComp->CurHandProp() : nullptr;
    if (hand == nullptr) return false;
    if (!hand->Use()) return false;
    PropComp->ClearEmptyProp();
    return true;
}

void Role::StopUseProp() {
    BaseProp* hand = PropComp ? PropComp->CurHandProp() : nullptr;
    if (hand == nullptr) return;
    hand->Stop();
    PropComp->ClearEmptyProp();
}

void Role::PickProp(BaseProp* prop) {
    if (prop == nullptr) {
        Log::Error("prop is null");
        return;
    }
    PropComp->TakeProp(prop, false);
}

void Role::PickProp() {
    if (BaseProp* p = inRangeProp.get()) {
        PropComp->TakeProp(p, false);
        inRangeProp = nullptr;
    }
}

void Role::BeHit(Combatant* attacker, const PropCfg& propData) {
    if (isDead_ || IsInvincible) return;
    // Damage 30 against Defense 5 takes 25 from Blood.
    const float damage = static_cast<float>(propData.Damage) - property_.Defense;
    property_.Blood -= damage;
    UnderAttackSign = true;
    // Each hit restarts the countdown: after hits at 0 s and 2 s the sign drops at 5 s, where the
    // first timer left running would have dropped it at 3 s.
    CancelInvoke("ClearUnderAttackSign");
    Invoke("ClearUnderAttackSign", kUnderAttackSeconds, [this] { UnderAttackSign = false; });
    if (AnimationState* s = aniState.get()) s->BeHitAni();
    if (HitFlash* flash = GetComponent<HitFlash>()) flash->Flash();
    if (CombatFeedback* fx = CombatFeedback::Instance())
        fx->OnRoleHit(transform().position(), Camp == ECampType::Player);

    GameContext* game = GameContext::Current();
    if (EffectRes* effects = game != nullptr ? game->Effects() : nullptr) {
        effects->PlayPooled(EffectType::Blood, &transform());
    }
    // The pool may have handed an idle source of ours to another role since: it sounds there now.
    if (AudioSource* src = beHitSound.get(); src != nullptr && src->transform().parent() != &transform()) {
        beHitSound = nullptr;
    }
    if (AudioSource* src = beHitSound.get()) {
        if (!src->isPlaying()) src->Play();
    } else if (SoundManager* sm = SoundManager::Instance()) {
        beHitSound = sm->PlayBeHit(&transform());
    }
    // Comes last so that the final hit still flashes, bleeds and sounds. An attacker that is not a
    // Role becomes null here, and DeadEvent then credits no kill to the player.
    if (property_.Blood <= 0.0f) DeadEvent(dynamic_cast<Role*>(attacker));
}

void Role::BeBombed(const Vec3& explosionPoint, float power, float radius) {
    if (AnimationState* s = aniState.get()) s->StopAni();
    if (Rigidbody* body = rigidBody.get()) {
        body->SetUseGravity(true);
        body->AddExplosionForce(power, explosionPoint, radius, kExplosionUpwardsModifier);
    }
    // The first check waits 2 s, so a body that has barely begun to move is not taken for one that
    // has come to rest; after that it repeats every half second.
    InvokeRepeating("CheckBeBombedEffectEnd", 2.0f, 0.5f, [this] { CheckBeBombedEffectEnd(); });
}

void Role::CheckBeBombedEffectEnd() {
    const Rigidbody* body = rigidBody.get();
    // Without a Rigidbody the speed counts as 0, and the first check ends the effect.
    const float speed = body != nullptr ? glm::length(body->velocity()) : 0.0f;
    if (speed >= kRestSpeed) return;
    CancelInvoke("CheckBeBombedEffectEnd");
    BeBombedEffectEnd();
}

void Role::BeBombedEffectEnd() {
    const Vec3 p = transform().position();
    // Puts the role back upright at height 0 however it landed, keeping only its x and z. The
    // velocities are cleared as well, or the body would carry the rest of its motion on.
    transform().SetPosition({p.x, 0.0f, p.z});
    transform().SetEulerAngles({0.0f, 0.0f, 0.0f});
    if (Rigidbody* body = rigidBody.get()) {
        body->SetVelocity(Vec3(0.0f));
        body->SetAngularVelocity(Vec3(0.0f));
    }
    if (AnimationState* s = aniState.get()) s->StartAni();
}

void Role::ScaleBlood(float factor) {
    // Multiplied in double because the float product could overflow to infinity: 1e38 times 10 is
    // held at about 3.4e38.
    const double scaled = static_cast<double>(property_.Blood) * static_cast<double>(factor);
    property_.Blood = static_cast<float>(std::clamp(scaled, -static_cast<double>(std::numeric_limits<float>::max()),
                                                    static_cast<double>(std::numeric_limits<float>::max())));
}

void Role::DeadEvent(Role* attacker) {
    if (AnimationState* s = aniState.get()) s->Dead();
    // From here on BeHit returns at once, so further hits cannot pay out or drop props a second
    // time.
    isDead_ = true;
    GameContext* game = GameContext::Current();
    if (Camp == ECampType::Enemy && game != nullptr) {
        if (attacker != nullptr && dynamic_cast<Player*>(attacker) != nullptr) {
            const std::int32_t gold = Random::Range(0, 5);
            if (Player* p = game->GetPlayer()) p->AddCoin(gold);
            game->OnEnemyKilled(gold);
            if (CombatFeedback* fx = CombatFeedback::Instance()) fx->OnGoldPaid(transform().position(), gold);
            if (LevelProgress* levels = LevelProgress::Current()) levels->AddKillCount(1);
            if (RunStats* stats = RunStats::Find()) stats->OnKill(property_.RoleType);
        }
        // The drop does not depend on who killed the enemy; gold, kill count and run statistics
        // need a Player as the attacker.
        if (PropManager* pm = game->PropMng()) pm->DropProp(property_.RoleType, transform().position());
    }
    if (Camp == ECampType::Player && dynamic_cast<Player*>(this) != nullptr && game != nullptr) {
        // A killer that is not a Role is reported as type 0.
        if (RunStats* stats = RunStats::Find())
            stats->OnPlayerKilled(attacker != nullptr ? attacker->Property().RoleType : 0);
        game->OnPlayerDead();
    }
}

}  // namespace ot
