#pragma once
// Condition: a role of the wanted camps stands within the role's alert circle, which grows while
// the search finds nobody.

#include <array>
#include <cstddef>
#include <span>

#include "game/ai/AiConstants.h"
#include "game/ai/SharedRoleObject.h"
#include "game/ai/TaskLayerMask.h"
#include "platform/bt/Conditional.h"
#include "platform/bt/TaskRegistry.h"

namespace ot {

/// The radius is the role's DynamicAlertRange (CheckRadius when that is exactly 0). The first
/// collider of the sphere query (query order, not distance) carrying a living role of TargetTypes
/// is written to ReturnObject: Success. Otherwise ReturnObject is cleared, Failure, and a role with
/// an alert range widens it by IncreaseRadiusRate per second of frame time, for good.
/// Constant inputs are read when the tree loads (CheckRadius, and TargetTypes when the tree gives
/// them as a constant list); bound ones on every tick.
class IsTargetInRange : public Conditional {
public:
    SharedFloat CheckRadius;
    TaskLayerMask ObjectLayerMask;
    SharedCampTypeList TargetTypes;
    SharedRoleObject ReturnObject;
    SharedFloat IncreaseRadiusRate;

    Ref<Role> owner;
    float radius = 0.0f;

    IsTargetInRange() = default;
    static void Reflect(TaskBuilder& t);

protected:
    void OnAwake() override;
    TaskStatus OnUpdate() override;

private:
    std::span<const ECampType> Camps() const;
    std::array<ECampType, ai::kInlineCamps> camps_{};
    std::size_t campCount_ = 0;
    bool campsInline_ = false;
};

}  // namespace ot
