#pragma once
// Fixture for the role and prop tests: a small game scene loaded as a scene change would load it
// (controller with prop manager, role and prop roots, effect registry, sound manager, a floor),
// optionally with the player, its camera rig and the HUD, plus helpers that make roles and props.

#include <string>

#include "game/data/GlobalConfig.h"
#include "game/flow/GameLogic.h"
#include "game/props/BaseProp.h"
#include "game/props/PropManager.h"
#include "game/props/RolePropComponent.h"
#include "game/roles/Player.h"
#include "game/roles/Role.h"
#include "game/support/GameTest.h"

namespace ot::test {

class GameSceneTest : public GameTest {
protected:
    struct SceneOptions {
        bool player = false;  // the player with the camera rig
        bool hud = true;      // with the player: the HUD, its bag and its joystick
        /// More fields of the player's component, as JSON members ("RoleID": 7).
        std::string playerFields;
        /// More root objects, as JSON objects separated by commas.
        std::string extra;
    };

    /// Loads the scene and runs one frame, so every start hook has run.
    void LoadScene(const SceneOptions& options);
    void LoadScene() { LoadScene(SceneOptions{}); }

    GameLogic& logic() const { return *GameLogic::Instance(); }
    PropManager& props() const { return *logic().PropMng(); }
    Player& player() const { return *logic().GetPlayer(); }

    /// A role made the way spawners make them: from a role row (with the given default prop),
    /// under the role root, placed, with a camp. Its start hook runs on the next frame.
    Role& SpawnRole(const Vec3& position, ECampType camp = ECampType::Enemy, std::int32_t roleType = 2,
                    std::int32_t defaultProp = 0);
    template <class T>
    T& SpawnRoleAs(const RoleCfg& cfg, const Vec3& position, ECampType camp) {
        T* role = Role::CreateRole<T>(cfg, false);
        EXPECT_NE(role, nullptr);
        role->transform().SetPosition(position);
        role->Camp = camp;
        return *role;
    }
    static RoleCfg Row(std::int32_t roleType, std::int32_t defaultProp = 0);

    /// A floor prop from the prop manager.
    BaseProp& SpawnProp(std::int32_t propType, const Vec3& point, std::int32_t count);
    /// Gives the role a record of the kind (through a taken floor prop) and, when asked, holds it.
    BaseProp* Give(Role& role, std::int32_t propType, std::int32_t count, bool inHand = true);
    /// Makes every record of the shipped table ready (the clock past the longest cooldown).
    void PassCooldowns() { RunFor(6.0f, 1.0f / 4.0f); }

    static const PropCfg& PropRow(std::int32_t propType) { return *GlobalConfig::Instance().GetPropCfg(propType); }
};

}  // namespace ot::test
