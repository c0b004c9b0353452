#pragma once
// The one character entity behind the player, the zombies and the survivors.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/data/RoleCfg.h"
#include "game/props/Combatant.h"
#include "game/roles/ECampType.h"
#include "game/roles/RoleAction.h"
#include "game/roles/RoleCamp.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace ot {

class AnimationState;
class AudioSource;
class BaseProp;
class BehaviorTree;
class BehaviorTreeRunner;
class BoxCollider;
class Collider;
class NavMeshAgent;
class RolePropComponent;
class Rigidbody;

/// A character: its side, its own copy of its role row (health, speed...), its prop inventory
/// and its links to animation, body, navigation agent and behaviour tree. It takes hits and
/// explosions, dies, pays gold and drops props, and answers the range queries props and AI need.
class Role : public Combatant {
public:
    Role();
    ~Role() override;

    /// Makes a role from its row's template under the scene's role root, adds a T and runs Init.
    template <class T>
    static T* CreateRole(const RoleCfg& cfg, bool bPlayer);

    // --- state ---
    std::int32_t RoleID = 0;
    RoleCamp Camp = ECampType::Unset;
    std::unique_ptr<RoleAction> Action;
    Ref<Role> attackTarget;
    bool UnderAttackSign = false;
    float DynamicAlertRange = 0.0f;
    Ref<AnimationState> aniState;
    Ref<Rigidbody> rigidBody;
    Ref<NavMeshAgent> navMeshAgent;
    Ref<BoxCollider> roleCollider;
    Ref<BehaviorTreeRunner> behaviorTree;
    Ref<Transform> forwardMiddlePoint;
    Ref<Transform> backMiddlePoint;
    Ref<AudioSource> beHitSound;
    Ref<BaseProp> inRangeProp;

    const RoleCfg& Property() const { return property_; }
    bool IsDead() const { return isDead_; }
    /// Attacked within the last few seconds.
    bool InCombatState() const { return UnderAttackSign; }

    // --- set-up ---
    void Init(const RoleCfg& cfg, bool bPlayer);
    void SetBehavior(std::shared_ptr<BehaviorTree> exBehavior);
    virtual void SetActive(bool b);
    /// Multiplies the role's health (the endless mode's later waves are tougher); at most FLT_MAX.
    void ScaleBlood(float factor);

    // --- queries ---
    virtual bool IsMove() const;
    bool CanControl() const;
    float GetAttackDistance() const;
    BaseProp* GetUsableProp(Role& target, bool bChangeProp);
    std::vector<Role*> GetRangeRoles(float radius) const;
    /// The nearest other role within the radius, or null.
    Role* GetNearestRole(float radius) const;
    Vec3 GetForwardMiddlePoint() const override;
    Combatant* AttackTarget() const override;
    Combatant* NearestCombatant(float radius) const override { return GetNearestRole(radius); }

    // --- props ---
    bool UseProp();
    void StopUseProp();
    void PickProp(BaseProp* prop);
    void PickProp();

    // --- damage and death ---
    void BeHit(Combatant* attacker, const PropCfg& propData) override;
    void BeBombed(const Vec3& explosionPoint, float power, float radius) override;
    void OnMessage(ERoleMessage msgType, const void* param) {
        (void)msgType;
        (void)param;
    }

    static void Reflect(TypeBuilder<Role>& t);

    /// Seconds after the last hit for which a role counts as under attack.
    static constexpr float kUnderAttackSeconds = 3.0f;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    virtual void BeBombedEffectEnd();
    virtual void DeadEvent(Role* attacker);
    BaseProp* GetColliderProp(Collider& col) const;
    RoleCfg& MutableProperty() { return property_; }

private:
    void CheckBeBombedEffectEnd();
    void AssignRoleId();

    friend class RoleGrid;

    RoleCfg property_;
    bool isDead_ = false;
    std::int32_t gridEntry_ = -1;  // its place in the role grid, -1 when not in it
};

}  // namespace ot

#include "game/data/ExtentFunc.h"
#include "game/data/GameContext.h"

namespace ot {

template <class T>
T* Role::CreateRole(const RoleCfg& cfg, bool bPlayer) {
    GameObject* tpl = ExtentFunc::GetPrefab(cfg);
    if (tpl == nullptr) return nullptr;
    GameContext* game = GameContext::Current();
    Transform* root = game != nullptr ? game->RoleParent() : nullptr;
    GameObject* go = Instantiate(*tpl, root);
    if (go == nullptr) return nullptr;
    T& role = go->AddComponent<T>();
    role.Init(cfg, bPlayer);
    return &role;
}

}  // namespace ot
