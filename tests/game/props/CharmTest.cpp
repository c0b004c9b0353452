// Charms and placed magic objects with the real physics: where the earth charm raises its wall,
// the wall's two lives, what breaks it, copies that are not launched, destroy effects, shields.
#include <gtest/gtest.h>

#include "game/data/PropCfg.h"
#include "game/props/BaseProp.h"
#include "game/props/Plasma.h"
#include "game/props/Shield.h"
#include "game/props/StoneShield.h"
#include "game/props/SummonCharm.h"
#include "game/props/SwordRain.h"
#include "game/props/TerraCharm.h"
#include "game/props/WeaponTest.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace ot::test {
namespace {

// Prop ids that Arm, PropRow and DamageTo use to pick a row of the prop data, so they have to
// agree with that data.
constexpr std::int32_t kShotgun = 1, kRpg = 2, kPistol = 4, kPlasma = 9, kEarthCharm = 11;
constexpr std::int32_t kOldMan = 3, kBigZombie = 4;

class CharmTest : public WeaponTest {
protected:
    // Counts through Transform because a game object has exactly one, so each object counts once.
    // Passing true takes in inactive objects too.
    std::size_t ObjectsNamed(const std::string& name) {
        std::size_t n = 0;
        for (Transform* t : FindObjectsOfType<Transform>(true)) n += t->gameObject().name() == name ? 1 : 0;
        return n;
    }
    // Returns one wall, or null when there is none, so it suits tests that keep a single wall in
    // the scene. The name hides the two-argument Wall that builds a plain obstacle for the weapon
    // tests.
    StoneShield* Wall() { return FindObjectOfType<StoneShield>(); }
    /// The caster raises a wall ahead (facing +x) and the wall finishes rising untouched.
    StoneShield& RaisedWall(Role& caster) {
        Arm<SummonCharm>(caster, kEarthCharm, 5, 90.0f);
        EXPECT_TRUE(caster.UseProp());
        RunFor(0.8f);
        // A non-fatal check, because the ASSERT macros return without a value and cannot be used
        // in a function that returns a reference.
        EXPECT_NE(Wall(), nullptr);
        return *Wall();
    }
};

TEST_F(CharmTest, the_earth_charm_raises_its_wall_one_unit_beyond_the_casters_front_on_the_ground) {
    LoadWeaponScene();
    // The caster stands 1.5 units up, so a wall that copied the caster's height would fail the
    // ground check below.
    Role& caster = SpawnRole({2, 1.5f, 3}, ECampType::Member, kOldMan);
    SummonCharm& charm = Arm<SummonCharm>(caster, kEarthCharm, 5, 90.0f);
    EXPECT_EQ(charm.type, ESummonType::Forward);
    ASSERT_TRUE(caster.UseProp());
    StoneShield* wall = Wall();
    ASSERT_NE(wall, nullptr);
    // At 90 degrees the caster faces +x, so the largest x of its collider bounds is its front. No
    // step has run since the use, so the wall has to be in place as soon as UseProp returns.
    const Vec3 front = caster.roleCollider->bounds().max;
    EXPECT_NEAR(wall->transform().position().x, front.x + 1.0f, 1e-3f);
    EXPECT_NEAR(wall->transform().position().z, 3.0f, 1e-3f);
    EXPECT_FLOAT_EQ(wall->transform().position().y, 0.0f) << "on the ground whatever the caster's height";
    // The identity rotation: the wall does not take over the caster's 90 degree turn.
    EXPECT_EQ(wall->transform().rotation(), Quat(1, 0, 0, 0));
    EXPECT_EQ(wall->ownerProp.get(), &charm);
    EXPECT_TRUE(wall->boxCollider->isTrigger()) << "rising";
    EXPECT_EQ(wall->gameObject().layer(), LayerMask::NameToLayer("PropObstacleMask"));
}

TEST_F(CharmTest, a_rising_wall_hurts_and_throws_only_the_first_role_it_meets_and_then_vanishes) {
    LoadWeaponScene();
    Role& caster = SpawnRole({0, 0, 0}, ECampType::Member, kOldMan);
    Role& first = SpawnRole({1.3f, 0, -0.3f}, ECampType::Enemy, kBigZombie);
    // Both zombies stand at the same x, a little to either side of the caster's line, so the
    // rising wall can reach either of them.
    Role& second = SpawnRole({1.3f, 0, 0.4f}, ECampType::Enemy, kBigZombie);
    Arm<SummonCharm>(caster, kEarthCharm, 5, 90.0f);
    ASSERT_TRUE(caster.UseProp());
    // The Ref turns false once the object is destroyed, which lets the test see the wall go
    // without touching freed memory.
    Ref<GameObject> wall(&Wall()->gameObject());
    caster.PropComp->ClearHandProp();  // a charm used up by its last use: the wall stands on its own
    Step(2);
    const float damage = DamageTo(first, kEarthCharm);
    // Which zombie the physics reports first is not fixed, so the test reads it from the health.
    // Both are the same kind with 200 health, so the damage worked out for one holds for the
    // other.
    const bool firstHurt = Health(first) < 200.0f;
    Role& hurt = firstHurt ? first : second;
    Role& spared = firstHurt ? second : first;
    EXPECT_FLOAT_EQ(Health(hurt), 200.0f - damage);
    EXPECT_TRUE(hurt.rigidBody->useGravity()) << "thrown";
    EXPECT_GT(glm::length(hurt.rigidBody->velocity()), 0.5f);
    EXPECT_FLOAT_EQ(Health(spared), 200.0f) << "one role per wall";
    // Gravity is off for a role that stands and comes on when it is thrown, so this shows the
    // second zombie was not touched.
    EXPECT_FALSE(spared.rigidBody->useGravity());
    EXPECT_FLOAT_EQ(Health(caster), 50.0f);
    // The hit fell within the two steps above. After 0.15 s more the 0.2 s are not yet over;
    // another 0.1 s makes at least 0.25 s, which is past them.
    RunFor(0.15f);
    EXPECT_TRUE(wall);
    RunFor(0.1f);
    EXPECT_FALSE(wall) << "gone 0.2 s after it hurt someone";
    EXPECT_EQ(ObjectsNamed("rock_debris"), 1u) << "its destroy effect plays";
}

TEST_F(CharmTest, a_risen_wall_stands_solid_until_a_hit_stronger_than_its_defence) {
    struct Case {
        const char* name;
        std::int32_t gun;
        bool breaks;
    } const cases[] = {{"pistol, 20 damage", kPistol, false},
                       {"rocket: explosions hit roles only", kRpg, false},
                       {"shotgun, 55 damage", kShotgun, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case runs in the fresh fixture; later ones restart the engine, so no wall or
        // debris carries over.
        if (&c != cases) Restart();
        LoadWeaponScene();
        Role& caster = SpawnRole({0, 0, -6}, ECampType::Member, kOldMan);
        StoneShield& wall = RaisedWall(caster);
        EXPECT_FALSE(wall.boxCollider->isTrigger()) << "solid once risen";
        EXPECT_FALSE(wall.bInHurtPart);
        // These two bounds keep the table meaningful: with a defence from 20 up to just under 55,
        // the pistol's 20 is not stronger and the shotgun's 55 is.
        ASSERT_LT(wall.defense, 55.0f);
        ASSERT_GE(wall.defense, 20.0f);
        // Taken before the shot, because the wall reference dangles once a shot has broken the
        // wall.
        Ref<GameObject> wallObject(&wall.gameObject());
        const Vec3 at = wall.transform().position();
        Role& shooter = SpawnRole({at.x - 0.32f, 0, at.z - 6}, ECampType::Member, kOldMan);
        Arm(shooter, c.gun);
        // Shooter and zombie stand 6 units on either side of the wall, so a shot that got past it
        // would show in the zombie's health.
        Role& behind = SpawnRole({at.x, 0, at.z + 6}, ECampType::Enemy, kBigZombie);
        ASSERT_TRUE(shooter.UseProp());
        RunFor(0.8f);
        EXPECT_EQ(static_cast<bool>(wallObject), !c.breaks);
        EXPECT_FLOAT_EQ(Health(behind), 200.0f) << "the wall stopped the shot";
        EXPECT_EQ(ObjectsNamed("rock_debris"), c.breaks ? 1u : 0u);
    }
}

TEST_F(CharmTest, a_copy_that_is_not_launched_runs_no_rule_and_magic_without_a_destroy_effect_goes_quietly) {
    LoadWeaponScene();
    // A terra charm places its template where the template stands, without launching it.
    GameObject& holder = Make("terra");
    TerraCharm& terra = holder.AddComponent<TerraCharm>();
    GameObject* tpl = Resources::Load("Prefabs/Magic/stone_wall");
    ASSERT_NE(tpl, nullptr);
    terra.magicEntity = tpl;
    terra.Init(&props(), 99, &PropRow(kEarthCharm));
    ASSERT_TRUE(terra.Use());
    StoneShield* copy = Wall();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().position(), tpl->transform().position());
    // Launching is what sets ownerProp, as the rain below shows, so null here proves that the copy
    // was not launched.
    EXPECT_EQ(copy->ownerProp.get(), nullptr);
    EXPECT_FALSE(copy->GetComponent<BoxCollider>()->isTrigger()) << "a plain solid block";
    Role& zombie = SpawnRole(copy->transform().position() + Vec3(0, 0, 2), ECampType::Enemy, kBigZombie);
    RunFor(1.0f);
    EXPECT_FLOAT_EQ(Health(zombie), 200.0f);

    // Magic with no rule of its own: a destroy effect when it has one, silence otherwise.
    for (bool withEffect : {true, false}) {
        GameObject& go = Make("rain");
        SwordRain& rain = go.AddComponent<SwordRain>();
        if (withEffect) rain.destroyEffect = Resources::Load("Prefabs/Effects/rock_debris");
        rain.Lanuch(&terra);
        EXPECT_EQ(rain.ownerProp.get(), &terra);
        Destroy(&go);
        // Destruction is completed by the step, and the destroy effect appears with it.
        Step();
        EXPECT_EQ(ObjectsNamed("rock_debris"), withEffect ? 1u : 0u);
        // Gives the debris of the first round time to vanish; otherwise the second round would
        // count it and not find zero.
        RunFor(1.0f);
    }
    // A missing destroy effect is a valid setting and must not be logged as an error.
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

TEST_F(CharmTest, a_wall_standing_when_the_scene_closes_leaves_nothing_behind) {
    LoadWeaponScene();
    Role& caster = SpawnRole({0, 0, 0}, ECampType::Member, kOldMan);
    RaisedWall(caster);
    // Shutdown destroys the wall, and a destroyed wall makes debris, so the closing scene has to
    // get rid of objects made during its own teardown.
    engine().Shutdown();
    EXPECT_TRUE(Scene::Current().roots().empty()) << "not even the debris its going made";
}

TEST_F(CharmTest, a_shielded_role_takes_no_harm_until_the_shield_runs_out) {
    LoadWeaponScene();
    Role& gunner = SpawnRole({0, 0, 0}, ECampType::Enemy, kOldMan);
    Role& guarded = SpawnRole({0.3f, 0, 5}, ECampType::Player, kBigZombie);
    Plasma& beam = Arm<Plasma>(gunner, kPlasma);
    // A copy of the row, so that the 2 s duration does not alter the shared prop data.
    PropCfg row = PropRow(kEarthCharm);
    row.DuringTime = 2.0f;
    GameObject& holder = Make("shield");
    Shield& shield = holder.AddComponent<Shield>();
    shield.effect = Resources::Load("Prefabs/Effects/shield_bubble");
    shield.Init(&guarded, row);
    EXPECT_TRUE(guarded.IsInvincible);
    ASSERT_NE(shield.effectObj.get(), nullptr);
    Ref<GameObject> bubble = shield.effectObj;
    EXPECT_LT(glm::distance(bubble->transform().position(), guarded.transform().position()), 1e-4f);

    ASSERT_TRUE(gunner.UseProp());
    RunFor(0.5f);
    EXPECT_TRUE(beam.endEffect->activeSelf()) << "the beam is on it";
    // The beam has to be off before the shield ends, or it would hurt the role ahead of the health
    // check after the second use.
    gunner.StopUseProp();
    guarded.BeBombed(guarded.transform().position(), 10.0f, 1.0f);
    EXPECT_FLOAT_EQ(Health(guarded), 200.0f) << "beams leave it unharmed";
    // With the 0.5 s above this makes 2.1 s, just past the 2 s duration.
    RunFor(1.6f);
    EXPECT_FALSE(bubble) << "the shield and its effect end after DuringTime";
    EXPECT_FALSE(guarded.IsInvincible);
    ASSERT_TRUE(gunner.UseProp());
    // The plasma hits within UseProp itself and no step follows before the release, so exactly one
    // hit is expected.
    EXPECT_FLOAT_EQ(Health(guarded), 200.0f - DamageTo(guarded, kPlasma)) << "it hurts again";
    gunner.StopUseProp();
}

}  // namespace
}  // namespace ot::test
