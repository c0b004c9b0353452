// Firearms and their bullets with the real physics: shots, recoil, pass-through of the shooter,
// walls, ranges, the gatling's step timing and pool, the laser's reach, the rocket's blast.
#include <gtest/gtest.h>

#include <vector>

#include "game/props/Gatlin.h"
#include "game/props/GatlinBullet.h"
#include "game/props/ParticleEffect.h"
#include "game/props/Plasma.h"
#include "game/props/RPG.h"
#include "game/props/RPGBullet.h"
#include "game/props/ShotGun.h"
#include "game/props/WeaponTest.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"

namespace ot::test {
namespace {

// Prop ids for the weapons. The role kinds below also fix the starting health these tests rely on:
// 50 for the old man, 200 for the big zombie and 1000 for the boss.
constexpr std::int32_t kShotgun = 1, kRpg = 2, kPistol = 4, kPlasma = 9, kGatlin = 12;
constexpr std::int32_t kOldMan = 3, kBigZombie = 4, kBoss = 7;

/// Counts the physics steps, so a test can tell how many a beam has lived through.
class StepCounter : public Behaviour {
public:
    // Public so that a test can set it back to zero at the moment from which it wants to count.
    int steps = 0;

protected:
    // FixedUpdate runs once per physics step, however many steps a frame contains.
    void FixedUpdate() override { ++steps; }
};

class FirearmTest : public WeaponTest {
protected:
    // Pooled bullets exist while idle, so the search takes in inactive objects and then keeps
    // those active in the scene, which are the ones in flight.
    std::vector<GatlinBullet*> LiveBullets() {
        std::vector<GatlinBullet*> live;
        for (GatlinBullet* b : FindObjectsOfType<GatlinBullet>(true)) {
            if (b->gameObject().activeInHierarchy()) live.push_back(b);
        }
        return live;
    }
    // Counts idle pooled bullets as well, which shows whether firing made new ones or the pool has
    // gone.
    std::size_t AllBullets() { return FindObjectsOfType<GatlinBullet>(true).size(); }
    std::size_t ObjectsNamed(const std::string& name) {
        std::size_t n = 0;
        for (Transform* t : FindObjectsOfType<Transform>(true)) n += t->gameObject().name() == name ? 1 : 0;
        return n;
    }
};

TEST_F(FirearmTest, a_shotgun_shot_recoils_flashes_and_its_bullet_hits_once_and_is_released) {
    LoadWeaponScene();
    Role& shooter = SpawnRole({0, 0, 0}, ECampType::Member, kOldMan);
    Role& zombie = SpawnRole({0, 0, 6}, ECampType::Enemy, kBigZombie);
    ShotGun& gun = Arm<ShotGun>(shooter, kShotgun);
    ASSERT_NE(gun.socketEffect.get(), nullptr);
    EXPECT_FALSE(gun.socketEffect->activeSelf()) << "no flash at rest";
    // Taken before the shot, since the recoil moves the gun and its front point with it.
    const Vec3 muzzle = gun.frontPoint->position();

    ASSERT_TRUE(shooter.UseProp());
    ASSERT_EQ(LiveBullets().size(), 1u);
    GatlinBullet* bullet = LiveBullets().front();
    // The bullet is destroyed after its hit, so the raw pointer is good only until time runs on;
    // the Ref is what can be asked later.
    Ref<GameObject> bulletObject(&bullet->gameObject());
    EXPECT_LT(glm::distance(bullet->transform().position(), muzzle), 1e-4f);
    EXPECT_GT(bullet->velocity.z, 30.0f) << "along the barrel, fast";
    EXPECT_EQ(bullet->ownerRole.get(), &shooter);
    EXPECT_TRUE(gun.socketEffect->activeSelf());
    EXPECT_FALSE(shooter.UseProp()) << "cooling down";

    // At more than 30 units per second the bullet covers over 6 units in 0.2 s, enough to reach
    // the zombie, and the same time lets the recoil finish.
    RunFor(0.2f);
    EXPECT_FALSE(gun.socketEffect->activeSelf()) << "the recoil is over";
    EXPECT_LT(glm::distance(gun.transform().localEulerAngles(), Vec3(0, 90, 0)), 1e-3f) << "back in the holding pose";
    EXPECT_FLOAT_EQ(Health(zombie), 200.0f - DamageTo(zombie, kShotgun));
    EXPECT_FLOAT_EQ(Health(shooter), 50.0f) << "the bullet left through its own shooter unharmed";
    EXPECT_FALSE(bulletObject) << "a spent shotgun bullet is released";
    // Two objects share this name, one for the sparks and one for the sound, and each has to
    // remove itself.
    EXPECT_EQ(ObjectsNamed("bullet_hit"), 2u) << "hit sparks and the hit sound";
    RunFor(2.0f);
    EXPECT_EQ(ObjectsNamed("bullet_hit"), 0u) << "both go once played";
}

TEST_F(FirearmTest, bullets_hit_members_of_the_shooters_camp_and_walls_stop_them_without_damage) {
    struct Case {
        const char* name;
        bool wall;
    } const cases[] = {{"a member in the line of fire", false}, {"a wall before the zombie", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases) Restart();
        LoadWeaponScene();
        Role& shooter = SpawnRole({0, 0, 0}, ECampType::Member, kOldMan);
        Role& mate = SpawnRole({0, 0, 3}, ECampType::Member, kBigZombie);
        if (c.wall) {
            // Moves the mate out of the line of fire so that the wall takes its place at z = 3.
            // The wall reaches from the ground to 2 units up, across the height of the shot.
            mate.transform().SetPosition({10, 0, 0});
            Wall({0, 1, 3}, {3, 2, 0.5f});
        }
        Role& zombie = SpawnRole({0, 0, 7}, ECampType::Enemy, kBigZombie);
        Arm(shooter, kPistol);
        ASSERT_TRUE(shooter.UseProp());
        RunFor(1.0f);
        EXPECT_TRUE(LiveBullets().empty()) << "the bullet was stopped";
        EXPECT_FLOAT_EQ(Health(mate), c.wall ? 200.0f : 200.0f - DamageTo(mate, kPistol));
        // The zombie stands behind whatever stops the bullet, so it stays unhurt in both cases.
        EXPECT_FLOAT_EQ(Health(zombie), 200.0f);
        EXPECT_FLOAT_EQ(Health(shooter), 50.0f);
    }
}

TEST_F(FirearmTest, a_bullet_past_its_range_flies_on_a_shotgun_one_is_released_later_a_rocket_at_once) {
    LoadWeaponScene();
    Role& gunner = SpawnRole({0, 0, 0}, ECampType::Member, kOldMan);
    Role& rocketeer = SpawnRole({5, 0, 0}, ECampType::Member, kOldMan);
    Arm(gunner, kPistol);
    Arm(rocketeer, kRpg);
    ASSERT_TRUE(gunner.UseProp());
    ASSERT_TRUE(rocketeer.UseProp());
    // Both Refs are taken right after the shots, while the projectiles are sure to exist; later
    // checks ask them whether the objects are still there.
    Ref<GameObject> bullet(&LiveBullets().front()->gameObject());
    Ref<GameObject> rocket(&FindObjectOfType<RPGBullet>()->gameObject());
    const float range = LiveBullets().front()->maxFlyDistance;
    // Flying the range takes range / speed seconds. The extra 0.5 s carries the bullet about half
    // its speed past the range, well over the 2 units asked for below.
    RunFor(range / LiveBullets().front()->speed + 0.5f);
    ASSERT_TRUE(bullet);
    EXPECT_TRUE(bullet->activeSelf());
    EXPECT_GT(bullet->transform().position().z, range + 2.0f) << "still flying";
    RunFor(2.0f);
    EXPECT_FALSE(rocket) << "a rocket out of range is destroyed";
    EXPECT_EQ(ObjectsNamed("explosion"), 0u) << "and does not explode";
    // By now the bullet has been out of range for about 4.5 s; at 0.5 s it was still there.
    RunFor(2.0f);
    EXPECT_FALSE(bullet) << "a shotgun-style bullet goes a few seconds after passing its range";
}

TEST_F(FirearmTest, the_gatling_fires_every_third_step_at_half_a_second_and_keeps_its_gathered_time) {
    // Matches the 0.25 s passed to Step, so one Step call is one physics step and the shots can be
    // counted in steps.
    UseFixedStep(0.25f);
    LoadWeaponScene();
    Role& gunner = SpawnRole({0, 0, 0}, ECampType::Member, kOldMan);
    Gatlin& gun = Arm<Gatlin>(gunner, kGatlin);
    gun.bulletInterval = 0.5f;
    // Starts the count from a known zero. 0.25 and 0.5 are exact in binary, so the comparison with
    // the interval has no rounding to upset it.
    gun.passedTime = 0.0f;
    ASSERT_EQ(gun.bulletPool.size(), 15u);
    ASSERT_EQ(AllBullets(), 15u) << "the pool is made when the gun starts";
    GameObject& flash = *gun.useEffect;

    ASSERT_TRUE(gunner.UseProp());
    ASSERT_FALSE(gunner.UseProp()) << "already firing";
    std::vector<int> shots;
    for (int step = 1; step <= 9; ++step) {
        const std::int32_t before = gun.curBulletIndex;
        Step(1, 0.25f);
        // A shot moves the pool index on, so a changed index marks the step in which the gun
        // fired.
        if (gun.curBulletIndex != before) shots.push_back(step);
        if (step == 3) {
            EXPECT_TRUE(flash.activeSelf()) << "flash with the shot";
        }
        if (step == 4) {
            EXPECT_FALSE(flash.activeSelf()) << "gone at the next step";
        }
    }
    // Two steps gather 0.5 s and the shot comes on the step after. Gathering then begins again
    // from zero: a carried remainder would bring the second shot before step 6.
    EXPECT_EQ(shots, (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(LiveBullets().size(), 3u);

    Step(1, 0.25f);  // step 10 gathers 0.25 s
    gunner.StopUseProp();
    EXPECT_FALSE(flash.activeSelf());
    // A whole second without the trigger neither fires nor adds to the gathered time.
    Step(4, 0.25f);
    EXPECT_EQ(gun.curBulletIndex, 3) << "no shots while released";
    ASSERT_TRUE(gunner.UseProp());
    Step(1, 0.25f);
    // The first step brings the kept 0.25 s to 0.5 s, which is not yet a shot, just as at step 2
    // of the first press.
    EXPECT_EQ(gun.curBulletIndex, 3);
    Step(1, 0.25f);
    EXPECT_EQ(gun.curBulletIndex, 4) << "the kept 0.25 s makes the second step of the new press fire";
}

TEST_F(FirearmTest, the_sixteenth_gatling_shot_reuses_the_first_bullet_and_the_gun_takes_its_pools_along) {
    LoadWeaponScene();
    Role& gunner = SpawnRole({0, 0, 0}, ECampType::Member, kOldMan);
    Gatlin& gun = Arm<Gatlin>(gunner, kGatlin);
    Ref<GatlinBullet> first = gun.bulletPool.front();
    ASSERT_TRUE(gunner.UseProp());
    while (gun.curBulletIndex < 15) Step();
    // The index is 15 now: the whole pool has been fired once and the next shot has to wrap round.
    const Vec3 firstAway = first->transform().position();
    EXPECT_GT(firstAway.z, 10.0f) << "the first bullet is far off by now";
    while (gun.curBulletIndex != 1) Step();
    // The sixteenth shot takes bullet 0 again and leaves the index at 1, which ended the wait
    // above. The tolerance allows for the distance the bullet may fly in the step that fired it.
    EXPECT_LT(glm::distance(first->transform().position(), gun.frontPoint->position()), 1.5f) << "fired again";
    EXPECT_EQ(AllBullets(), 15u) << "no bullet was made while firing";
    EXPECT_GE(gun.soundPool.size(), 5u);
    gunner.StopUseProp();

    // A copy of the list, because the gun and its own list are gone after ClearHandProp. The Refs
    // in the copy then tell whether the sources went too.
    std::vector<Ref<AudioSource>> sounds = gun.soundPool;
    gunner.PropComp->ClearHandProp();
    // Destruction is completed by the step, so the counts are taken after it.
    Step();
    EXPECT_EQ(AllBullets(), 0u) << "the pooled bullets go with the gun";
    for (const Ref<AudioSource>& s : sounds) EXPECT_FALSE(s);
}

TEST_F(FirearmTest, the_laser_hits_within_its_reach_at_every_step_while_held) {
    struct Case {
        float gap;  // from the muzzle to the zombie's front
        bool hit;
    } const cases[] = {{14.0f, true}, {16.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        if (&c != cases) Restart();
        LoadWeaponScene();
        Role& gunner = SpawnRole({0, 0, 0}, ECampType::Member, kOldMan);
        // Placed far out of reach at first and moved once the muzzle is known. The boss's 1000
        // health leaves room for a hit at every step.
        Role& zombie = SpawnRole({0, 0, 40}, ECampType::Enemy, kBoss);
        Plasma& gun = Arm<Plasma>(gunner, kPlasma);
        ASSERT_FLOAT_EQ(PropRow(kPlasma).EffectDist, 15.0f);
        const Vec3 muzzle = gun.frontPoint->position();
        const float halfDepth = zombie.roleCollider->bounds().extents().z;
        // Puts the zombie's front, not its centre, at the gap from the muzzle: a gap of 14 lies
        // within the reach of 15, and 16 lies beyond it. Taking the muzzle's x keeps the zombie in
        // the beam even if the gun is held off centre.
        zombie.transform().SetPosition({muzzle.x, 0, muzzle.z + c.gap + halfDepth});
        StepCounter& counter = Make("counter").AddComponent<StepCounter>();
        LineRenderer& beam = *gun.lineRenderer;
        EXPECT_FALSE(beam.gameObject().activeSelf());

        ASSERT_TRUE(gunner.UseProp());
        EXPECT_TRUE(beam.gameObject().activeSelf());
        const float expectedAtUse = c.hit ? 1000.0f - DamageTo(zombie, kPlasma) : 1000.0f;
        EXPECT_FLOAT_EQ(Health(zombie), expectedAtUse) << "hit at once";
        // The hit made by UseProp has been checked already, so the counter starts after it and
        // counts the held steps alone.
        counter.steps = 0;
        RunFor(0.3f);
        gunner.StopUseProp();
        // Without enough steps the health check would not show that the beam goes on hitting.
        ASSERT_GT(counter.steps, 10);
        // One hit at the press and one for each step held: 15 steps, for example, make 16 hits.
        const float hits = c.hit ? 1.0f + static_cast<float>(counter.steps) : 0.0f;
        EXPECT_FLOAT_EQ(Health(zombie), 1000.0f - hits * DamageTo(zombie, kPlasma));
        EXPECT_EQ(gun.endEffect->activeSelf(), c.hit) << "the glow sits where the beam ends on something";
        // Point 1 is the far end of the line. It stops at the zombie's front on a hit and at the
        // full 15 units on a miss.
        const float end = beam.GetPosition(1).z - muzzle.z;
        EXPECT_NEAR(end, c.hit ? c.gap : 15.0f, 0.05f);
        // The offset follows the running time multiplied by timeScale. The tolerance covers the
        // time between the beam's last update and this reading.
        EXPECT_NEAR(beam.GetTextureOffset("_MainTex").x, Time::time() * gun.timeScale, 0.2f) << "the texture scrolls";
        EXPECT_FALSE(beam.gameObject().activeSelf()) << "hidden on release";
        const float after = Health(zombie);
        // The beam is released, so more steps must not take any more health.
        RunFor(0.2f);
        EXPECT_FLOAT_EQ(Health(zombie), after);
    }
}

TEST_F(FirearmTest, a_rocket_exploding_next_to_its_shooter_hits_and_throws_everyone_around) {
    LoadWeaponScene();
    Role& shooter = SpawnRole({0, 0, 0}, ECampType::Member, kOldMan);
    Role& nearby = SpawnRole({3, 0, 1}, ECampType::Enemy, kBoss);
    Role& far = SpawnRole({9, 0, 0}, ECampType::Enemy, kBoss);
    // The wall's near face is at z = 2, so the rocket bursts about 2 units before the shooter. The
    // nearby boss is then roughly 3 units from the blast and the far one roughly 9, which is
    // outside it.
    Wall({0, 1, 2.2f}, {3, 2, 0.4f});
    RPG& launcher = Arm<RPG>(shooter, kRpg);
    ASSERT_TRUE(shooter.UseProp());
    EXPECT_TRUE(launcher.lanuchSomke->gameObject().activeInHierarchy());
    RPGBullet* rocket = FindObjectOfType<RPGBullet>();
    ASSERT_NE(rocket, nullptr);
    EXPECT_LT(glm::distance(rocket->transform().position(), launcher.lanuchSomke->transform().position()), 1e-4f);
    // Short enough to read the roles' velocities soon after the blast and to find the explosion
    // object before it removes itself.
    RunFor(0.1f);
    EXPECT_EQ(FindObjectOfType<RPGBullet>(), nullptr) << "destroyed by its contact";
    EXPECT_FLOAT_EQ(Health(shooter), 50.0f - DamageTo(shooter, kRpg)) << "the shooter is in the blast";
    EXPECT_FLOAT_EQ(Health(nearby), 1000.0f - DamageTo(nearby, kRpg));
    EXPECT_FLOAT_EQ(Health(far), 1000.0f);
    // Blasts throw roles up more than out (the roles' upward modifier).
    const Vec3 shooterFlight = shooter.rigidBody->velocity();
    EXPECT_GT(shooterFlight.y, 1.0f) << "thrown";
    // The blast is at the wall on the shooter's +z side, so being pushed away means a negative z.
    // The nearby boss stands on the +x side and is pushed towards +x.
    EXPECT_LT(shooterFlight.z, 0.0f) << "away from the blast";
    EXPECT_GT(nearby.rigidBody->velocity().y, 1.0f);
    EXPECT_GT(nearby.rigidBody->velocity().x, 0.0f);
    EXPECT_FLOAT_EQ(glm::length(far.rigidBody->velocity()), 0.0f);
    EXPECT_EQ(ObjectsNamed("explosion"), 1u);
    // The rocket is gone by now, so the smoke must not have been attached to it.
    EXPECT_TRUE(launcher.lanuchSomke) << "the launch smoke stays on the launcher";
    RunFor(1.0f);
    EXPECT_EQ(ObjectsNamed("explosion"), 0u) << "the explosion removes itself";
}

}  // namespace
}  // namespace ot::test
