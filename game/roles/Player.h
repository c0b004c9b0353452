#pragma once
// The role the player steers: moved by its transform, picks props up by touching them, and the
// only role whose gold is saved.

#include "game/roles/IBeController.h"
#include "game/roles/Role.h"

namespace ot {

class BaseProp;

/// Placed in the game scene's layout with camp Player.
class Player : public Role, public IBeController {
public:
    Ref<Transform> tmp;
    bool bMove = false;

    /// Walking speed of the player's own copy of its row.
    static constexpr float kSpeed = 3.5f;
    /// How far the pick action reaches from his feet.
    static constexpr float kPickReach = 1.5f;
    /// A cursor this close to his feet gives no direction worth turning to.
    static constexpr float kMinAimDistance = 0.05f;

    void Move(const Vec2& direction) override;
    bool IsMove() const override { return bMove; }
    void AddCoin(std::int32_t val);
    bool CountsPropUses() const override { return true; }
    void UpdatePropCount(BaseProp& prop) override;
    void OnTriggerEnter(Collider& other) override;
    /// The pick action: takes the nearest prop lying within reach, by the rules of touching one
    /// (a prop he stands on after dropping it is not touched again). False when none is taken.
    bool PickNearest();
    /// Twin-stick facing: turns to the ground point under `screen` (a cursor), at his height.
    void FaceScreenPoint(const Vec2& screen);

    static void Reflect(TypeBuilder<Player>& t);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    bool AutoPickUp(BaseProp& prop);
    bool TwinStickAiming() const;
};

}  // namespace ot
