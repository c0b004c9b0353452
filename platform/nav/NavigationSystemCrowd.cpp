// NavigationSystem: the crowd driver (placing agents, their steering parameters, the tick).
#include "platform/nav/NavigationSystemImpl.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/nav/CrowdSettings.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"

namespace ot {

using namespace detail;

dtCrowdAgentParams NavigationSystem::Impl::ParamsFor(AgentProxy& a) {
    const NavMeshAgent& n = *a.agent;
    dtCrowdAgentParams p{};
    nav::CrowdAgentShape shape;
    shape.radius = std::max(0.01f, n.radius());
    shape.height = std::max(0.01f, n.height());
    shape.acceleration = std::max(0.0f, n.acceleration());
    shape.speed = EffectiveSpeed(a);
    nav::FillCrowdAgentParams(shape, a.packed, p);
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = &a;
    a.appliedSpeed = p.maxSpeed;
    return p;
}

float NavigationSystem::Impl::EffectiveSpeed(AgentProxy& a) {
    const NavMeshAgent& n = *a.agent;
    if (n.isStopped()) return 0.0f;
    if (n.stoppingDistance() > 0.0f && a.hasPath && !a.pending && RemainingAtMost(a, n.stoppingDistance())) return 0.0f;
    return std::max(0.0f, n.speed());
}

void NavigationSystem::Impl::RebuildCrowd(int capacity) {
    // Room for everyone now and some more, so placing them below never grows it again.
    capacity = std::max(capacity, static_cast<int>(agents.size()) * 2);
    float radius = std::max(settings.agentRadius, 0.8f);
    for (auto& a : agents) radius = std::max(radius, a->agent->radius());
    crowd.reset(dtAllocCrowd());
    crowdCapacity = crowdUsed = 0;
    for (auto& a : agents) a->crowdIndex = -1;
    if (!crowd || !crowd->init(capacity, radius, mesh.get())) {
        Log::Error("navigation: out of memory for ", capacity, " agents");
        crowd.reset();
        return;
    }
    crowdCapacity = capacity;
    crowdRadius = radius;
    nav::ConfigureCrowdAvoidance(*crowd);
    *crowd->getEditableFilter(0) = filter;
    queue.clear();
    queueHead = 0;
    active = nullptr;
    for (auto& a : agents) {
        a->queued = false;
        a->pending = false;
        a->hasPath = false;
        const Vec3 at = a->agent->transform().position();
        if (Place(*a, at) && a->hasDestination) Enqueue(*a);
    }
}

// Puts an agent on the mesh at the point nearest `at`; false when the mesh is not near.
bool NavigationSystem::Impl::Place(AgentProxy& a, const Vec3& at) {
    if (!crowd) return false;
    if (!OnMap(at)) {
        a.placeTriedAt = meshVersion;
        a.placeTriedVersion = a.agent->transform().worldVersion();
        return false;
    }
    float pos[3];
    float nearest[3];
    Copy(pos, at);
    dtPolyRef ref = 0;
    query->findNearestPoly(pos, PlacementExtents(), &filter, &ref, nearest);
    if (ref == 0) {
        a.placeTriedAt = meshVersion;
        a.placeTriedVersion = a.agent->transform().worldVersion();
        if (!a.warnedOffMesh) {
            Log::Warning("NavMeshAgent on '", a.agent->gameObject().name(),
                         "': not close enough to the navigation mesh at (", at.x, ", ", at.y, ", ", at.z, ")");
            a.warnedOffMesh = true;
        }
        return false;
    }
    if (a.agent->radius() > crowdRadius || crowdUsed >= crowdCapacity) {
        // The crowd is sized when made: make a larger one and put everyone back.
        RebuildCrowd(std::max(crowdCapacity * 2, nav::kInitialCrowdCapacity));
        return a.crowdIndex >= 0;
    }
    const dtCrowdAgentParams p = ParamsFor(a);
    const int idx = crowd->addAgent(nearest, &p);
    if (idx < 0) return false;
    a.crowdIndex = idx;
    a.warnedOffMesh = false;
    a.paramsDirty = false;
    ++crowdUsed;
    WriteTransform(a, ToVec(nearest));
    return true;
}

void NavigationSystem::Impl::Unplace(AgentProxy& a) {
    if (a.crowdIndex >= 0 && crowd) {
        crowd->removeAgent(a.crowdIndex);
        --crowdUsed;
    }
    a.crowdIndex = -1;
    a.inPlaceTick = std::numeric_limits<std::uint64_t>::max();  // its corridor is gone
}

void NavigationSystem::Impl::WriteTransform(AgentProxy& a, const Vec3& pos) {
    Transform& t = a.agent->transform();
    if (glm::length(t.position() - pos) > 1e-5f) t.SetPosition(pos);
    a.seenVersion = t.worldVersion();
}

dtCrowdAgent* NavigationSystem::Impl::CrowdAgent(const AgentProxy& a) const {
    return a.crowdIndex >= 0 && crowd ? crowd->getEditableAgent(a.crowdIndex) : nullptr;
}

// The agents' records lie wherever their objects were made: with hundreds of agents the walks
// below wait on memory, so each asks for the records of the agents a few places ahead.
void NavigationSystem::Impl::PrefetchAhead(std::size_t i) const {
    const std::size_t n = agents.size();
    if (i + 8 < n) __builtin_prefetch(agents[i + 8].get());
    if (i + 4 < n) __builtin_prefetch(agents[i + 4]->agent);
    if (i + 2 < n) {
        const AgentProxy& ahead = *agents[i + 2];
        __builtin_prefetch(&ahead.agent->transform());
        if (ahead.crowdIndex >= 0 && crowd) {
            const dtCrowdAgent* ag = crowd->getAgent(ahead.crowdIndex);
            __builtin_prefetch(&ag->state);
            __builtin_prefetch(ag->npos);
        }
    }
}

void NavigationSystem::Impl::Tick(float dt) {
    if (!EnsureReady() || !crowd) return;
    ++tick;
    for (std::size_t i = 0; i < agents.size(); ++i) {
        PrefetchAhead(i);
        AgentProxy& a = *agents[i];
        const Transform& t = a.agent->transform();
        if (a.crowdIndex < 0) {
            if (a.placeTriedAt != meshVersion || a.placeTriedVersion != t.worldVersion()) {
                if (Place(a, t.position()) && a.hasDestination) Enqueue(a);
            }
            continue;
        }
        dtCrowdAgent* ag = CrowdAgent(a);
        if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
            // The mesh under it went away: try again where it stands.
            Unplace(a);
            if (Place(a, t.position()) && a.hasDestination) Enqueue(a);
            continue;
        }
        if (t.worldVersion() != a.seenVersion) {
            // Set by the game: a warp, unless only the turn changed.
            a.seenVersion = t.worldVersion();
            if (glm::length(t.position() - ToVec(ag->npos)) > 1e-4f) {
                Unplace(a);
                if (Place(a, t.position()) && a.hasDestination) Enqueue(a);
                continue;
            }
        }
        // A partial path (too long to plan at once, or blocked) is planned again as the agent
        // nears its end, at most once a second.
        if (a.partial && a.hasPath && !a.pending && tick - a.plannedAt >= nav::kPartialReplanTicks &&
            ag->corridor.getPathCount() < nav::kPartialReplanCorridor) {
            Enqueue(a);
        }
        if (a.paramsDirty || a.agent->stoppingDistance() > 0.0f || a.appliedSpeed != EffectiveSpeed(a)) {
            const float before = a.appliedSpeed;
            const dtCrowdAgentParams p = ParamsFor(a);
            if (a.paramsDirty || p.maxSpeed != before) crowd->updateAgentParameters(a.crowdIndex, &p);
            a.paramsDirty = false;
        }
    }
    Plan();
    if (dt <= 0.0f) return;
    crowd->update(dt, nullptr);
    for (std::size_t i = 0; i < agents.size(); ++i) {
        PrefetchAhead(i);
        AgentProxy& a = *agents[i];
        const dtCrowdAgent* ag = CrowdAgent(a);
        if (ag == nullptr || ag->state == DT_CROWDAGENT_STATE_INVALID) continue;
        const bool packed = nav::PackedAfterUpdate(a.packed, ag->nneis);
        if (packed != a.packed) {
            a.packed = packed;
            a.paramsDirty = true;
        }
        Transform& t = a.agent->transform();
        WriteTransform(a, ToVec(ag->npos));
        const NavMeshAgent& n = *a.agent;
        const Vec3 v = ToVec(ag->vel);
        const float flat = std::sqrt(v.x * v.x + v.z * v.z);
        if (n.updateRotation() && flat > nav::kTurnMinSpeed) {
            // Turn about the vertical towards the motion, at most angularSpeed this tick.
            const Vec3 f = t.rotation() * math::kForward;
            const float have = std::atan2(f.x, f.z);
            const float want = std::atan2(v.x, v.z);
            float delta = std::remainder(want - have, 2.0f * math::kPi);
            const float step = n.angularSpeed() * math::kDeg2Rad * dt;
            delta = std::clamp(delta, -step, step);
            if (std::abs(delta) > 1e-5f || std::abs(f.y) > 1e-4f) {
                t.SetRotation(glm::angleAxis(have + delta, math::kUp));
                a.seenVersion = t.worldVersion();
            }
        }
    }
}

}  // namespace ot
