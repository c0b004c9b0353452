#pragma once
// The scene's prop service: entity ids, prop objects from the table, the registry of props lying
// in the level, and the drops of dead enemies.

#include <cstdint>
#include <map>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class BaseProp;
class GameContext;

/// Sits on the game controller's object.
class PropManager : public Behaviour {
public:
    Ref<Transform> PropRoot;
    Ref<GameObject> goldPrefab;
    Ref<GameContext> gLogic;

    /// Makes a prop lying on the floor at `point`; a count of 0 becomes a random 10..19.
    BaseProp* SpawnProp(std::int32_t propType, const Vec3& point, std::int32_t count);
    /// Makes the drop of a dead enemy of that role type; null when it has no drop list.
    BaseProp* DropProp(std::int32_t roleType, const Vec3& point);
    std::int32_t AutoPropEntityId();
    bool HasProp(std::int32_t propEntityId) const;
    bool Exist(std::int32_t propEntityId) const { return HasProp(propEntityId); }
    void AddProp(BaseProp& prop);
    void RemoveProp(std::int32_t entityId);
    std::size_t floorPropCount() const { return propDict_.size(); }
    /// The props lying in the level, by entity id.
    const std::map<std::int32_t, Ref<BaseProp>>& floorProps() const { return propDict_; }

    static void Reflect(TypeBuilder<PropManager>& t);

protected:
    void Awake() override;

private:
    std::map<std::int32_t, Ref<BaseProp>> propDict_;
    std::int32_t propEntityId_ = 1;
};

}  // namespace ot
