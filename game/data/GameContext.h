#pragma once
// What the game scene offers the folders below its controller: the scene-wide references and the
// events that travel up from props, roles, AI and panels. The game scene's controller
// (GameLogic) implements it, so nothing below the game flow includes the flow.

#include <cstdint>

#include "platform/core/Ref.h"

namespace ot {

class BaseProp;
class EffectRes;
class Player;
class PropManager;
class Transform;
class UIMain;

/// One per game scene, reachable through Current() while its controller lives.
class GameContext {
public:
    virtual ~GameContext() = default;

    /// The context of the current game scene (null when none lives).
    static GameContext* Current() { return current_.get(); }

    /// The physics layer masks of roles, prop effects and what stops a prop's blast (set when
    /// the game scene wakes, from the project settings' layer names).
    static std::uint32_t RoleLayerMask;
    static std::uint32_t EffectLayerMask;
    static std::uint32_t PropObstacleMask;

    // --- scene-wide references (each may be null) ---
    virtual Player* GetPlayer() const = 0;
    virtual PropManager* PropMng() const = 0;
    virtual EffectRes* Effects() const = 0;
    /// The parent of every role made at run time.
    virtual Transform* RoleParent() const = 0;
    /// The game scene's heads-up display.
    virtual UIMain* Hud() const = 0;

    // --- events ---
    virtual void OnPlayerDead() = 0;
    /// The player killed an enemy, which paid `gold`.
    virtual void OnEnemyKilled(std::int32_t gold) = 0;
    /// The player's gold changed.
    virtual void OnGoldChanged() = 0;
    /// The player's bag was filled from the saved record.
    virtual void OnBagLoaded() = 0;
    /// A prop's count in the player's bag changed, or the player picked a prop up.
    virtual void OnPropCountChanged(BaseProp& prop) = 0;
    virtual void OnPropPicked(BaseProp& prop) = 0;

protected:
    static void SetCurrent(GameContext* context) { current_ = context; }

private:
    static Ref<GameContext> current_;
};

}  // namespace ot
