/*
 * Fills in DetourCrowd's settings from our constants and decides when an agent counts as packed,
 * which in turn selects the shorter range and the cheaper steering.
 */
#include "platform/nav/CrowdSettings.h"

#include <DetourCrowd.h>

#include "platform/nav/NavConstants.h"

namespace ot::nav {

void ConfigureCrowdAvoidance(dtCrowd& crowd) {
    // Starts from a copy of the slot's current values, so the weights not named here keep their
    // settings.
    dtObstacleAvoidanceParams avoid = *crowd.getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = kAvoidanceDivisions;
    avoid.adaptiveRings = kAvoidanceRings;
    avoid.adaptiveDepth = kAvoidanceDepth;
    crowd.setObstacleAvoidanceParams(0, &avoid);
}

void FillCrowdAgentParams(const CrowdAgentShape& shape, bool packed, dtCrowdAgentParams& out) {
    out.radius = shape.radius;
    out.height = shape.height;
    out.maxAcceleration = shape.acceleration;
    out.maxSpeed = shape.speed;
    // A radius of 0.4 looks 3.2 around normally and 2.0 when packed.
    out.collisionQueryRange = shape.radius * (packed ? kPackedQueryRadii : kCollisionQueryRadii);
    out.pathOptimizationRange = shape.radius * kPathOptimizationRadii;
    out.separationWeight = kSeparationWeight;
    // A packed agent hardly moves: straightening its path each tick would be wasted.
    out.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION |
                      (packed ? 0 : DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OBSTACLE_AVOIDANCE);
}

// The two limits keep an agent from flipping each tick: it packs at 5 neighbours, stays packed at
// 4 and unpacks at 3, while an unpacked agent at 4 stays unpacked.
bool PackedAfterUpdate(bool packed, int neighbours) {
    return packed ? neighbours > kUnpackedNeighbours : neighbours >= kPackedNeighbours;
}

}  // namespace ot::nav
