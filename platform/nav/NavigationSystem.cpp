#include "platform/nav/NavigationSystem.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationSystemImpl.h"

namespace ot {

using namespace detail;

NavigationSystem::Impl::Impl() {
    filter.setIncludeFlags(1);
    filter.setExcludeFlags(0);
    const NavigationSettings& s = Engine::Get().settings().navigation();
    PhysicsWorld::Get().WatchStaticGeometry(s.walkableMask | s.obstacleMask);
}

const float* NavigationSystem::Impl::PlacementExtents() {
    static const float kExtents[3] = {nav::kPlacementHalfExtentXZ, nav::kPlacementHalfExtentY,
                                      nav::kPlacementHalfExtentXZ};
    return kExtents;
}

// --- NavigationSystem ---------------------------------------------------------------------------

NavigationSystem::NavigationSystem() : impl_(std::make_unique<Impl>()) {}
NavigationSystem::~NavigationSystem() {
    for (auto& a : impl_->agents) a->agent->proxy_ = nullptr;
}

NavigationSystem& NavigationSystem::Get() {
    return Engine::Get().GetOrAddSystem<NavigationSystem>();
}

void NavigationSystem::OnNavigation(float deltaTime) {
    impl_->Tick(deltaTime);
}

void NavigationSystem::OnSceneLoaded(Scene&) {
    impl_->Bake();
}

void NavigationSystem::OnSceneUnloaded() {
    impl_->Clear();
    impl_->needsBake = true;
}

bool NavigationSystem::Bake() {
    return impl_->Bake();
}
bool NavigationSystem::isBaked() const {
    return impl_->baked;
}
int NavigationSystem::tileCount() const {
    return impl_->tiles;
}
int NavigationSystem::tileRebuilds() const {
    return impl_->rebuilds;
}
const dtNavMesh* NavigationSystem::detourMesh() const {
    return impl_->mesh.get();
}
int NavigationSystem::agentCount() const {
    return static_cast<int>(impl_->agents.size());
}
int NavigationSystem::pendingPaths() const {
    int n = 0;
    for (const auto& a : impl_->agents) n += a->pending ? 1 : 0;
    return n;
}

void NavigationSystem::Register(NavMeshAgent& agent) {
    if (agent.proxy_ != nullptr) return;
    auto proxy = std::make_unique<AgentProxy>();
    proxy->agent = &agent;
    proxy->slot = impl_->agents.size();
    proxy->seenVersion = agent.transform().worldVersion();
    agent.proxy_ = proxy.get();
    AgentProxy& a = *proxy;
    impl_->agents.push_back(std::move(proxy));
    // Placed now when the mesh exists; otherwise at the bake (a scene's objects wake before it).
    if (!impl_->needsBake && impl_->crowd) impl_->Place(a, agent.transform().position());
}

void NavigationSystem::Unregister(NavMeshAgent& agent) {
    AgentProxy* a = agent.proxy_;
    if (a == nullptr) return;
    Impl& s = *impl_;
    s.Unplace(*a);
    if (s.active == a) s.active = nullptr;
    std::replace(s.queue.begin(), s.queue.end(), a, static_cast<AgentProxy*>(nullptr));
    agent.proxy_ = nullptr;
    const std::size_t slot = a->slot;
    if (slot + 1 != s.agents.size()) {
        s.agents[slot] = std::move(s.agents.back());
        s.agents[slot]->slot = slot;
    }
    s.agents.pop_back();
}

void NavigationSystem::ParamsChanged(NavMeshAgent& agent) {
    if (AgentProxy* a = agent.proxy_) {
        a->paramsDirty = true;
        if (agent.radius() > impl_->crowdRadius && impl_->crowd) impl_->RebuildCrowd(impl_->crowdCapacity);
    }
}

bool NavigationSystem::SetDestination(NavMeshAgent& agent, const Vec3& target) {
    AgentProxy* a = agent.proxy_;
    Impl& s = *impl_;
    if (a == nullptr || !OnMap(target)) return false;
    if (!s.EnsureReady() || !s.crowd) return false;
    if (a->crowdIndex < 0 && !s.Place(*a, agent.transform().position())) return false;
    if (!(target == s.memoPoint) || s.memoMesh != s.meshVersion) {
        float p[3];
        float nearest[3];
        Copy(p, target);
        dtPolyRef ref = 0;
        s.query->findNearestPoly(p, Impl::PlacementExtents(), &s.filter, &ref, nearest);
        s.memoPoint = target;
        s.memoMesh = s.meshVersion;
        s.memoRef = ref;
        s.memoNearest = ToVec(nearest);
    }
    if (s.memoRef == 0) return false;
    // The same point again in the same tick, the first time settled in place with nothing done
    // to the agent since (two tasks of one chase both steer): there is nothing more to do.
    if (a->inPlaceTick == s.tick && a->inPlaceSerial == a->serial && a->hasDestination && a->hasPath && !a->pending &&
        a->destination == s.memoNearest && a->destinationRef == s.memoRef)
        return true;
    const Vec3 previous = a->destination;
    const dtPolyRef previousRef = a->destinationRef;
    const bool had = a->hasDestination;
    a->hasDestination = true;
    a->destination = s.memoNearest;
    a->destinationRef = s.memoRef;
    ++a->serial;
    // A destination that moved a little along the surface (a chased target) extends the corridor
    // in place instead of planning again.
    const bool near = had && glm::length(previous - a->destination) <= nav::kExtendReach;
    if (near && a->hasPath && !a->pending) {
        // A partial path ends short of a polygon out of reach; planning again for the same
        // polygon every frame (a chase of a target that cannot be reached) would find the same
        // end and hold up everyone else's plans. The tick plans it again as the agent nears
        // that end, at most once a second, as for any partial path. The very same point again
        // (a target standing still out of reach) has nothing new to stretch the corridor to.
        const bool samePolygon = a->partial && a->destinationRef == previousRef;
        if ((samePolygon && a->destination == previous) || s.Extend(*a) || samePolygon) {
            a->inPlaceTick = s.tick;
            a->inPlaceSerial = a->serial;
            return true;
        }
    }
    s.Enqueue(*a);
    return true;
}

void NavigationSystem::ResetPath(NavMeshAgent& agent) {
    AgentProxy* a = agent.proxy_;
    if (a == nullptr) return;
    a->hasDestination = false;
    a->pending = false;
    a->hasPath = false;
    a->partial = false;
    ++a->serial;
    if (a->crowdIndex >= 0) impl_->crowd->resetMoveTarget(a->crowdIndex);
}

bool NavigationSystem::Warp(NavMeshAgent& agent, const Vec3& position) {
    AgentProxy* a = agent.proxy_;
    Impl& s = *impl_;
    if (a == nullptr || !s.EnsureReady() || !s.crowd) return false;
    s.Unplace(*a);
    if (!s.Place(*a, position)) return false;
    if (a->hasDestination) s.Enqueue(*a);
    return true;
}

float NavigationSystem::RemainingDistance(const NavMeshAgent& agent) {
    AgentProxy* a = agent.proxy_;
    if (a == nullptr) return 0.0f;
    return impl_->Remaining(*a);
}

bool NavigationSystem::RemainingAtMost(const NavMeshAgent& agent, float distance) {
    AgentProxy* a = agent.proxy_;
    if (a == nullptr) return 0.0f <= distance;
    return impl_->RemainingAtMost(*a, distance);
}

Vec3 NavigationSystem::Velocity(const NavMeshAgent& agent) const {
    const AgentProxy* a = agent.proxy_;
    const dtCrowdAgent* ag = a != nullptr ? impl_->CrowdAgent(*a) : nullptr;
    return ag != nullptr ? ToVec(ag->vel) : Vec3(0.0f);
}

NavAgentStatus NavigationSystem::Status(const NavMeshAgent& agent) const {
    NavAgentStatus st;
    const AgentProxy* a = agent.proxy_;
    if (a == nullptr) return st;
    st.onMesh = a->crowdIndex >= 0;
    st.hasPath = a->hasPath;
    st.pathPending = a->pending;
    st.partial = a->hasPath && a->partial;
    st.hasDestination = a->hasDestination;
    st.destination = a->destination;
    return st;
}

}  // namespace ot
