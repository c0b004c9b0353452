#pragma once
// Action: walk a list of waypoints, in order or at random, pausing at each.

#include "game/ai/NavMeshMovement.h"

namespace ot {

/// Starts at the nearest waypoint (on equal distances the lower index); after arriving it waits
/// waypointPauseDuration, then heads for the next (the following one, or with randomPatrol any
/// other one). Running; Failure without waypoints. A destroyed waypoint stands where the role is.
class Patrol : public NavMeshMovement {
public:
    SharedBool randomPatrol = false;
    SharedFloat waypointPauseDuration = 0.0f;
    SharedGameObjectList waypoints;

    int waypointIndex = 0;
    float waypointReachedTime = -1.0f;

    Patrol() = default;
    static void Reflect(TaskBuilder& t);

protected:
    void OnStart() override;
    TaskStatus OnUpdate() override;

private:
    Vec3 CurrentWaypointPosition() const;
};

}  // namespace ot
