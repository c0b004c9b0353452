// PhysicsWorld: sphere overlaps, ray casts and the static geometry the navigation bake reads.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletConversions.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsConstants.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace ot {

using namespace detail;

// --- queries ----------------------------------------------------------------------------------

namespace {
// OverlapSphere and Raycast share this filter and run it before the costlier shape test. The layer
// is read live from the game object, and bit n of the mask admits layer n: a mask of 5 admits
// layers 0 and 2.
bool Wanted(const ColliderProxy& c, std::uint32_t mask, QueryTriggers triggers) {
    if (!c.built) return false;
    if (c.trigger && triggers == QueryTriggers::Ignore) return false;
    return (mask & (1u << c.collider->gameObject().layer())) != 0;
}
}  // namespace

// Works in two phases: the broadphase gathers objects whose boxes touch the sphere's box, then the
// exact distance to each collider's shape decides. The result replaces what out held, nearest
// first.
std::size_t PhysicsWorld::OverlapSphere(const Vec3& centre, float radius, std::uint32_t layerMask,
                                        QueryTriggers triggers, std::vector<Collider*>& out) {
    out.clear();
    // out is already empty here, so a rejected centre or radius cannot leave the caller with old
    // results. A radius of zero is accepted and acts as a point test.
    if (!IsFinite(centre) || !std::isfinite(radius) || radius < 0.0f) return 0;
    Impl& s = *impl_;
    s.Sync();
    s.candidates.clear();
    Candidates cb;
    cb.out = &s.candidates;
    s.broadphase.aabbTest(ToBt(centre - Vec3(radius)), ToBt(centre + Vec3(radius)), cb);
    s.overlaps.clear();
    auto test = [&](ColliderProxy& c) {
        if (!Wanted(c, layerMask, triggers)) return;
        const float d = c.world.DistanceTo(centre);
        if (d <= radius) s.overlaps.push_back({d, c.order, c.collider});
    };
    for (const ObjectInfo* info : s.candidates) {
        if (info->collider != nullptr) {
            test(*info->collider);
        } else if (info->body != nullptr) {
            // A body is one candidate for all its solids, so each solid is filtered and measured
            // on its own and can appear in the result on its own.
            for (ColliderProxy* c : info->body->solids) test(*c);
        }
    }
    // Candidate order comes from the broadphase tree and std::sort does not preserve it for equal
    // elements, so ties fall back to the proxy's order. Distances 2, 0, 2 with orders 7, 9, 3 come
    // out as orders 9, 3, 7.
    std::sort(s.overlaps.begin(), s.overlaps.end(), [](const OverlapResult& a, const OverlapResult& b) {
        return a.distance < b.distance || (a.distance == b.distance && a.order < b.order);
    });
    for (const OverlapResult& r : s.overlaps) out.push_back(r.collider);
    return out.size();
}

// Finds the nearest wanted collider along the ray; hit is written only when the result is true.
bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                           QueryTriggers triggers, RaycastHit& hit) {
    const float len = glm::length(direction);
    // NaN needs its own check because maxDistance <= 0 is false for it. An infinite maxDistance
    // passes and is cut to kMaxQueryDistance below.
    if (!IsFinite(origin) || !std::isfinite(len) || len < 1e-8f || std::isnan(maxDistance) || maxDistance <= 0.0f) {
        return false;
    }
    // With a unit direction, t, reach and hit.distance are all world units: direction (0, 0, 5)
    // with maxDistance 10 reaches 10 units, not 50.
    const Vec3 dir = direction / len;
    const float reach = std::min(maxDistance, physics::kMaxQueryDistance);
    Impl& s = *impl_;
    s.Sync();
    s.candidates.clear();
    Candidates cb;
    cb.out = &s.candidates;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * reach);
    for (int i = 0; i < 3; ++i) {
        // Bullet's ray callback relies on the caller to fill in the inverse direction, signs and
        // length. A large finite number replaces the division by zero on an axis the ray does not
        // move along: (0.6, 0, -0.8) gives about 1.67, BT_LARGE_FLOAT, -1.25 and signs 0, 0, 1.
        cb.m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0.0f;
    }
    cb.m_lambda_max = reach;
    s.broadphase.rayTest(from, to, cb);
    float best = reach;
    // Starts at the largest value so that a first hit exactly at reach, where t < best is false,
    // still wins the tie test.
    std::uint64_t bestOrder = std::numeric_limits<std::uint64_t>::max();
    ColliderProxy* bestCollider = nullptr;
    Vec3 bestNormal(0.0f);
    auto test = [&](ColliderProxy& c) {
        if (!Wanted(c, layerMask, triggers)) return;
        float t = 0.0f;
        Vec3 n;
        // best is also the length limit handed to the shape, so it shrinks with each nearer hit.
        // At equal t the lower order wins, which keeps the answer independent of candidate order.
        if (!c.world.Raycast(origin, dir, best, t, n)) return;
        if (t < best || (t == best && c.order < bestOrder)) {
            best = t;
            bestOrder = c.order;
            bestCollider = &c;
            bestNormal = n;
        }
    };
    for (const ObjectInfo* info : s.candidates) {
        if (info->collider != nullptr) {
            test(*info->collider);
        } else if (info->body != nullptr) {
            for (ColliderProxy* c : info->body->solids) test(*c);
        }
    }
    if (bestCollider == nullptr) return false;
    hit.collider = bestCollider->collider;
    hit.distance = best;
    hit.point = origin + dir * best;
    hit.normal = bestNormal;
    return true;
}

// --- static geometry for the navigation bake ---------------------------------------------------

void PhysicsWorld::CollectStaticGeometry(const Bounds& region, std::uint32_t layerMask,
                                         std::vector<StaticGeometry>& out) {
    // New geometry is appended to out, and the sort at the end covers the whole vector, including
    // entries the caller already had in it.
    Impl& s = *impl_;
    s.Sync();
    s.candidates.clear();
    Candidates cb;
    cb.out = &s.candidates;
    s.broadphase.aabbTest(ToBt(region.min), ToBt(region.max), cb);
    for (const ObjectInfo* info : s.candidates) {
        const ColliderProxy* c = info->collider;
        // Body candidates carry no collider pointer and drop out here.
        if (c == nullptr || !c->staticSolid || (layerMask & (1u << c->layer)) == 0) continue;
        // Bullet's broadphase boxes can be larger than the shape's own bounds, so the region is
        // checked again.
        if (!c->world.bounds().Intersects(region)) continue;
        out.push_back({c->world, c->layer});
    }
    // Broadphase order depends on its tree; callers want the same geometry in the same order.
    std::sort(out.begin(), out.end(), [](const StaticGeometry& a, const StaticGeometry& b) {
        // Compares x, then z, then y: centre (1, 5, 0) sorts before (1, 0, 2) because z decides
        // before height.
        const Vec3 ca = a.shape.center;
        const Vec3 cb2 = b.shape.center;
        if (ca.x != cb2.x) return ca.x < cb2.x;
        if (ca.z != cb2.z) return ca.z < cb2.z;
        return ca.y < cb2.y;
    });
}

// Walks the colliders directly, as there is no region to ask the broadphase for; with no match the
// result stays Bounds::Empty().
Bounds PhysicsWorld::StaticGeometryBounds(std::uint32_t layerMask) {
    Impl& s = *impl_;
    s.Sync();
    Bounds all = Bounds::Empty();
    for (const auto& c : s.colliders) {
        if (c->staticSolid && (layerMask & (1u << c->layer)) != 0) all.Encapsulate(c->world.bounds());
    }
    return all;
}

// Bits only accumulate: watching mask 1 and then mask 4 leaves 5.
void PhysicsWorld::WatchStaticGeometry(std::uint32_t layerMask) {
    impl_->watchMask |= layerMask;
}

// Hands over the journalled bounds once: they are appended to out and then cleared, so a second
// call with nothing new returns false.
bool PhysicsWorld::TakeStaticChanges(std::vector<Bounds>& out) {
    // Static solids change only through the structure, a move of their own transforms or a layer;
    // when none of those happened there is nothing to journal and no need to bring the rest in.
    Impl& s = *impl_;
    if (s.structureDirty || !s.staticMoved.empty() || s.staticWatchId < 0 ||
        GameObject::layerChanges() != s.seenLayerChanges) {
        s.Sync();
    }
    if (impl_->changes.empty()) return false;
    out.insert(out.end(), impl_->changes.begin(), impl_->changes.end());
    impl_->changes.clear();
    return true;
}

}  // namespace ot
