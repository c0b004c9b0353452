// The role grid: roles found where they stand as they move between cells, left out when dead
// (for the camp questions) or destroyed, found across cell borders and by radii wider than the
// grid, and the same answers as a sphere overlap of the physics world on random layouts.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "game/data/GameContext.h"
#include "game/roles/GameSceneTest.h"
#include "game/roles/RoleConstants.h"
#include "game/roles/RoleGrid.h"
#include "platform/core/ProjectSettings.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace ot::test {
namespace {

// Roles are spawned into a fresh scene, and the grid is asked which of them a sphere touches. The
// answers are held against roles named by hand, and against two helpers that work them out again
// from a physics overlap. The first-role answer depends on the order in which the overlap lists
// its hits, so the comparison checks order as well as membership. Many questions follow a move, a
// death or a change of side with no frame in between, so the grid has to reflect the present state
// of the roles and not that of the last frame.
class RoleGridTest : public GameSceneTest {
protected:
    static RoleGrid& grid() { return RoleGrid::Get(); }
    // A call that names no camps asks for Player roles, so enemies and members standing in the
    // sphere do not count.
    static Role* First(const Vec3& at, float radius, std::vector<ECampType> camps = {ECampType::Player}) {
        return grid().FirstInSphere(at, radius, GameContext::RoleLayerMask, camps);
    }
    // What the range tasks asked the physics world before the grid: the first collider of the
    // overlap whose object carries a living role of one of the camps.
    static Role* OverlapFirst(const Vec3& at, float radius, std::uint32_t mask, const std::vector<ECampType>& camps) {
        std::vector<Collider*> hits;
        Physics::OverlapSphere(at, radius, mask, hits);
        for (Collider* c : hits) {
            Role* r = c->GetComponent<Role>();
            // With a wide mask the overlap also lists colliders that carry no role, so the null
            // test has to come before IsDead.
            if (r == nullptr || r->IsDead()) continue;
            for (ECampType camp : camps) {
                if (r->Camp == camp) return r;
            }
        }
        return nullptr;
    }
    // GetNearestRole as it was: the nearest other role among those the overlap lists.
    static Role* OverlapNearest(const Role& self, float radius, std::uint32_t mask) {
        std::vector<Collider*> hits;
        const Vec3 here = self.transform().position();
        Physics::OverlapSphere(here, radius, mask, hits);
        Role* best = nullptr;
        float bestDistance = 0.0f;
        for (Collider* c : hits) {
            Role* r = c->GetComponent<Role>();
            if (r == nullptr || r == &self) continue;
            const float d = glm::distance(here, r->transform().position());
            // The strict comparison keeps the first listed of two equally distant roles. The
            // random layouts put some roles on one spot, so the grid has to break ties the same
            // way.
            if (best == nullptr || d < bestDistance) {
                best = r;
                bestDistance = d;
            }
        }
        return best;
    }
    static void Kill(Role& role) {
        PropCfg cfg;
        cfg.PropType = 4;
        cfg.Damage = 100000;
        role.BeHit(nullptr, cfg);
    }
};

TEST_F(RoleGridTest, a_role_moving_between_cells_is_found_where_it_stands_and_no_longer_where_it_was) {
    LoadScene();
    Role& runner = SpawnRole({1, 0, 1}, ECampType::Player);
    // The enemy stands near the same sphere, so the camp filter is tested along with the distance.
    SpawnRole({3, 0, 1}, ECampType::Enemy);
    Step();
    EXPECT_EQ(First({0, 0, 0}, 3.0f), &runner);
    EXPECT_EQ(First({0, 0, 0}, 3.0f, {ECampType::Member}), nullptr) << "nobody of that side";

    const float cell = roles::kGridCell;
    // The first move changes x, the second only z, and the third goes to negative x. The second
    // stop lies on a whole multiple of the cell size, the others inside a cell.
    const Vec3 stops[] = {{cell * 3.5f, 0, 1}, {cell * 3.5f, 0, -cell * 5.0f}, {-cell * 2.2f, 0, cell * 0.5f}};
    Vec3 was{1, 0, 1};
    for (const Vec3& to : stops) {
        runner.transform().SetPosition(to);  // no frame in between: the question sees the move
        EXPECT_EQ(First(to, 1.0f), &runner) << to.x << "," << to.z;
        EXPECT_EQ(First(was, 1.0f), nullptr) << "left " << was.x << "," << was.z;
        was = to;
        Step();
        EXPECT_EQ(First(runner.transform().position(), 1.0f), &runner) << "after a frame near " << to.x << "," << to.z;
        // The frame may have shifted the body a little, so the spot to be left next is read back
        // instead of taken from the stop.
        was = runner.transform().position();
    }
    runner.Camp = ECampType::Member;  // changed sides without moving
    EXPECT_EQ(First(was, 1.0f), nullptr);
    EXPECT_EQ(First(was, 1.0f, {ECampType::Member}), &runner);
}

TEST_F(RoleGridTest, a_dead_role_is_left_out_of_camp_questions_and_a_destroyed_one_out_of_every_question) {
    LoadScene();
    Role& self = SpawnRole({0, 0, 0}, ECampType::Enemy);
    Role& near = SpawnRole({1.5f, 0, 0}, ECampType::Player);
    Role& far = SpawnRole({4, 0, 0}, ECampType::Player);
    Step();
    // The count is taken with all three alive. It must stay the same after a death and fall by
    // exactly two once two objects are destroyed.
    const std::size_t before = grid().roleCount();
    EXPECT_EQ(First({0, 0, 0}, 6.0f), &near);

    Kill(near);
    ASSERT_TRUE(near.IsDead());
    EXPECT_EQ(First({0, 0, 0}, 6.0f), &far) << "a corpse is not worth chasing";
    EXPECT_EQ(self.GetNearestRole(6.0f), &near) << "the nearest role counts corpses, as it always did";
    EXPECT_EQ(grid().roleCount(), before);

    Destroy(&near.gameObject());
    Destroy(&far.gameObject());
    Step();
    EXPECT_EQ(grid().roleCount(), before - 2);
    EXPECT_EQ(First({0, 0, 0}, 6.0f), nullptr);
    // The asking role is still in the grid, so a null answer also shows that it does not find
    // itself.
    EXPECT_EQ(self.GetNearestRole(6.0f), nullptr);
}

TEST_F(RoleGridTest, a_question_across_a_cell_border_and_one_wider_than_the_grid_find_their_roles) {
    LoadScene();
    const float cell = roles::kGridCell;
    // Half the side of the whole grid, which is how far it reaches from the origin along x and z.
    // The outside role stands at three and minus two times this.
    const float edge = roles::kGridCell * roles::kGridCells * 0.5f;
    Role& justPast = SpawnRole({cell + 0.6f, 0, 0}, ECampType::Player);  // the role box is 0.6 deep
    Role& outside = SpawnRole({edge * 3.0f, 0, -edge * 2.0f}, ECampType::Member);
    Step();
    // Positions are read after the frame, so that the radii below fit where the roles really
    // stand.
    const Vec3 past = justPast.transform().position();
    const Vec3 far = outside.transform().position();
    struct Case {
        const char* what;
        Vec3 centre;
        float radius;
        std::vector<ECampType> camps;
        Role* expected;
    };
    // With the role at cell + 0.6, the first radius is 0.6 + 0.05 = 0.65, which reaches from one
    // cell to the role's own x in the next. A radius of 0.01 ends at cell - 0.04, still short of
    // the border. The role outside is about 3.6 edges from the origin, well within 10. At 1e30 the
    // squared radius no longer fits a float, and both roles qualify: the one spawned first wins
    // although Member is named first.
    const Case cases[] = {
        {"from the cell before the border",
         {cell - 0.05f, 0.9f, past.z},
         past.x - cell + 0.05f,
         {ECampType::Player},
         &justPast},
        {"from the cell before, too short to reach", {cell - 0.05f, 0.9f, past.z}, 0.01f, {ECampType::Player}, nullptr},
        {"exactly on the border", {cell, 0.9f, past.z}, past.x - cell, {ECampType::Player}, &justPast},
        {"beyond the grid, asked from the origin", {0, 0, 0}, edge * 10.0f, {ECampType::Member}, &outside},
        {"beyond the grid, asked from beyond it", far + Vec3(0, 0.9f, 0), 1.0f, {ECampType::Member}, &outside},
        {"beyond the grid, out of a small reach", {edge, 0, 0}, 5.0f, {ECampType::Member}, nullptr},
        {"a radius larger than everything", {0, 0, 0}, 1e30f, {ECampType::Member, ECampType::Player}, &justPast},
        {"a radius below zero", {0, 0, 0}, -1.0f, {ECampType::Player}, nullptr},
        {"an infinite radius", {0, 0, 0}, std::numeric_limits<float>::infinity(), {ECampType::Player}, nullptr},
        {"a centre that is not a number",
         {std::numeric_limits<float>::quiet_NaN(), 0, 0},
         5.0f,
         {ECampType::Player},
         nullptr},
    };
    for (const Case& c : cases) {
        // The written answer and the overlap are checked separately, so an error shared by grid
        // and overlap still shows.
        EXPECT_EQ(grid().FirstInSphere(c.centre, c.radius, GameContext::RoleLayerMask, c.camps), c.expected) << c.what;
        EXPECT_EQ(grid().FirstInSphere(c.centre, c.radius, GameContext::RoleLayerMask, c.camps),
                  OverlapFirst(c.centre, c.radius, GameContext::RoleLayerMask, c.camps))
            << c.what << ": as the overlap";
    }
}

// Random crowds (some dead, some with their box switched off, some moved after the last frame,
// some on another layer) and random questions: the grid answers as the overlap does.
TEST_F(RoleGridTest, answers_match_a_sphere_overlap_of_the_physics_world_on_random_layouts) {
    // Fixed seeds make a failing layout repeatable, and the failure message names the seed.
    const std::uint32_t seeds[] = {1, 7, 42, 1234, 99991};
    const int ignoreRaycast = LayerMask::NameToLayer("Ignore Raycast");
    for (const std::uint32_t seed : seeds) {
        LoadScene();
        std::uint32_t s = seed;
        // A xorshift generator: seed 1 gives 270369 as its first number. A state of zero would
        // stay zero for good, so the seeds must not be zero.
        auto next = [&s] {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            return s;
        };
        auto range = [&](float lo, float hi) {
            // The fraction moves in steps of 1/10000 and ends at 0.9999. For range(-30, 30), a
            // draw of 270369 leaves 369, so the result is -30 + 60 * 0.0369 = -27.786.
            return lo + (hi - lo) * static_cast<float>(next() % 10000u) / 10000.0f;
        };
        const ECampType camps[] = {ECampType::Unset, ECampType::Player, ECampType::Member, ECampType::Enemy};
        std::vector<Role*> roles;
        for (int i = 0; i < 40; ++i) {
            // Mostly in a crowd near the origin, a few far out (beyond the grid too); some on one spot.
            const float spread = i % 8 == 0 ? 400.0f : 30.0f;
            Vec3 at{range(-spread, spread), 0, range(-spread, spread)};
            // Roles 5, 18 and 31 take the place of the one before them, which makes exact distance
            // ties.
            if (i % 13 == 5 && !roles.empty()) at = roles.back()->transform().position();
            roles.push_back(&SpawnRole(at, camps[next() % 4u]));
        }
        Step();
        // These changes come after the last frame and no other follows, so the grid must notice
        // deaths, disabled boxes, moves and layer changes by itself. Rolls 4 to 9 leave a role as
        // it was.
        for (Role* r : roles) {
            const std::uint32_t roll = next() % 10u;
            if (roll == 0) Kill(*r);
            if (roll == 1) r->roleCollider->SetEnabled(false);
            if (roll == 2) r->transform().SetPosition(r->transform().position() + Vec3(range(-9, 9), 0, range(-9, 9)));
            if (roll == 3 && ignoreRaycast >= 0) r->gameObject().SetLayer(ignoreRaycast);
        }
        const std::uint32_t masks[] = {GameContext::RoleLayerMask, ~0u, 1u << 0};
        for (int q = 0; q < 60; ++q) {
            const Vec3 centre{range(-40, 40), range(0, 2), range(-40, 40)};
            const float radius = q % 10 == 0 ? range(50, 600) : range(0, 12);
            // A second camp is added to every third question and may repeat the first. Those
            // questions use the first mask, because the mask also goes by q % 3.
            std::vector<ECampType> wanted{camps[next() % 4u]};
            if (q % 3 == 0) wanted.push_back(camps[next() % 4u]);
            const std::uint32_t mask = masks[static_cast<std::size_t>(q) % 3];
            EXPECT_EQ(grid().FirstInSphere(centre, radius, mask, wanted), OverlapFirst(centre, radius, mask, wanted))
                << "seed " << seed << " question " << q;
            // The asker may be dead, disabled or on another layer by now. It still asks from its
            // own position and is left out of the answer.
            const Role& asker = *roles[static_cast<std::size_t>(q) % roles.size()];
            const Vec3 here = asker.transform().position();
            EXPECT_EQ(grid().NearestInSphere(here, radius, mask, &asker), OverlapNearest(asker, radius, mask))
                << "seed " << seed << " nearest " << q;
        }
    }
}

}  // namespace
}  // namespace ot::test
