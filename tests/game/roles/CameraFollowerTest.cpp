// The camera rig: set above its target, then trailing it 3 units behind at a fixed height.
#include <gtest/gtest.h>

#include "game/roles/CameraFollower.h"
#include "game/roles/GameSceneTest.h"
#include "platform/core/Time.h"

namespace ot::test {
namespace {

class CameraFollowerTest : public GameSceneTest {
protected:
    static float Off(const Transform& camera, const Vec3& expected) {
        return glm::distance(camera.position(), expected);
    }
};

TEST_F(CameraFollowerTest, the_player_start_sets_the_rig_above_the_player_and_it_then_trails_behind) {
    LoadScene({.player = true, .hud = false});
    CameraFollower& rig = *FindObjectOfType<CameraFollower>();
    // The rig was given its target by the player's start, not by the scene text, which names none.
    EXPECT_EQ(rig.targetTran.get(), &player().transform());
    RunFor(1.0f);
    EXPECT_LT(Off(rig.transform(), {0, 9.54f, -3}), 1e-3f);
}

TEST_F(CameraFollowerTest, the_height_is_fixed_when_the_target_is_set_and_x_z_follow_smoothly) {
    LoadScene();
    Transform& target = Make("target").transform();
    target.SetPosition({2, 1, 5});
    GameObject& camera = Make("camera");
    camera.transform().SetPosition({50, 50, 50});
    CameraFollower& rig = camera.AddComponent<CameraFollower>();
    // The height is worked out once, here: the target's y of 1 plus 9.54 gives 10.54.
    rig.SetTarget(&target);
    EXPECT_LT(Off(camera.transform(), {2, 10.54f, 5}), 1e-4f) << "directly above, 9.54 up";

    Step();
    // Measured from the resting place, 3 units away at the start, so a value strictly between 0
    // and 3 means part of the way was covered.
    const float firstStep = Off(camera.transform(), {2, 10.54f, 2});
    EXPECT_GT(firstStep, 0.01f) << "smoothed, not a jump";
    EXPECT_LT(firstStep, 3.0f);
    RunFor(1.0f);
    EXPECT_LT(Off(camera.transform(), {2, 10.54f, 2}), 1e-3f) << "3 behind on z";

    target.SetPosition({10, 4, -6});
    RunFor(1.0f);
    // The target rose from 1 to 4; a rig that followed it would stand at 13.54.
    EXPECT_LT(Off(camera.transform(), {10, 10.54f, -9}), 1e-3f) << "the height does not follow the target";

    Time::SetTimeScale(0.0f);
    target.SetPosition({0, 0, 0});
    RunFor(0.5f);
    EXPECT_LT(Off(camera.transform(), {10, 10.54f, -9}), 1e-3f) << "frozen game time, frozen camera";
    Time::SetTimeScale(1.0f);

    // No frame runs between these calls and their checks: the first puts the rig straight above
    // the target, the second moves it 3 behind without smoothing.
    rig.SetCameraHeight(12.0f);
    EXPECT_LT(Off(camera.transform(), {0, 12, 0}), 1e-4f);
    rig.FollowerRoleImmediately();
    EXPECT_LT(Off(camera.transform(), {0, 12, -3}), 1e-4f);
}

}  // namespace
}  // namespace ot::test
