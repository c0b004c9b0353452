// NavigationSystem: path planning (the sliced planner, shared paths, corridors) and one-off path queries.
#include "platform/nav/NavigationSystemImpl.h"

#include <algorithm>
#include <cmath>

#include <DetourCommon.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"

namespace ot {

using namespace detail;

namespace {

// The corners Remaining() looks at first; a path that ends within them is summed from them alone.
constexpr int kCorners = 8;

// The polygon point nearest to a given point among the polygons a box query touches.
struct NearestQuery final : dtPolyQuery {
    const dtNavMeshQuery* query = nullptr;
    float point[3] = {};
    float best = std::numeric_limits<float>::max();
    dtPolyRef ref = 0;
    float nearest[3] = {};
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float c[3];
            if (dtStatusFailed(query->closestPointOnPoly(refs[i], point, c, nullptr))) continue;
            const float d = dtVdistSqr(c, point);
            if (d < best) {
                best = d;
                ref = refs[i];
                dtVcopy(nearest, c);
            }
        }
    }
};

}  // namespace

void NavigationSystem::Impl::Enqueue(AgentProxy& a) {
    a.pending = true;
    if (a.queued) return;
    a.queued = true;
    if (queueHead > 64 && queueHead * 2 > queue.size()) {
        queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(queueHead));
        queueHead = 0;
    }
    queue.push_back(&a);
}

AgentProxy* NavigationSystem::Impl::NextRequest() {
    while (queueHead < queue.size()) {
        AgentProxy* a = queue[queueHead++];
        if (a == nullptr) continue;
        a->queued = false;
        if (a->crowdIndex < 0 || !a->hasDestination || !a->pending) continue;
        return a;
    }
    queue.clear();
    queueHead = 0;
    return nullptr;
}

void NavigationSystem::Impl::Plan() {
    int budget = nav::kPlanIterationsPerTick;
    while (budget > 0) {
        if (active == nullptr) {
            active = NextRequest();
            if (active == nullptr) return;
            activeSerial = active->serial;
            activeDestination = active->destination;
            activeDestinationRef = active->destinationRef;
            dtCrowdAgent* ag = CrowdAgent(*active);
            if (!query->isValidPolyRef(ag->corridor.getFirstPoly(), &filter) && !Reseat(*ag)) {
                NoPath(*active);
                active = nullptr;
                continue;
            }
            if (const int n = SharedTail(ag->corridor.getFirstPoly(), activeDestinationRef); n > 0) {
                AgentProxy& a = *active;
                active = nullptr;
                --budget;
                Deliver(a, n, false, activeDestination);
                continue;
            }
            float end[3];
            Copy(end, activeDestination);
            const dtStatus st = planner->initSlicedFindPath(ag->corridor.getFirstPoly(), activeDestinationRef, ag->npos,
                                                            end, &filter, 0);
            if (dtStatusFailed(st)) {
                NoPath(*active);
                active = nullptr;
                continue;
            }
        }
        int done = 0;
        dtStatus st = planner->updateSlicedFindPath(budget, &done);
        budget -= std::max(1, done);
        if (dtStatusInProgress(st)) return;
        int n = 0;
        st = planner->finalizeSlicedFindPath(path.data(), &n, nav::kMaxPathPolys);
        AgentProxy& a = *active;
        active = nullptr;
        if (!a.pending) continue;  // reset or gone meanwhile
        const bool retargeted = a.serial != activeSerial;
        if (dtStatusFailed(st) || n == 0) {
            if (!retargeted) NoPath(a);  // otherwise it is queued again for the new destination
            continue;
        }
        const bool partial =
            dtStatusDetail(st, DT_PARTIAL_RESULT) || path[static_cast<std::size_t>(n - 1)] != activeDestinationRef;
        if (!partial) Share(n, activeDestinationRef);
        if (!Deliver(a, n, partial, activeDestination)) continue;
        // Retargeted while this was planned: walk this path and stretch it to the new
        // destination, or plan again if that is too far.
        if (retargeted && !Extend(a)) Enqueue(a);
    }
}

void NavigationSystem::Impl::Share(int n, dtPolyRef destination) {
    SharedPath& slot = shared[sharedNext];
    sharedNext = (sharedNext + 1) % shared.size();
    slot.destination = destination;
    slot.mesh = meshVersion;
    slot.polys.assign(path.begin(), path.begin() + n);
}

// Copies into `path` the tail of a shared path from `start` on; its length, or 0.
int NavigationSystem::Impl::SharedTail(dtPolyRef start, dtPolyRef destination) {
    for (const SharedPath& sp : shared) {
        if (sp.destination != destination || sp.mesh != meshVersion) continue;
        const auto at = std::find(sp.polys.begin(), sp.polys.end(), start);
        if (at == sp.polys.end()) continue;
        const int n = static_cast<int>(sp.polys.end() - at);
        std::copy(at, sp.polys.end(), path.begin());
        return n;
    }
    return 0;
}

// Moves the end of an agent's corridor along the mesh to its destination, when that is near.
bool NavigationSystem::Impl::Extend(AgentProxy& a) {
    dtCrowdAgent* ag = CrowdAgent(a);
    if (ag == nullptr || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return false;
    float want[3];
    Copy(want, a.destination);
    if (!ag->corridor.moveTargetPosition(want, query.get(), &filter) ||
        ag->corridor.getLastPoly() != a.destinationRef) {
        return false;
    }
    const float* end = ag->corridor.getTarget();
    if (dtVdist2DSqr(end, want) > 1e-6f || std::abs(end[1] - want[1]) > settings.agentMaxClimb + 0.5f) return false;
    ag->targetRef = a.destinationRef;
    dtVcopy(ag->targetPos, end);
    ag->partial = false;
    a.partial = false;
    a.pending = false;
    return true;
}

// Puts a crowd agent whose polygon was rebuilt away back on the mesh where it stands.
bool NavigationSystem::Impl::Reseat(dtCrowdAgent& ag) {
    dtPolyRef ref = 0;
    float nearest[3];
    query->findNearestPoly(ag.npos, PlacementExtents(), &filter, &ref, nearest);
    if (ref == 0) return false;
    dtVcopy(ag.npos, nearest);
    ag.corridor.reset(ref, nearest);
    ag.boundary.reset();
    ag.targetState = DT_CROWDAGENT_TARGET_NONE;
    return true;
}

void NavigationSystem::Impl::NoPath(AgentProxy& a) {
    a.pending = false;
    a.hasPath = false;
    a.partial = false;
    if (a.crowdIndex >= 0) crowd->resetMoveTarget(a.crowdIndex);
}

// Hands a planned corridor to the crowd. The agent may have walked on while it was planned.
bool NavigationSystem::Impl::Deliver(AgentProxy& a, int n, bool partial, const Vec3& destination) {
    dtCrowdAgent* ag = CrowdAgent(a);
    const dtPolyRef current = ag->corridor.getFirstPoly();
    const dtPolyRef* result = path.data();
    int count = n;
    auto at = std::find(path.begin(), path.begin() + n, current);
    if (at != path.begin() + n) {
        result = &*at;
        count = static_cast<int>((path.begin() + n) - at);
    } else {
        // The plan starts where the agent was: lead in along its old corridor.
        const dtPolyRef* old = ag->corridor.getPath();
        const int oldCount = ag->corridor.getPathCount();
        const dtPolyRef* j = std::find(old, old + oldCount, path[0]);
        if (j == old + oldCount) {
            Enqueue(a);
            return false;
        }
        const int lead = static_cast<int>(j - old);
        int m = 0;
        for (int i = 0; i < lead; ++i) merged[static_cast<std::size_t>(m++)] = old[i];
        for (int i = 0; i < n && m < nav::kMaxPathPolys; ++i) {
            merged[static_cast<std::size_t>(m++)] = path[static_cast<std::size_t>(i)];
            // Drop there-and-back steps (a, b, a).
            while (m >= 3 && merged[static_cast<std::size_t>(m - 1)] == merged[static_cast<std::size_t>(m - 3)]) m -= 2;
        }
        result = merged.data();
        count = m;
    }
    float target[3];
    Copy(target, destination);
    if (partial) {
        float closest[3];
        if (dtStatusSucceed(query->closestPointOnPoly(result[count - 1], target, closest, nullptr)))
            dtVcopy(target, closest);
    }
    ag->corridor.setCorridor(target, result, count);
    ag->boundary.reset();
    ag->partial = partial;
    ag->targetRef = result[count - 1];
    dtVcopy(ag->targetPos, target);
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0.0f;
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    a.pending = false;
    a.hasPath = true;
    a.partial = partial;
    a.paramsDirty = true;
    a.plannedAt = tick;
    return true;
}

float NavigationSystem::Impl::Remaining(AgentProxy& a) {
    if (a.pending) return std::numeric_limits<float>::infinity();
    dtCrowdAgent* ag = CrowdAgent(a);
    if (!a.hasPath || ag == nullptr || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return 0.0f;
    if (a.remainingTick == tick && a.remainingSerial == a.serial) return a.remaining;
    float verts[kCorners * 3];
    unsigned char flags[kCorners];
    dtPolyRef polys[kCorners];
    const int n = ag->corridor.findCorners(verts, flags, polys, kCorners, query.get(), &filter);
    float total = 0.0f;
    if (n > 0 && (flags[n - 1] & DT_STRAIGHTPATH_END) != 0) {
        Vec3 from = ToVec(ag->npos);
        for (int i = 0; i < n; ++i) {
            total += glm::length(ToVec(&verts[i * 3]) - from);
            from = ToVec(&verts[i * 3]);
        }
    } else if (n > 0) {
        int count = 0;
        query->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(), ag->corridor.getPathCount(),
                                straight.data(), straightFlags.data(), straightPolys.data(), &count,
                                nav::kMaxPathPolys);
        for (int i = 1; i < count; ++i) {
            total += glm::length(ToVec(&straight[static_cast<std::size_t>(i) * 3]) -
                                 ToVec(&straight[static_cast<std::size_t>(i - 1) * 3]));
        }
    }
    a.remaining = total;
    a.remainingTick = tick;
    a.remainingSerial = a.serial;
    return total;
}

bool NavigationSystem::Impl::RemainingAtMost(AgentProxy& a, float distance) {
    const bool known = a.remainingTick == tick && a.remainingSerial == a.serial;
    if (!known && !a.pending && a.hasPath) {
        const dtCrowdAgent* ag = CrowdAgent(a);
        if (ag != nullptr && ag->targetState == DT_CROWDAGENT_TARGET_VALID && PlainlyFartherThan(a, *ag, distance))
            return false;
    }
    return Remaining(a) <= distance;
}

// Remaining() sums the straight path from the agent (or the first point Detour puts it at) to the
// path's end, so it is never shorter than the line between them. An agent whose line is clearly
// longer than `distance` is answered from a polygon clamp or two instead of the funnel over its
// corridor. "Clearly": Detour merges points closer than 1/16384, and the sums round; the margin
// covers both many times over, and anything inside it takes the full walk.
bool NavigationSystem::Impl::PlainlyFartherThan(AgentProxy& a, const dtCrowdAgent& ag, float distance) {
    const dtPolyRef* polys = ag.corridor.getPath();
    const int count = ag.corridor.getPathCount();
    // Room for every corner (at most one per polygon, plus both ends) in Remaining's buffer,
    // or its sum could stop short of the end.
    if (count <= 0 || count > nav::kMaxPathPolys - 2 || polys[0] == 0) return false;
    const float* target = ag.corridor.getTarget();
    const float* pos = ag.corridor.getPos();
    if (!dtVisfinite(ag.npos) || !dtVisfinite(target) || !dtVisfinite(pos)) return false;
    // A polygon gone from a rebuilt tile cuts the straight path short at the one before it.
    if (tilesReplaced != 0) {
        for (int i = 0; i < count; ++i) {
            if (!mesh->isValidPolyRef(polys[i])) return false;
        }
    }
    // The end: the target clamped to the last polygon, as the straight path puts it. A walk to a
    // fixed point asks this every tick for the same polygon and target, so it is kept.
    const dtPolyRef last = polys[count - 1];
    if (a.endRef != last || a.endMesh != meshVersion || !(ToVec(target) == a.endTarget)) {
        float clamped[3];
        if (dtStatusFailed(query->closestPointOnPolyBoundary(last, target, clamped))) return false;
        a.endRef = last;
        a.endMesh = meshVersion;
        a.endTarget = ToVec(target);
        a.endPoint = ToVec(clamped);
    }
    const Vec3 e = a.endPoint;
    float end[3];
    Copy(end, e);
    // An end within a hair of the corridor's position counts as reached (Detour drops it).
    if (dtVdist2DSqr(end, pos) <= 0.02f * 0.02f) return false;
    float line = glm::length(e - ToVec(ag.npos));
    // A straight path has at most one point more than its corridor has polygons, so a corridor of
    // fewer than kCorners polygons ends within Remaining's first look (the mesh has no off-mesh links to cut
    // it short), which sums from the agent itself. A longer one may be summed along the whole
    // straight path, from where Detour puts the agent.
    if (count >= kCorners) {
        float start[3];
        if (dtStatusFailed(query->closestPointOnPolyBoundary(polys[0], ag.npos, start))) return false;
        line = std::min(line, glm::length(e - ToVec(start)));
    }
    return line * (1.0f - 1e-4f) - 1e-3f > distance;
}

bool NavigationSystem::SamplePosition(const Vec3& point, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit{};
    if (std::isnan(maxDistance) || maxDistance < 0.0f || !OnMap(point)) return false;
    Impl& s = *impl_;
    if (!s.EnsureReady()) return false;
    dtQueryFilter f = s.filter;
    f.setIncludeFlags(IncludeFlags(areaMask));
    // Grow a box around the point until it meets the mesh; a polygon found at distance d is the
    // nearest once the box reaches d every way. The box is clipped to the mesh, so even an
    // unlimited search visits each tile once.
    const Bounds& mesh = s.meshBounds;
    auto search = [&](float extent, NearestQuery& q) {
        const Bounds box{glm::max(point - Vec3(extent), mesh.min), glm::min(point + Vec3(extent), mesh.max)};
        if (box.isEmpty()) return;
        float centre[3];
        float half[3];
        Copy(centre, box.center());
        Copy(half, box.extents());
        q.query = s.query.get();
        Copy(q.point, point);
        s.query->queryPolygons(centre, half, &f, &q);
    };
    auto covers = [&](float extent) {
        return mesh.min.x >= point.x - extent && mesh.max.x <= point.x + extent && mesh.min.y >= point.y - extent &&
               mesh.max.y <= point.y + extent && mesh.min.z >= point.z - extent && mesh.max.z <= point.z + extent;
    };
    float extent = std::min(nav::kSampleFirstExtent, maxDistance);
    for (;;) {
        NearestQuery q;
        search(extent, q);
        if (q.ref != 0) {
            float d = std::sqrt(q.best);
            if (d > extent && d <= maxDistance) {
                NearestQuery exact;
                search(d, exact);
                if (exact.ref != 0) q = exact;
                d = std::sqrt(q.best);
            }
            if (d > maxDistance) return false;
            const dtMeshTile* tile = nullptr;
            const dtPoly* poly = nullptr;
            s.mesh->getTileAndPolyByRef(q.ref, &tile, &poly);
            hit.position = ToVec(q.nearest);
            hit.distance = d;
            hit.mask = poly != nullptr ? 1 << poly->getArea() : 1;
            hit.hit = true;
            return true;
        }
        if (extent >= maxDistance || covers(extent)) return false;
        extent = std::min(extent * 4.0f, maxDistance);
    }
}

bool NavigationSystem::CalculatePath(const Vec3& source, const Vec3& target, NavMeshPath& out, int areaMask) {
    out.corners.clear();
    out.status = NavMeshPathStatus::PathInvalid;
    Impl& s = *impl_;
    if (!OnMap(source) || !OnMap(target) || !s.EnsureReady()) return false;
    dtQueryFilter f = s.filter;
    f.setIncludeFlags(IncludeFlags(areaMask));
    float a[3];
    float b[3];
    float na[3];
    float nb[3];
    Copy(a, source);
    Copy(b, target);
    dtPolyRef ra = 0;
    dtPolyRef rb = 0;
    s.query->findNearestPoly(a, Impl::PlacementExtents(), &f, &ra, na);
    s.query->findNearestPoly(b, Impl::PlacementExtents(), &f, &rb, nb);
    if (ra == 0 || rb == 0) return false;
    int n = 0;
    const dtStatus st = s.query->findPath(ra, rb, na, nb, &f, s.path.data(), &n, nav::kMaxPathPolys);
    if (dtStatusFailed(st) || n == 0) return false;
    const bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || s.path[static_cast<std::size_t>(n - 1)] != rb;
    float end[3];
    dtVcopy(end, nb);
    if (partial) s.query->closestPointOnPoly(s.path[static_cast<std::size_t>(n - 1)], nb, end, nullptr);
    int count = 0;
    s.query->findStraightPath(na, end, s.path.data(), n, s.straight.data(), s.straightFlags.data(),
                              s.straightPolys.data(), &count, nav::kMaxPathPolys);
    for (int i = 0; i < count; ++i) out.corners.push_back(ToVec(&s.straight[static_cast<std::size_t>(i) * 3]));
    out.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

}  // namespace ot
