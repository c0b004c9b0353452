// Thrown and launched objects with the real physics: the grenade's blast and what shields from
// it, the dart's fast contacts, the fire charm's fireball, and the lightning strike's target.
#include <gtest/gtest.h>

#include "game/data/PropCfg.h"
#include "game/props/EffectRes.h"
#include "game/props/FlyEntityCharm.h"
#include "game/props/GrenadeEntity.h"
#include "game/props/LockTarget.h"
#include "game/props/NinjaDartEntity.h"
#include "game/props/NormalBoomBullet.h"
#include "game/props/ParticleEffect.h"
#include "game/props/StoneShield.h"
#include "game/props/Throwable.h"
#include "game/props/WeaponTest.h"
#include "platform/core/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace ot::test {
namespace {

constexpr std::int32_t kFireCharm = 5, kThunderCharm = 7, kGrenade = 8, kDart = 10;
constexpr std::int32_t kOldMan = 3, kBigZombie = 4;

// A use of the armed prop creates a separate object that then lives on its own: the tests find it
// in the scene, let the physics run for a set time and compare health. Most expected values come
// from DamageTo, so they follow the tables, while starting healths of 50 for the old man and 200
// for the big zombie are written out.
class ThrownTest : public WeaponTest {
protected:
    // Matches the exact name and counts inactive objects too; each object has one Transform, so
    // none is counted twice.
    std::size_t ObjectsNamed(const std::string& name) {
        std::size_t n = 0;
        for (Transform* t : FindObjectsOfType<Transform>(true)) n += t->gameObject().name() == name ? 1 : 0;
        return n;
    }
    /// A dart thrown by `thrower` and then sent from `from` at `velocity`.
    NinjaDartEntity& Dart(Role& thrower, const Vec3& from, const Vec3& velocity) {
        GameObject* go = logic().EffectResMng->SpawnEffect("ninja_dart", nullptr);
        // A fatal assertion cannot be used here, because it needs a function that returns void.
        EXPECT_NE(go, nullptr);
        NinjaDartEntity& dart = *go->GetComponent<NinjaDartEntity>();
        dart.throwForce = 1.0f;  // the throw's own push stays small beside the velocity set here
        dart.upForce = 0.0f;
        // The throw comes before Send: it sets the owner and the row, wakes the collider and gives
        // its own push, and Send then overrides place and velocity.
        dart.BeThrown(&thrower, PropRow(kDart));
        Send(dart, from, velocity);
        return dart;
    }
    // Can be called again on a dart already in flight. It leaves the dart's other state alone, so
    // bFirstCollide keeps its value between two sendings.
    static void Send(NinjaDartEntity& dart, const Vec3& from, const Vec3& velocity) {
        dart.transform().SetPosition(from);
        dart.body->SetVelocity(velocity);
    }
};

TEST_F(ThrownTest, a_thrown_grenade_flies_ahead_and_up_from_the_props_place) {
    LoadWeaponScene();
    Role& thrower = SpawnRole({0, 0, 0}, ECampType::Member, kOldMan);
    Throwable& grenade = Arm<Throwable>(thrower, kGrenade);
    // Read before the use, so that the thrown object is compared with the place the prop had at
    // that moment.
    const Vec3 hand = grenade.transform().position();
    ASSERT_TRUE(thrower.UseProp());
    GrenadeEntity* thrown = FindObjectOfType<GrenadeEntity>();
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->transform().position(), hand);
    EXPECT_EQ(thrown->transform().localScale(), Vec3(1.0f));
    EXPECT_EQ(thrown->owner.get(), &thrower);
    EXPECT_EQ(thrown->propCfg, &PropRow(kGrenade));
    // Short enough that the grenade is still above its starting height despite gravity.
    RunFor(0.2f);
    EXPECT_GT(thrown->transform().position().y, hand.y) << "pushed up";
    EXPECT_GT(thrown->transform().position().z, hand.z) << "and ahead";
    EXPECT_TRUE(thrown->GetComponent<Rigidbody>()->useGravity());
}

TEST_F(ThrownTest, a_throwable_without_its_thrown_object_throws_nothing) {
    struct Case {
        const char* effectName;
        const char* error;
    } const cases[] = {{"", "特效未配置"}, {"no_such_thing", "cant find effect no_such_thing"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Compares addresses to skip the restart on the first pass; later passes need a fresh
        // scene and a log without the earlier errors.
        if (&c != cases) Restart();
        LoadWeaponScene();
        Role& thrower = SpawnRole({0, 0, 0}, ECampType::Member, kOldMan);
        Throwable& grenade = Arm<Throwable>(thrower, kGrenade);
        PropCfg row = PropRow(kGrenade);
        row.EffectRes = c.effectName;
        grenade.Cfg = &row;
        EXPECT_TRUE(thrower.UseProp()) << "the use itself is granted";
        EXPECT_TRUE(Log::Contains(c.error, LogLevel::Error));
        EXPECT_EQ(FindObjectOfType<GrenadeEntity>(true), nullptr);
        // Cfg points at the local row, which ends with this pass while the grenade lives on, so
        // the table's row has to be put back first.
        grenade.Cfg = &PropRow(kGrenade);
    }
}

TEST_F(ThrownTest, a_grenade_blast_hits_every_role_it_reaches_and_an_obstacle_shields_those_behind_it) {
    struct Case {
        const char* name;
        bool hittableWall;
    } const cases[] = {{"a plain obstacle", false}, {"a stone wall", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases) Restart();
        LoadWeaponScene();
        // Weakens the throw on the template, from which the thrown copy is made, so it must be
        // done before the use. The grenade then lands close by and the thrower is caught in the
        // blast.
        Resources::Load("Prefabs/Thrown/grenadeEntity")->GetComponent<GrenadeEntity>()->throwForce = 1.0f;
        Role& thrower = SpawnRole({0, 0, 0}, ECampType::Player, kOldMan);
        Arm(thrower, kGrenade);
        ASSERT_TRUE(thrower.UseProp());
        GrenadeEntity* grenade = FindObjectOfType<GrenadeEntity>();
        ASSERT_NE(grenade, nullptr);
        // The raw pointer dangles once the grenade is destroyed; the Ref reads as empty instead
        // and can be tested after the explosion.
        Ref<GameObject> grenadeObject(&grenade->gameObject());
        // The blast falls between 1.5 and 2.2 seconds after the throw. That leaves time to read
        // the landing point and place the targets around it before the second wait.
        RunFor(1.5f);
        ASSERT_TRUE(grenadeObject) << "not yet";
        const Vec3 p = grenade->transform().position();
        EXPECT_LT(p.y, 0.3f) << "it has landed";
        ASSERT_LT(glm::distance(Vec3(p.x, 0, p.z), thrower.transform().position()), 2.0f);

        Role& open = SpawnRole({p.x, 0, p.z + 2.5f}, ECampType::Enemy, kBigZombie);
        // At 2.6 units this zombie is almost as near as the open one at 2.5, so the obstacle
        // centred at 1.5 between it and the grenade has to be what spares it. The third stands at
        // 3.6, beyond the reach.
        Role& shielded = SpawnRole({p.x + 2.6f, 0, p.z}, ECampType::Enemy, kBigZombie);
        Role& outside = SpawnRole({p.x, 0, p.z - 3.6f}, ECampType::Enemy, kBigZombie);
        Ref<GameObject> wall;
        if (c.hittableWall) {
            wall = Instantiate(*Resources::Load("Prefabs/Magic/stone_wall"), {p.x + 1.5f, 0, p.z}, Quat(1, 0, 0, 0));
            wall->transform().SetLocalScale({0.3f, 1.0f, 1.5f});
        } else {
            wall = &Wall({p.x + 1.5f, 1, p.z}, {0.3f, 2, 2}, "PropObstacleMask");
        }
        RunFor(0.7f);
        EXPECT_FALSE(grenadeObject) << "gone with its explosion";
        // Camp does not matter to the blast: the thrower is on the player's side and is hurt like
        // the enemies.
        EXPECT_FLOAT_EQ(Health(thrower), 50.0f - DamageTo(thrower, kGrenade)) << "the thrower is in the blast";
        EXPECT_FLOAT_EQ(Health(open), 200.0f - DamageTo(open, kGrenade));
        // Gravity switched on in the role's body serves as the sign that the blast threw it; the
        // shielded role's stays off.
        EXPECT_TRUE(open.rigidBody->useGravity()) << "thrown";
        EXPECT_FLOAT_EQ(Health(shielded), 200.0f) << "behind the obstacle";
        EXPECT_FALSE(shielded.rigidBody->useGravity());
        EXPECT_FLOAT_EQ(Health(outside), 200.0f) << "out of reach";
        EXPECT_EQ(static_cast<bool>(wall), !c.hittableWall) << "a wall that can be hit takes the hit (150 > its 50)";
        EXPECT_EQ(ObjectsNamed("explosion"), 1u) << "the blast outlives the grenade";
    }
}

TEST_F(ThrownTest, a_grenade_without_its_explosion_effect_still_explodes) {
    LoadWeaponScene();
    Resources::Load("Prefabs/Thrown/grenadeEntity")->GetComponent<GrenadeEntity>()->throwForce = 1.0f;
    Role& thrower = SpawnRole({0, 0, 0}, ECampType::Member, kOldMan);
    Arm(thrower, kGrenade);
    ASSERT_TRUE(thrower.UseProp());
    GrenadeEntity* grenade = FindObjectOfType<GrenadeEntity>();
    ASSERT_NE(grenade, nullptr);
    // Removes the effect from the copy in flight and leaves the template whole. The missing effect
    // is logged as an error, but the damage must still be dealt.
    Destroy(&grenade->expoledEffect->gameObject());
    RunFor(2.5f);
    EXPECT_TRUE(Log::Contains("expoled effect not set", LogLevel::Error));
    EXPECT_FLOAT_EQ(Health(thrower), 50.0f - DamageTo(thrower, kGrenade));
}

TEST_F(ThrownTest, a_dart_is_harmless_on_its_first_touch_of_the_thrower_and_below_three_units_a_second) {
    LoadWeaponScene();
    Role& thrower = SpawnRole({0, 0, 0}, ECampType::Member, kOldMan);
    Arm(thrower, kDart);
    const Vec3 front{0.0f, 0.9f, 1.0f};
    // Starts one unit in front of the thrower and flies back at him at 8 units a second, so 0.3
    // seconds are more than enough to reach him.
    NinjaDartEntity& dart = Dart(thrower, front, {0, 0, -8});
    Ref<GameObject> dartObject(&dart.gameObject());
    EXPECT_TRUE(dart.boxCollider->enabled()) << "its collider wakes with the throw";
    RunFor(0.3f);
    EXPECT_FALSE(dart.bFirstCollide) << "it touched the thrower";
    EXPECT_FLOAT_EQ(Health(thrower), 50.0f) << "harmless the first time";
    // Sent again without a new throw, so the first contact stays used up and this one counts.
    Send(dart, front, {0, 0, -8});
    RunFor(0.3f);
    EXPECT_FLOAT_EQ(Health(thrower), 50.0f - DamageTo(thrower, kDart)) << "a later fast touch hurts";

    struct Case {
        float speed;
        // The speeds lie on either side of the limit of three. Even the slow dart can cover 2 *
        // 0.6 = 1.2 units, enough to touch a zombie one unit away, so a miss is not what spares
        // it.
        bool hurts;
    } const cases[] = {{2.0f, false}, {8.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Role& zombie = SpawnRole({10, 0, 0}, ECampType::Enemy, kBigZombie);
        Step();
        Send(dart, {9.0f, 0.9f, 0.0f}, {c.speed, 0, 0});
        RunFor(0.6f);
        EXPECT_FLOAT_EQ(Health(zombie), c.hurts ? 200.0f - DamageTo(zombie, kDart) : 200.0f);
        // The old zombie goes with the Step at the start of the next pass, before the dart is sent
        // at its successor on the same spot.
        Destroy(&zombie.gameObject());
    }
    // The runs above add up to about 1.8 seconds, so four more bring the dart's age to some 5.8,
    // past its lifetime.
    RunFor(4.0f);
    EXPECT_FALSE(dartObject) << "a dart lives five seconds";
}

TEST_F(ThrownTest, the_fire_charm_launches_a_fireball_that_explodes_even_after_the_charm_is_gone) {
    struct Case {
        const char* name;
        bool boomEffect;
    } const cases[] = {{"with its explosion", true}, {"without an explosion template", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases) Restart();
        LoadWeaponScene();
        Role& caster = SpawnRole({0, 0, 0}, ECampType::Member, kOldMan);
        Role& zombie = SpawnRole({0.3f, 0, 6}, ECampType::Enemy, kBigZombie);
        FlyEntityCharm& charm = Arm<FlyEntityCharm>(caster, kFireCharm);
        ASSERT_NE(charm.flyEntity.get(), nullptr);
        EXPECT_FALSE(charm.flyEntity->gameObject().activeSelf()) << "the charm's own fireball is only a template";
        // The charm holds its projectile by a more general type, and the cast is needed to reach
        // boomEffect.
        auto* own = dynamic_cast<NormalBoomBullet*>(charm.flyEntity.get());
        ASSERT_NE(own, nullptr);
        // Cleared on the charm's template before the use, so the launched copy starts without an
        // explosion too.
        if (!c.boomEffect) own->boomEffect = nullptr;
        const Vec3 from = own->transform().position();

        ASSERT_TRUE(caster.UseProp());
        std::vector<NormalBoomBullet*> flying;
        // This search skips inactive objects, which leaves out the charm's template and finds just
        // the launched copy.
        for (NormalBoomBullet* b : FindObjectsOfType<NormalBoomBullet>()) flying.push_back(b);
        ASSERT_EQ(flying.size(), 1u);
        NormalBoomBullet& fireball = *flying.front();
        EXPECT_EQ(fireball.transform().parent(), nullptr);
        EXPECT_LT(glm::distance(fireball.transform().position(), from), 1e-4f);
        // Allows the flight to stray about 25 degrees from straight ahead, since cos 25.8 is about
        // 0.9.
        EXPECT_GT(fireball.velocity.z, 0.9f * fireball.speed) << "along the hand";
        Ref<GameObject> ball(&fireball.gameObject());
        caster.PropComp->ClearHandProp();  // the charm goes; its fireball flies on
        RunFor(1.0f);
        EXPECT_FALSE(ball) << "gone on contact";
        // The damage comes from the explosion and not from the contact: without the effect the
        // fireball still vanishes, but the zombie keeps its 200.
        EXPECT_FLOAT_EQ(Health(zombie), c.boomEffect ? 200.0f - DamageTo(zombie, kFireCharm) : 200.0f);
        EXPECT_FLOAT_EQ(Health(caster), 50.0f) << "the caster stands outside the blast";
        EXPECT_EQ(Log::Contains("dont have boom effect", LogLevel::Info), !c.boomEffect);
        EXPECT_FALSE(Log::Contains("dont have boom effect", LogLevel::Warning)) << "an ordinary log line";
    }
}

TEST_F(ThrownTest, lightning_strikes_the_attack_target_anywhere_or_else_a_role_within_reach) {
    LoadWeaponScene();
    Role& thor = SpawnRole({0, 0, 0}, ECampType::Enemy, kBigZombie);
    Role& target = SpawnRole({20, 0, 0}, ECampType::Player, kBigZombie);
    Role& near = SpawnRole({0, 0, 4}, ECampType::Player, kBigZombie);
    LockTarget& charm = Arm<LockTarget>(thor, kThunderCharm);
    const float damage = DamageTo(near, kThunderCharm);

    // An attack target goes before the search by distance: at 20 units it is far outside the reach
    // of 6, and the nearer role at 4 is left alone.
    thor.attackTarget = &target;
    ASSERT_TRUE(thor.UseProp());
    EXPECT_FLOAT_EQ(Health(target), 200.0f - damage) << "wherever it stands";
    EXPECT_FLOAT_EQ(Health(near), 200.0f);
    GameObject* bolt = target.transform().Find("ThunderEffect") != nullptr
                           ? &target.transform().Find("ThunderEffect")->gameObject()
                           : nullptr;
    ASSERT_NE(bolt, nullptr) << "the bolt sits on the target";
    EXPECT_EQ(bolt->transform().localPosition(), Vec3(0.0f));

    EXPECT_FALSE(thor.UseProp()) << "cooling down";
    EXPECT_FLOAT_EQ(Health(target), 200.0f - damage) << "a refused use does not strike";
    EXPECT_EQ(ObjectsNamed("ThunderEffect"), 1u);

    PassCooldowns();
    // With no attack target set, the charm has to search for a role around its user.
    thor.attackTarget = nullptr;
    ASSERT_TRUE(thor.UseProp());
    EXPECT_EQ(charm.target.get(), &near) << "the role within 6 units";
    EXPECT_FLOAT_EQ(Health(near), 200.0f - damage);

    PassCooldowns();
    // Now 8 units away, and the other role is at 20, so the search finds nobody. The Step lets the
    // physics take in the new place before the search.
    near.transform().SetPosition({0, 0, 8});
    Step();
    EXPECT_FALSE(thor.UseProp()) << "nobody within reach";

    // Comes last because it alters the scene's effect service for good. No cooldown is passed
    // before the next use, so that use also shows that the refused one did not start a cooldown.
    logic().EffectResMng->effectResDict.erase("ThunderEffect");
    near.transform().SetPosition({0, 0, 4});
    Step();
    ASSERT_TRUE(thor.UseProp());
    EXPECT_TRUE(Log::Contains("dont exist effect resThunderEffect", LogLevel::Error));
    EXPECT_FLOAT_EQ(Health(near), 200.0f - 2.0f * damage) << "the strike lands without its effect";
}

}  // namespace
}  // namespace ot::test
