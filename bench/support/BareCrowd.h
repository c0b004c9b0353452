#pragma once
// A bare DetourCrowd for benchmarks to compare the navigation stage against.

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <vector>

#include "platform/core/Math.h"
#include "platform/nav/CrowdSettings.h"
#include "platform/nav/NavConstants.h"

namespace ot::bench {

// The same agents on a DetourCrowd driven directly: same mesh, parameters and avoidance, and the
// same way of following a moving target (stretching the corridor, planning only when that fails).
// Only its update is timed.
struct BareCrowd {
    dtCrowd* crowd = dtAllocCrowd();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtQueryFilter filter;
    int count = 0;
    std::vector<bool> packed;
    std::vector<dtPolyRef> path = std::vector<dtPolyRef>(nav::kMaxPathPolys);

    nav::CrowdAgentShape shape;

    BareCrowd(const dtNavMesh* mesh, const std::vector<Vec3>& at, const nav::CrowdAgentShape& agentShape) {
        shape = agentShape;
        count = static_cast<int>(at.size());
        query->init(mesh, nav::kMaxSearchNodes);
        crowd->init(count * 2, nav::kCrowdGridRadius, const_cast<dtNavMesh*>(mesh));
        nav::ConfigureCrowdAvoidance(*crowd);
        filter.setIncludeFlags(1);
        *crowd->getEditableFilter(0) = filter;
        packed.assign(at.size(), false);
        for (const Vec3& p : at) {
            const dtCrowdAgentParams ap = Params(false);
            const float pos[3] = {p.x, p.y, p.z};
            crowd->addAgent(pos, &ap);
        }
    }
    BareCrowd(const BareCrowd&) = delete;
    BareCrowd& operator=(const BareCrowd&) = delete;
    // Our agents' parameters, packed or not (see NavConstants.h).
    dtCrowdAgentParams Params(bool isPacked) const {
        dtCrowdAgentParams ap{};
        nav::FillCrowdAgentParams(shape, isPacked, ap);
        return ap;
    }
    // The same packed / unpacked switch our system makes after each update (untimed).
    void Repack() {
        for (int i = 0; i < count; ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(i);
            const bool now = nav::PackedAfterUpdate(packed[static_cast<std::size_t>(i)], ag->nneis);
            if (now == packed[static_cast<std::size_t>(i)]) continue;
            packed[static_cast<std::size_t>(i)] = now;
            const dtCrowdAgentParams ap = Params(now);
            crowd->updateAgentParameters(i, &ap);
        }
    }
    ~BareCrowd() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
    }
    void Chase(const Vec3& target) {
        const float want[3] = {target.x, target.y, target.z};
        const float ext[3] = {nav::kPlacementHalfExtentXZ, nav::kPlacementHalfExtentY, nav::kPlacementHalfExtentXZ};
        dtPolyRef ref = 0;
        float nearest[3];
        query->findNearestPoly(want, ext, &filter, &ref, nearest);
        if (ref == 0) return;
        for (int i = 0; i < count; ++i) {
            dtCrowdAgent* ag = crowd->getEditableAgent(i);
            if (ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
                ag->corridor.moveTargetPosition(nearest, query, &filter) && ag->corridor.getLastPoly() == ref &&
                dtVdist2DSqr(ag->corridor.getTarget(), nearest) < 1e-6f) {
                ag->targetRef = ref;
                dtVcopy(ag->targetPos, ag->corridor.getTarget());
                continue;
            }
            // DetourCrowd's own request queue plans 100 nodes a tick for everyone, which would
            // leave most of these agents waiting; plan the full path here, outside the timed
            // update, so both crowds steer agents that have their paths.
            int n = 0;
            const dtStatus st = query->findPath(ag->corridor.getFirstPoly(), ref, ag->npos, nearest, &filter,
                                                path.data(), &n, nav::kMaxPathPolys);
            if (dtStatusFailed(st) || n == 0) continue;
            float end[3];
            dtVcopy(end, nearest);
            if (path[static_cast<std::size_t>(n - 1)] != ref)
                query->closestPointOnPoly(path[static_cast<std::size_t>(n - 1)], nearest, end, nullptr);
            ag->corridor.setCorridor(end, path.data(), n);
            ag->boundary.reset();
            ag->partial = path[static_cast<std::size_t>(n - 1)] != ref;
            ag->targetRef = path[static_cast<std::size_t>(n - 1)];
            dtVcopy(ag->targetPos, end);
            ag->targetPathqRef = DT_PATHQ_INVALID;
            ag->targetReplan = false;
            ag->targetReplanTime = 0.0f;
            ag->targetState = DT_CROWDAGENT_TARGET_VALID;
        }
    }
};

}  // namespace ot::bench
