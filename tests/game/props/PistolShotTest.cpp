// One shot end to end: the player, in a small game scene, taps the HUD's use button with the
// pistol in hand until the zombie in front of him is dead.
#include <gtest/gtest.h>

#include <cmath>

#include "game/data/GlobalConfig.h"
#include "game/flow/GameLogic.h"
#include "game/props/BaseProp.h"
#include "game/props/GatlinBullet.h"
#include "game/props/RolePropComponent.h"
#include "game/roles/Player.h"
#include "game/roles/Role.h"
#include "game/ui/SmallGameTest.h"

namespace ot::test {
namespace {

constexpr std::int32_t kPistol = 4, kZombie = 2;

// Runs inside the small game scene that the base fixture loads. Timing is driven by the pistol's
// CDTime and health by its Damage, so changed table values move the expected results with them.
class PistolShotTest : public SmallGameTest {};

TEST_F(PistolShotTest, the_player_shoots_a_zombie_dead_through_the_use_button) {
    GiveBag({{kPistol, 10}});
    LoadGame();
    ASSERT_EQ(HandType(), kPistol);
    Player& me = player();
    const Vec3 at = me.transform().position();
    RoleCfg row = GlobalConfig::Instance().GetRoleCfg(kZombie)->Clone();
    row.DefalutProp = 0;
    Role* zombie = Role::CreateRole<Role>(row, false);
    ASSERT_NE(zombie, nullptr);
    zombie->Camp = ECampType::Enemy;
    // Five units along +z from the player and 0.3 to the side, turned half round to face back
    // along -z.
    zombie->transform().SetPosition(at + Vec3(0.3f, 0, 5));
    zombie->transform().SetEulerAngles({0, 180, 0});
    const float cooldown = me.PropComp->CurHandProp()->Cfg->CDTime;
    RunFor(cooldown);

    const float damage = static_cast<float>(me.PropComp->CurHandProp()->Cfg->Damage);
    // Rounds up, because a remainder still costs a whole shot: at 20 damage a health of 50 would
    // give 2.5 and so 3 shots.
    const int shotsNeeded = static_cast<int>(std::ceil(row.Blood / damage));
    for (int shot = 1; shot <= shotsNeeded; ++shot) {
        SCOPED_TRACE(shot);
        Tap("UseBtn");
        EXPECT_EQ(FindObjectsOfType<GatlinBullet>().size(), 1u) << "a visible bullet on its way";
        RunFor(cooldown);
        // The expected value is not clamped at zero, so a last shot that deals more than is left
        // has to leave negative health.
        EXPECT_FLOAT_EQ(zombie->Property().Blood, row.Blood - damage * static_cast<float>(shot));
    }
    EXPECT_TRUE(zombie->IsDead());
    EXPECT_FLOAT_EQ(me.Property().Blood, GlobalConfig::Instance().GetRoleCfg(1)->Blood) << "the player is unhurt";
    EXPECT_EQ(me.PropComp->CurHandProp()->Count, 10 - shotsNeeded);
    EXPECT_TRUE(FindObjectsOfType<GatlinBullet>(true).empty()) << "spent bullets are released";
}

}  // namespace
}  // namespace ot::test
