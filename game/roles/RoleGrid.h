#pragma once
// The roles of the running game on a uniform grid over the ground, one grid per side, so a range
// question costs the cells and the sides it asks about instead of every collider in the world.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "game/roles/ECampType.h"
#include "game/roles/RoleConstants.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"

namespace ot {

class Collider;
class Role;
class Transform;

/// Installed on first use (Get). Roles join when they wake and leave when they are destroyed; a
/// question first brings the asked sides up to date (roles that moved change cells, roles whose
/// side was written change grids). Answers are those of a sphere overlap of the physics world on
/// the same layers: the colliders of a role's own object, active and enabled, nearest surface
/// first, ties to the collider made first. Nothing is allocated by a question.
class RoleGrid final : public EngineSystem {
public:
    RoleGrid();
    ~RoleGrid() override;

    /// The running engine's grid, installed on first use.
    static RoleGrid& Get();
    /// The running engine's grid, or null when there is no engine or no grid yet.
    static RoleGrid* TryGet();

    void Add(Role& role);
    void Remove(Role& role);
    std::size_t roleCount() const { return entries_.size() - free_.size(); }

    /// The living role of one of `camps` whose collider on `layerMask` comes first in a sphere
    /// overlap at `centre`, or null (also for a radius below 0 or anything not finite).
    Role* FirstInSphere(const Vec3& centre, float radius, std::uint32_t layerMask, std::span<const ECampType> camps);
    /// Among roles (any side, living or not, `except` left out) with a collider on `layerMask` in
    /// the sphere, the one whose position is nearest `centre`; ties go to the one the overlap
    /// lists first. Null when there is none.
    Role* NearestInSphere(const Vec3& centre, float radius, std::uint32_t layerMask, const Role* except);

private:
    static constexpr int kSides = 5;  // Unset, Player, Member, Enemy, and any other value
    static constexpr int kCells = roles::kGridCells * roles::kGridCells;

    struct Entry {
        Role* role = nullptr;
        Transform* transform = nullptr;
        Vec3 position{0.0f};
        float reach = 0.0f;  // farthest point of its colliders from its position
        std::uint32_t seenVersion = 0;
        std::size_t seenComponents = 0;
        std::array<Collider*, roles::kGridColliders> colliders{};
        int colliderCount = 0;
        bool manyColliders = false;
        int side = -1;
        int cell = -1;
        std::int32_t prev = -1;  // neighbours in its cell
        std::int32_t next = -1;
        std::size_t member = 0;  // index in its side's member list
    };
    struct Side {
        std::vector<std::int32_t> members;
        std::vector<std::int32_t> heads;  // first entry of each cell, -1 when empty
        std::uint64_t seenChanges = ~std::uint64_t{0};
        float maxReach = 0.0f;
    };
    // The best answer so far: nearest surface, then the collider made first.
    struct Hit {
        float distance = 0.0f;
        std::uint64_t order = 0;
        bool found = false;
        bool Beats(float d, std::uint64_t o) const { return !found || d < distance || (d == distance && o < order); }
    };

    static int SideOf(ECampType camp);
    static int CellOf(const Vec3& p);
    static int CellCoord(float v);

    void Join(std::int32_t index, int side);
    void Leave(std::int32_t index);
    void Link(std::int32_t index);
    void Unlink(std::int32_t index);
    void Refresh(Entry& e);
    void ReadColliders(Entry& e);
    void BringUpToDate(int side);
    void AuditSides();
    /// The overlap's first collider of this role within `radius` of `centre`, if any.
    bool FirstCollider(const Entry& e, const Vec3& centre, float radius, std::uint32_t layerMask, Hit& hit) const;
    template <class Visit>
    void ForEachNear(int side, const Vec3& centre, float radius, Visit&& visit);

    std::vector<Entry> entries_;
    std::vector<std::int32_t> free_;
    std::array<Side, kSides> sides_;
    std::uint64_t seenCampWrites_ = 0;
};

}  // namespace ot
