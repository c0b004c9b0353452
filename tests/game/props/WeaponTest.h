#pragma once
// Fixture for the firearm, thrown-object and charm tests: the small game scene of the role tests
// with every thrown object and the lightning in its effect registry, plus helpers that arm and
// turn roles and put walls in the way.

#include <string>

#include "game/roles/GameSceneTest.h"

namespace ot {
class BaseProp;
class GameObject;
class Role;
}  // namespace ot

namespace ot::test {

class WeaponTest : public GameSceneTest {
protected:
    /// Loads the scene (as GameSceneTest::LoadScene), registers the game's thrown objects and the
    /// lightning effect, and runs the clock past every cooldown.
    void LoadWeaponScene(const SceneOptions& options = {});
    /// A fresh engine and store for the next case of a table.
    void Restart() {
        TearDown();
        SetUp();
    }
    /// Recreates the engine with another physics step, before the scene is loaded.
    void UseFixedStep(float seconds);

    /// An armed role: `propType` in its hand with `count` uses, facing along `yawDegrees`
    /// (0 faces +z). Its start hook has run when this returns.
    template <class P = BaseProp>
    P& Arm(Role& role, std::int32_t propType, std::int32_t count = 50, float yawDegrees = 0.0f) {
        role.transform().SetEulerAngles({0.0f, yawDegrees, 0.0f});
        BaseProp* prop = Give(role, propType, count);
        EXPECT_NE(prop, nullptr) << "prop type " << propType;
        Step();
        P* typed = dynamic_cast<P*>(prop);
        EXPECT_NE(typed, nullptr) << "prop type " << propType << " has another class";
        return *typed;
    }
    /// A static box on `layer` (a town wall on "Obstacle" unless told), standing on the floor.
    GameObject& Wall(const Vec3& centre, const Vec3& size, const std::string& layer = "Obstacle");

    static float Health(const Role& role) { return role.Property().Blood; }
    /// Damage a row deals to a role of that row type (its defence taken off).
    static float DamageTo(const Role& role, std::int32_t propType);

    TempDir settingsDir_;
};

}  // namespace ot::test
