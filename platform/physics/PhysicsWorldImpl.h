#pragma once
// Inside the physics module only: the world's state behind PhysicsWorld, shared by the files that
// build it, step it, track its contacts and answer its queries.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsConstants.h"
#include "platform/physics/PhysicsProxies.h"
#include "platform/physics/PhysicsWorld.h"

namespace ot {

namespace detail {

// Decides which Bullet objects may become a pair: the layer matrix, never two parts of one
// body, and only pairs that can report something (see PhysicsWorld).
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const ObjectInfo* a = InfoOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const ObjectInfo* b = InfoOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (a == nullptr || b == nullptr || !a->collides || !b->collides) return false;
        if (a->bodyId != 0 && a->bodyId == b->bodyId) return false;
        if ((a->meets & b->layerBits) == 0) return false;
        if (a->trigger || b->trigger) return a->hasBody || b->hasBody;
        return a->dynamic || b->dynamic;
    }
};

// Collects the Bullet objects whose broadphase boxes meet a box or a ray.
struct Candidates final : btBroadphaseRayCallback {
    std::vector<const ObjectInfo*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        if (const ObjectInfo* info = InfoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject))) {
            out->push_back(info);
        }
        return true;
    }
};

// One pair touching after a step, keyed by its two collider ids and its kind.
struct TouchingPair {
    std::uint64_t key = 0;
    const btPersistentManifold* manifold = nullptr;
    std::uint32_t body0Id = 0;  // the collider on the manifold's first object
    bool operator<(const TouchingPair& o) const { return key < o.key; }
};

struct OverlapResult {
    float distance;
    std::uint64_t order;
    Collider* collider;
};

// A contact enter ready to be told, made before any hook runs (hooks may rebuild the world).
struct EnterEvent {
    ObjectHandle handleA;
    ObjectHandle handleB;
    std::uint32_t idA = 0;
    std::uint32_t idB = 0;
    bool trigger = false;
    Collision forA;
    Collision forB;
};

}  // namespace detail

// The proxies, their components and Bullet objects lie wherever they were made: walks over
// hundreds of them wait on memory, so each asks for the records a few places ahead.
template <class Ptr>
inline void PrefetchAhead(const std::vector<Ptr>& list, std::size_t i) {
    if (i + 4 < list.size()) __builtin_prefetch(&*list[i + 4]);
}
inline void PrefetchBody(const detail::BodyProxy* b) {
    __builtin_prefetch(b->body);
    __builtin_prefetch(b->rb.get());
}

struct PhysicsWorld::Impl {
    using ObjectInfo = detail::ObjectInfo;
    using ColliderProxy = detail::ColliderProxy;
    using BodyProxy = detail::BodyProxy;
    using PairFilter = detail::PairFilter;
    using TouchingPair = detail::TouchingPair;
    using OverlapResult = detail::OverlapResult;
    using EnterEvent = detail::EnterEvent;

    PairFilter filter;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<ColliderProxy>> colliders;
    std::vector<std::unique_ptr<BodyProxy>> bodies;
    std::uint32_t nextId = 1;
    bool structureDirty = false;
    std::uint64_t seenChanges = std::numeric_limits<std::uint64_t>::max();

    // Reused buffers: nothing is allocated per step or per query once they have grown.
    std::vector<const ObjectInfo*> candidates;
    std::vector<OverlapResult> overlaps;
    std::vector<TouchingPair> touching;
    std::vector<TouchingPair> previous;
    std::vector<TouchingPair> entered;
    std::vector<EnterEvent> events;
    std::unordered_map<std::uint32_t, ColliderProxy*> byId;
    std::vector<ColliderProxy*> nearby;

    std::uint32_t watchMask = 0;
    std::vector<Bounds> changes;

    // The transforms of registered colliders and bodies that changed since the last pull.
    std::vector<Transform*> moved;
    int watchId = -1;
    // The transforms of static solids that changed: the navigation bake's business.
    std::vector<Transform*> staticMoved;
    int staticWatchId = -1;
    std::uint64_t seenLayerChanges = std::numeric_limits<std::uint64_t>::max();
    // The proxies' slots by their transforms, sorted by the transform's address: a pull looks up
    // each moved transform in a compact array and marks the slots to pull without touching a
    // single proxy, then pulls them in slot order.
    using TransformIndex = std::vector<std::pair<const Transform*, std::size_t>>;
    TransformIndex bodiesByTransform;
    TransformIndex collidersByTransform;
    std::vector<std::uint64_t> bodyMarks;  // a bit per slot
    std::vector<std::uint64_t> colliderMarks;
    std::vector<BodyProxy*> movedBodies;
    std::vector<ColliderProxy*> movedColliders;

    Impl();
    ~Impl();
    static ProjectSettings& Settings() { return Engine::Get().settings(); }
    static float KinematicReach() { return physics::kMaxKinematicSpeed * Engine::Get().clock().fixedDeltaTime; }
    static bool LayersMeet(int a, int b) { return Settings().LayersCollide(a, b); }

    // --- change journal for the navigation bake -------------------------------------------
    void Journal(const Bounds& b, int layer);

    // --- building ---------------------------------------------------------------------------
    BodyProxy* LiveBodyOf(const Collider& c) const;
    void WakeBodiesNear(const Bounds& b);
    void RemoveStandalone(ColliderProxy& c);
    void Detach(ColliderProxy& c);
    void MarkBody(BodyProxy& b);
    void MarkCollider(ColliderProxy& c);
    void ReadCollider(ColliderProxy& c);
    void BuildCollider(ColliderProxy& c);
    void BuildStandalone(ColliderProxy& c, BodyProxy* body);
    void TearDownBody(BodyProxy& b);
    btTransform BodyFrame(const BodyProxy& b) const;
    void BuildBody(BodyProxy& b);
    void ApplyGravity(BodyProxy& b);
    void BuildPending();

    // --- carrying transform moves in --------------------------------------------------------
    static auto Range(TransformIndex& index, const Transform* t) {
        const auto begin = std::lower_bound(index.begin(), index.end(), t,
                                            [](const std::pair<const Transform*, std::size_t>& e, const Transform* k) {
                                                return std::less<>()(e.first, k);
                                            });
        auto end = begin;
        while (end != index.end() && end->first == t) ++end;
        return std::pair{begin, end};
    }
    static void Remember(TransformIndex& index, const Transform* t, std::size_t slot) {
        index.insert(Range(index, t).second, {t, slot});
    }
    /// Takes the proxy in `slot` (whose transform is t) out of its list and the index; the last
    /// proxy moves into the slot, and its index entry with it.
    template <class Proxy>
    static void Remove(TransformIndex& index, std::vector<std::unique_ptr<Proxy>>& list, const Transform* t,
                       std::size_t slot) {
        Retarget(index, t, slot, kNoSlot);
        const std::size_t last = list.size() - 1;
        if (slot != last) Retarget(index, &OwnerTransform(*list[last]), last, slot);
        detail::RemoveSlot(list, slot);
    }
    static constexpr std::size_t kNoSlot = std::numeric_limits<std::size_t>::max();
    // The entry for (t, from) now names slot `to`; kNoSlot erases it.
    static void Retarget(TransformIndex& index, const Transform* t, std::size_t from, std::size_t to) {
        for (auto [it, end] = Range(index, t); it != end; ++it) {
            if (it->second != from) continue;
            if (to == kNoSlot) {
                index.erase(it);
            } else {
                it->second = to;
            }
            return;
        }
    }
    static const Transform& OwnerTransform(const BodyProxy& b);
    static const Transform& OwnerTransform(const ColliderProxy& c);
    // Sets the bit of every slot indexed under a transform in `moved`.
    static void MarkSlots(TransformIndex& index, const std::vector<Transform*>& moved,
                          std::vector<std::uint64_t>& marks, std::size_t slots);
    // The proxies whose bits are set, in slot order, into `out`; clears the bits.
    template <class Proxy>
    static void TakeMarked(std::vector<std::uint64_t>& marks, const std::vector<std::unique_ptr<Proxy>>& list,
                           std::vector<Proxy*>& out) {
        out.clear();
        for (std::size_t w = 0; w < marks.size(); ++w) {
            for (std::uint64_t bits = marks[w]; bits != 0; bits &= bits - 1) {
                const std::size_t slot = w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
                if (slot < list.size()) out.push_back(list[slot].get());
            }
            marks[w] = 0;
        }
    }
    void PullBody(BodyProxy& b);
    void PullCollider(ColliderProxy& c);
    /// Every body and collider (after a layer change); PullMoved only those whose transforms changed.
    void PullTransforms();
    void PullMoved();
    void Sync();

    // --- the step ---------------------------------------------------------------------------
    void Depenetrate(BodyProxy& b);
    void RefreshAttached(BodyProxy& b);
    void ApplyPendingAndRecord(float dt);
    void WriteBack();
    ColliderProxy* ColliderOf(const ObjectInfo* info, int index) const;
    void ReserveContacts();
    void FindTouching();
    static ColliderProxy* Resolve(ObjectHandle h, std::uint32_t id);
    static void Tell(ColliderProxy& receiver, auto&& send);
    Collision MakeCollision(const TouchingPair& pair, ColliderProxy& self, ColliderProxy& other) const;
    void DeliverContacts();
    void Step(float dt);
};
}  // namespace ot
