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

    void Move(const Vec2& direction) override;
    bool IsMove() const override { return bMove; }
    void AddCoin(std::int32_t val);
    bool CountsPropUses() const override { return true; }
    void UpdatePropCount(BaseProp& prop) override;
    void OnTriggerEnter(Collider& other) override;

    static void Reflect(TypeBuilder<Player>& t);

protected:
    void Start() override;

private:
    void AutoPickUp(BaseProp& prop);
};

}  // namespace ot
