// PhysicsWorld: which pairs started to touch in a step, and telling both sides.
#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/physics/BulletConversions.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsConstants.h"
#include "platform/physics/Rigidbody.h"

namespace ot {

using namespace detail;

namespace {

// Turns the contact manifolds of a step into enter events for both colliders. FindTouching gathers
// the touching pairs under sortable keys and keeps those absent from the previous step in
// `entered`; DeliverContacts then copies their data into `events` before telling anyone, because a
// receiver may change the world. FindTouching must run once per step, since it replaces the list
// the next step is compared with, and DeliverContacts must follow while the manifolds still exist.
constexpr std::uint64_t kTriggerKind = 1;

// Ordering the ids gives a pair the same key whichever collider comes first. Bit 0 is the kind,
// bits 1 to 32 the larger id and the bits from 33 the smaller: ids 5 and 3 with kind 1 give 3 *
// 2^33 + 10 + 1.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b, std::uint64_t kind) {
    const std::uint64_t lo = std::min(a, b);
    const std::uint64_t hi = std::max(a, b);
    return (lo << 33) | (hi << 1) | kind;
}

// Exceptions derived from std::exception stop here, so one failing receiver does not cut off the
// events after it; anything else passes through.
template <class F>
void Guard(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& ex) {
        Log::Error(what, " threw: ", ex.what());
    }
}

}  // namespace

ColliderProxy* PhysicsWorld::Impl::ColliderOf(const ObjectInfo* info, int index) const {
    if (info == nullptr) return nullptr;
    if (info->collider != nullptr) return info->collider;
    if (info->body == nullptr) return nullptr;
    // For a compound, Bullet's contact index is the child index, and children were added in the
    // order of solids. With no usable index a lone solid is still unambiguous.
    const auto& kids = info->body->solids;
    if (index >= 0 && static_cast<std::size_t>(index) < kids.size()) return kids[static_cast<std::size_t>(index)];
    return kids.size() == 1 ? kids[0] : nullptr;
}

// Grows the contact lists with the colliders (registration, never a step), doubling so a wave
// of spawns costs a few allocations; the lists are cleared, never shrunk, between steps.
void PhysicsWorld::Impl::ReserveContacts() {
    const auto grow = [](auto& list, std::size_t need) {
        if (list.capacity() < need) list.reserve(std::max(need, 2 * list.capacity()));
    };
    const std::size_t n = colliders.size();
    grow(touching, n * physics::kTouchingPerCollider);
    grow(previous, n * physics::kTouchingPerCollider);
    grow(entered, n * physics::kEnteringPerCollider);
    grow(events, n * physics::kEnteringPerCollider);
}

void PhysicsWorld::Impl::FindTouching() {
    touching.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const ObjectInfo* ia = InfoOf(m->getBody0());
        const ObjectInfo* ib = InfoOf(m->getBody1());
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            // Bullet also keeps points for shapes that are close but still apart, with a positive
            // distance.
            if (p.getDistance() > physics::kContactOffset) continue;
            ColliderProxy* ca = ColliderOf(ia, p.m_index0);
            ColliderProxy* cb = ColliderOf(ib, p.m_index1);
            // Layers are checked per collider, because the pair filter saw only the combined masks
            // of whole bodies.
            if (ca == nullptr || cb == nullptr || ca == cb || !LayersMeet(ca->layer, cb->layer)) continue;
            const std::uint64_t kind = ca->trigger || cb->trigger ? kTriggerKind : 0;
            touching.push_back({PairKey(ca->id, cb->id, kind), m, ca->id});
        }
    }
    std::sort(touching.begin(), touching.end());
    // Each contact point adds an entry, so a box resting on four points leaves one of four. The
    // sort puts equal keys side by side for this and gives set_difference the order it needs.
    touching.erase(std::unique(touching.begin(), touching.end(),
                               [](const TouchingPair& a, const TouchingPair& b) { return a.key == b.key; }),
                   touching.end());
    entered.clear();
    std::set_difference(touching.begin(), touching.end(), previous.begin(), previous.end(),
                        std::back_inserter(entered));
    // Only the keys of the previous list are read in the next comparison; its manifold pointers
    // may be stale by then.
    previous.swap(touching);
}

// The collider registered under `id`, or null when it has gone since the step.
ColliderProxy* PhysicsWorld::Impl::Resolve(ObjectHandle h, std::uint32_t id) {
    auto* c = dynamic_cast<Collider*>(Object::Resolve(h));
    // The id is checked as well as the handle, so a collider that now has a proxy with another id
    // does not pass for the one that touched.
    if (c == nullptr || c->proxy_ == nullptr || c->proxy_->id != id) return nullptr;
    return c->proxy_;
}

// The hook may switch the receiver off, which frees its proxy: the body's object is read first.
void PhysicsWorld::Impl::Tell(ColliderProxy& receiver, auto&& send) {
    GameObject& go = receiver.collider->gameObject();
    const Ref<GameObject> owner = receiver.body != nullptr ? &receiver.body->body->gameObject() : nullptr;
    send(go);
    if (GameObject* o = owner.get(); o != nullptr && o != &go) send(*o);
}

Collision PhysicsWorld::Impl::MakeCollision(const TouchingPair& pair, ColliderProxy& self, ColliderProxy& other) const {
    Collision c;
    c.collider = other.collider;
    c.gameObject = &other.collider->gameObject();
    c.rigidbody = other.body != nullptr ? other.body->body : nullptr;
    const Vec3 vSelf = self.body != nullptr ? self.body->preVelocity : Vec3(0.0f);
    const Vec3 vOther = other.body != nullptr ? other.body->preVelocity : Vec3(0.0f);
    // The velocity of other as seen from self: self moving at 3 along X against a collider with no
    // body gives -3.
    c.relativeVelocity = vOther - vSelf;
    // Tells which side of the manifold self is on, for matching points and for turning the normal
    // so that it points towards self.
    const bool selfIsBody0 = pair.body0Id == self.id;
    const btPersistentManifold* m = pair.manifold;
    const ObjectInfo* i0 = InfoOf(m->getBody0());
    const ObjectInfo* i1 = InfoOf(m->getBody1());
    for (int j = 0; j < m->getNumContacts() && c.contactCount < static_cast<int>(c.contacts.size()); ++j) {
        const btManifoldPoint& p = m->getContactPoint(j);
        if (p.getDistance() > physics::kContactOffset) continue;
        // A manifold between two compounds can hold points of several collider pairs, so those of
        // other pairs are skipped.
        if (ColliderOf(i0, p.m_index0) != (selfIsBody0 ? &self : &other) ||
            ColliderOf(i1, p.m_index1) != (selfIsBody0 ? &other : &self)) {
            continue;
        }
        ContactPoint& cp = c.contacts[static_cast<std::size_t>(c.contactCount++)];
        cp.point = ToVec((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
        // Bullet's normal points from the second object to the first.
        cp.normal = ToVec(selfIsBody0 ? p.m_normalWorldOnB : -p.m_normalWorldOnB);
        cp.separation = p.getDistance();
        cp.thisCollider = self.collider;
        cp.otherCollider = other.collider;
    }
    return c;
}

void PhysicsWorld::Impl::DeliverContacts() {
    events.clear();
    for (const TouchingPair& pair : entered) {
        EnterEvent e;
        e.idA = static_cast<std::uint32_t>(pair.key >> 33);
        e.idB = static_cast<std::uint32_t>((pair.key >> 1) & 0xFFFFFFFFu);
        const auto a = byId.find(e.idA);
        const auto b = byId.find(e.idB);
        if (a == byId.end() || b == byId.end()) continue;
        e.handleA = a->second->handle;
        e.handleB = b->second->handle;
        e.trigger = (pair.key & kTriggerKind) != 0;
        if (!e.trigger) {
            e.forA = MakeCollision(pair, *a->second, *b->second);
            e.forB = MakeCollision(pair, *b->second, *a->second);
        }
        events.push_back(e);
    }
    entered.clear();
    // A hook may disable, destroy or add colliders: each side is looked up again before it is told.
    for (std::size_t i = 0; i < events.size(); ++i) {
        const EnterEvent& e = events[i];
        for (int side = 0; side < 2; ++side) {
            ColliderProxy* self = Resolve(side == 0 ? e.handleA : e.handleB, side == 0 ? e.idA : e.idB);
            ColliderProxy* other = Resolve(side == 0 ? e.handleB : e.handleA, side == 0 ? e.idB : e.idA);
            // Nobody is told of a pair with a missing side; when the first hook removes a
            // collider, the second side goes untold.
            if (self == nullptr || other == nullptr) break;
            if (e.trigger) {
                Collider& with = *other->collider;
                Guard("OnTriggerEnter", [&] { Tell(*self, [&](GameObject& go) { go.SendTriggerEnter(with); }); });
            } else {
                const Collision& c = side == 0 ? e.forA : e.forB;
                Guard("OnCollisionEnter", [&] { Tell(*self, [&](GameObject& go) { go.SendCollisionEnter(c); }); });
            }
        }
    }
    events.clear();
}

}  // namespace ot
