/*
 * Finds the first or the nearest role within a sphere from its own index of roles. An added role
 * gets an entry in entries_, filed under one side by its camp and linked into one cell of that
 * side by its position. Both questions first call BringUpToDate, which refiles roles after camp
 * writes and refreshes members that moved, then walk the candidates and test their actual
 * colliders. Entries refer to each other by index, because entries_ can move in memory as it
 * grows; the role keeps its own index in gridEntry_.
 */
#include "game/roles/RoleGrid.h"

#include <algorithm>
#include <cmath>

#include "game/roles/Role.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderShape.h"

namespace ot {

namespace {

bool IsFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Radius of a sphere about the shape's centre that holds all of it.
float BoundingRadius(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            // Half the box's diagonal, which holds at any rotation: half extents of 3, 4 and 0
            // give 5.
            return glm::length(s.halfExtents);
        case ColliderShape::Kind::Sphere:
            return s.radius;
        case ColliderShape::Kind::Capsule:
            return s.halfSegment + s.radius;
    }
    return 0.0f;
}

bool Contains(std::span<const ECampType> camps, ECampType camp) {
    return std::find(camps.begin(), camps.end(), camp) != camps.end();
}

}  // namespace

RoleGrid::RoleGrid() = default;

RoleGrid::~RoleGrid() {
    for (Entry& e : entries_) {
        // A role may outlive the grid; with -1 its later Remove returns instead of using a stale
        // index.
        if (e.role != nullptr) e.role->gridEntry_ = -1;
    }
}

RoleGrid& RoleGrid::Get() {
    return Engine::Get().GetOrAddSystem<RoleGrid>();
}

RoleGrid* RoleGrid::TryGet() {
    Engine* engine = Engine::TryGet();
    return engine != nullptr ? engine->GetSystem<RoleGrid>() : nullptr;
}

// Camp values outside 0 to kSides - 2 share the last side, so a side need not stand for a single
// camp. FirstInSphere therefore compares the camp itself again.
int RoleGrid::SideOf(ECampType camp) {
    const auto v = static_cast<std::int32_t>(camp);
    return v >= 0 && v < kSides - 1 ? v : kSides - 1;
}

// Shifts the origin to the middle of the grid: 0 gives cell 32, -8 gives 31, and 20 gives
// floor(2.5 + 32) = 34. Positions beyond the edge are clamped, so 300 (69.5) lands in 63. The
// limits are tested on the float because casting an out-of-range value to int is undefined.
int RoleGrid::CellCoord(float v) {
    const float f = std::floor(v / roles::kGridCell + 0.5f * static_cast<float>(roles::kGridCells));
    if (!(f > 0.0f)) return 0;  // also NaN
    if (f >= static_cast<float>(roles::kGridCells - 1)) return roles::kGridCells - 1;
    return static_cast<int>(f);
}

int RoleGrid::CellOf(const Vec3& p) {
    return CellCoord(p.z) * roles::kGridCells + CellCoord(p.x);
}

// --- membership -------------------------------------------------------------------------------

void RoleGrid::Add(Role& role) {
    // A role that is already listed keeps its entry, so a repeated Add changes nothing.
    if (role.gridEntry_ >= 0) return;
    std::int32_t index = 0;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::int32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[static_cast<std::size_t>(index)];
    e = Entry{};
    e.role = &role;
    e.transform = &role.transform();
    role.gridEntry_ = index;
    ReadColliders(e);
    // Join files the entry by its position and reach, so Refresh has to fill them first.
    Refresh(e);
    Join(index, SideOf(role.Camp));
}

void RoleGrid::Remove(Role& role) {
    const std::int32_t index = role.gridEntry_;
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return;
    Leave(index);
    entries_[static_cast<std::size_t>(index)] = Entry{};
    free_.push_back(index);
    role.gridEntry_ = -1;
}

void RoleGrid::Join(std::int32_t index, int side) {
    Entry& e = entries_[static_cast<std::size_t>(index)];
    Side& s = sides_[static_cast<std::size_t>(side)];
    // Cell heads are allocated when a side gets its first member, with -1 for an empty cell.
    // ForEachNear leaves before reading heads when a side has no members.
    if (s.heads.empty()) s.heads.assign(kCells, -1);
    e.side = side;
    e.member = s.members.size();
    s.members.push_back(index);
    // Leave does not lower maxReach when a far-reaching role goes. Too large a value only widens
    // the search; too small a one would miss roles.
    s.maxReach = std::max(s.maxReach, e.reach);
    e.cell = CellOf(e.position);
    Link(index);
}

void RoleGrid::Leave(std::int32_t index) {
    Entry& e = entries_[static_cast<std::size_t>(index)];
    if (e.side < 0) return;
    Unlink(index);
    Side& s = sides_[static_cast<std::size_t>(e.side)];
    // Fills the gap with the last member, so nothing has to shift: removing 4 from [4, 7, 9] gives
    // [9, 7], and entry 9 now records place 0. Without that update its own Leave would later
    // overwrite the wrong slot.
    const std::int32_t last = s.members.back();
    s.members[e.member] = last;
    entries_[static_cast<std::size_t>(last)].member = e.member;
    s.members.pop_back();
    e.side = -1;
}

void RoleGrid::Link(std::int32_t index) {
    Entry& e = entries_[static_cast<std::size_t>(index)];
    std::int32_t& head = sides_[static_cast<std::size_t>(e.side)].heads[static_cast<std::size_t>(e.cell)];
    e.prev = -1;
    e.next = head;
    if (head >= 0) entries_[static_cast<std::size_t>(head)].prev = index;
    head = index;
}

// Finds the list head through e.side and e.cell, so it has to run before either of them changes.
// An entry with prev -1 is the head itself.
void RoleGrid::Unlink(std::int32_t index) {
    Entry& e = entries_[static_cast<std::size_t>(index)];
    if (e.prev >= 0) {
        entries_[static_cast<std::size_t>(e.prev)].next = e.next;
    } else {
        sides_[static_cast<std::size_t>(e.side)].heads[static_cast<std::size_t>(e.cell)] = e.next;
    }
    if (e.next >= 0) entries_[static_cast<std::size_t>(e.next)].prev = e.prev;
    e.prev = e.next = -1;
}

// --- keeping up with the roles ----------------------------------------------------------------

void RoleGrid::ReadColliders(Entry& e) {
    const GameObject& go = e.role->gameObject();
    // The component count serves as the sign that colliders may have come or gone; Refresh and
    // BringUpToDate compare against it.
    e.seenComponents = go.components().size();
    e.colliderCount = 0;
    e.manyColliders = false;
    for (const auto& c : go.components()) {
        auto* collider = dynamic_cast<Collider*>(c.get());
        if (collider == nullptr) continue;
        if (e.colliderCount == roles::kGridColliders) {
            e.manyColliders = true;
            break;
        }
        e.colliders[static_cast<std::size_t>(e.colliderCount++)] = collider;
    }
}

void RoleGrid::Refresh(Entry& e) {
    if (e.role->gameObject().components().size() != e.seenComponents) ReadColliders(e);
    e.position = e.transform->position();
    e.seenVersion = e.transform->worldVersion();
    float reach = 0.0f;
    auto measure = [&](const Collider& c) {
        // Distance from the role's position to the far side of the collider's bounding sphere: a
        // centre 1 away with radius 0.5 gives 1.5. The largest of these becomes the role's reach.
        const ColliderShape s = c.worldShape();
        reach = std::max(reach, glm::length(s.center - e.position) + BoundingRadius(s));
    };
    if (e.manyColliders) {
        for (const auto& c : e.role->gameObject().components()) {
            if (const auto* collider = dynamic_cast<const Collider*>(c.get())) measure(*collider);
        }
    } else {
        for (int i = 0; i < e.colliderCount; ++i) measure(*e.colliders[static_cast<std::size_t>(i)]);
    }
    e.reach = std::isfinite(reach) ? reach : 0.0f;
    // While Add runs, the entry belongs to no side yet, and Join does the filing.
    if (e.side < 0) return;
    Side& s = sides_[static_cast<std::size_t>(e.side)];
    s.maxReach = std::max(s.maxReach, e.reach);
    const int cell = CellOf(e.position);
    if (cell == e.cell) return;
    // Recovers the index from the address, so the argument has to be an element of entries_ and
    // not a copy.
    const auto index = static_cast<std::int32_t>(&e - entries_.data());
    Unlink(index);
    e.cell = cell;
    Link(index);
}

void RoleGrid::AuditSides() {
    seenCampWrites_ = RoleCamp::writes();
    // The write counter does not tell which role was written, so every entry is compared; those
    // whose side is unchanged keep their place.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.role == nullptr) continue;
        const int side = SideOf(e.role->Camp);
        if (side == e.side) continue;
        Leave(static_cast<std::int32_t>(i));
        Join(static_cast<std::int32_t>(i), side);
    }
}

void RoleGrid::BringUpToDate(int side) {
    // Has to come before the member walk, because it can move roles into or out of this side.
    if (RoleCamp::writes() != seenCampWrites_) AuditSides();
    Side& s = sides_[static_cast<std::size_t>(side)];
    // The walk over the members is skipped when no transform has changed since this side last made
    // it.
    if (s.seenChanges == Transform::changeCount()) return;
    s.seenChanges = Transform::changeCount();
    // Refresh moves members between cells, never between sides: the list stays as it is.
    for (const std::int32_t index : s.members) {
        Entry& e = entries_[static_cast<std::size_t>(index)];
        if (e.transform->worldVersion() != e.seenVersion ||
            e.role->gameObject().components().size() != e.seenComponents) {
            Refresh(e);
        }
    }
}

// --- questions --------------------------------------------------------------------------------

template <class Visit>
void RoleGrid::ForEachNear(int side, const Vec3& centre, float radius, Visit&& visit) {
    const Side& s = sides_[static_cast<std::size_t>(side)];
    if (s.members.empty()) return;
    // A role can be hit when its position lies within the radius plus its reach; a little more
    // keeps rounding at the edges on the safe side.
    float reach = radius + s.maxReach;
    reach += 1e-3f + reach * 1e-5f;
    // With radius 8, maxReach 1 and the centre at the origin, reach is just over 9, so x and z
    // each run from cell 30 to 33. That makes 16 cells, and a side with 16 members or fewer is
    // walked as a list instead.
    const int x0 = CellCoord(centre.x - reach);
    const int x1 = CellCoord(centre.x + reach);
    const int z0 = CellCoord(centre.z - reach);
    const int z1 = CellCoord(centre.z + reach);
    const auto cells = static_cast<std::size_t>(x1 - x0 + 1) * static_cast<std::size_t>(z1 - z0 + 1);
    if (cells >= s.members.size()) {
        // Fewer roles than cells to look at: every member is the cheaper walk.
        for (const std::int32_t index : s.members) visit(entries_[static_cast<std::size_t>(index)]);
        return;
    }
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const std::size_t cell = static_cast<std::size_t>(z) * roles::kGridCells + static_cast<std::size_t>(x);
            for (std::int32_t i = s.heads[cell]; i >= 0; i = entries_[static_cast<std::size_t>(i)].next) {
                // These are candidates only, and some may lie outside the sphere; the visitor has
                // to test them. It must not add, remove or relink entries, since the loop reads
                // next afterwards.
                visit(entries_[static_cast<std::size_t>(i)]);
            }
        }
    }
}

// Tests one role's colliders against the sphere and updates hit when one of them beats what it
// already holds. The result therefore depends on what the caller passes in: a shared hit compares
// roles with each other, a fresh one finds this role's own first collider.
bool RoleGrid::FirstCollider(const Entry& e, const Vec3& centre, float radius, std::uint32_t layerMask,
                             Hit& hit) const {
    bool better = false;
    auto test = [&](const Collider& c) {
        if (!c.isActiveAndEnabled()) return;
        const int layer = c.gameObject().layer();
        if ((layerMask & (1u << layer)) == 0) return;
        const float d = c.worldShape().DistanceTo(centre);
        // Written as a negated comparison so that a NaN distance is rejected too.
        if (!(d <= radius) || !hit.Beats(d, c.instanceId())) return;
        hit.distance = d;
        hit.order = c.instanceId();
        hit.found = true;
        better = true;
    };
    if (e.manyColliders) {
        for (const auto& c : e.role->gameObject().components()) {
            if (const auto* collider = dynamic_cast<const Collider*>(c.get())) test(*collider);
        }
    } else {
        for (int i = 0; i < e.colliderCount; ++i) test(*e.colliders[static_cast<std::size_t>(i)]);
    }
    return better;
}

Role* RoleGrid::FirstInSphere(const Vec3& centre, float radius, std::uint32_t layerMask,
                              std::span<const ECampType> camps) {
    if (!IsFinite(centre) || !std::isfinite(radius) || radius < 0.0f) return nullptr;
    // Shared by all the sides asked, so a later role replaces the found one only through a
    // collider that beats the best so far.
    Hit best;
    Role* found = nullptr;
    unsigned asked = 0;
    for (const ECampType camp : camps) {
        const int side = SideOf(camp);
        // Camps that map to the same side are answered by one walk; the bit for side 2, for
        // example, is 4.
        if ((asked & (1u << side)) != 0) continue;
        asked |= 1u << side;
        BringUpToDate(side);
        ForEachNear(side, centre, radius, [&](const Entry& e) {
            Role* r = e.role;
            // A corpse stays 5 s before it vanishes; chasing or shooting it wastes the fight.
            if (r->IsDead() || !Contains(camps, r->Camp)) return;
            if (FirstCollider(e, centre, radius, layerMask, best)) found = r;
        });
    }
    return found;
}

// A collider has to touch the sphere for a role to count, but the winner is chosen by the distance
// to its position. If A has its collider at 1.0 and its position at 1.5, and B has 1.2 and 1.4, B
// wins here although A's collider is nearer. All sides are searched, and dead roles are not left
// out.
Role* RoleGrid::NearestInSphere(const Vec3& centre, float radius, std::uint32_t layerMask, const Role* except) {
    if (!IsFinite(centre) || !std::isfinite(radius) || radius < 0.0f) return nullptr;
    Role* best = nullptr;
    float bestDistance = 0.0f;
    Hit bestFirst;
    for (int side = 0; side < kSides; ++side) {
        BringUpToDate(side);
        ForEachNear(side, centre, radius, [&](const Entry& e) {
            if (e.role == except) return;
            Hit first;
            if (!FirstCollider(e, centre, radius, layerMask, first)) return;
            const float d = glm::distance(centre, e.transform->position());
            // Equal distances: the role the overlap lists first, as a scan of its list would keep.
            const bool closer =
                best == nullptr || d < bestDistance ||
                (d == bestDistance && (first.distance < bestFirst.distance ||
                                       (first.distance == bestFirst.distance && first.order < bestFirst.order)));
            if (!closer) return;
            best = e.role;
            bestDistance = d;
            bestFirst = first;
        });
    }
    return best;
}

}  // namespace ot
