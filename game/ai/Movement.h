#pragma once
// Base of the movement tasks: the operations every way of moving a role offers.

#include "platform/bt/Action.h"
#include "platform/core/Math.h"

namespace ot {

/// Abstract; NavMeshMovement implements it with the role's navigation agent.
class Movement : public Action {
public:
    virtual bool SetDestination(const Vec3& destination) = 0;
    virtual void UpdateRotation(bool update) = 0;
    virtual bool HasPath() const = 0;
    virtual Vec3 Velocity() const = 0;
    virtual bool HasArrived() const = 0;
    virtual void Stop() = 0;

protected:
    Movement() = default;
    Movement(const Movement&) = default;
};

}  // namespace ot
