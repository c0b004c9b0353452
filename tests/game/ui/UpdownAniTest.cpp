// The bobbing of scene objects: up by its height over its duration, back down, for ever.
#include <gtest/gtest.h>

#include "game/support/GameTest.h"
#include "game/ui/UpdownAni.h"
#include "platform/core/Time.h"

namespace ot::test {
namespace {

class UpdownAniTest : public GameTest {};

TEST_F(UpdownAniTest, an_object_bobs_between_its_height_and_that_height_plus_its_rise_until_stopped) {
    GameObject& go = Make("coin");
    go.transform().SetPosition({4, 1, -2});
    UpdownAni& bob = go.AddComponent<UpdownAni>();
    bob.dtHeight = 0.5f;
    bob.duration = 1.0f;
    Step();
    EXPECT_FLOAT_EQ(bob.originHeight, 1.0f);
    const struct {
        float at;  // seconds since the start
        float y;
    } path[] = {{1.0f, 1.5f}, {2.0f, 1.0f}, {3.0f, 1.5f}, {5.0f, 1.5f}};
    const float start = Time::time() - Time::deltaTime();
    for (const auto& p : path) {
        RunFor(start + p.at - Time::time());
        EXPECT_NEAR(go.transform().position().y, p.y, 0.02f) << "at " << p.at << " s";
    }
    RunFor(0.5f);
    const float y = go.transform().position().y;
    EXPECT_GT(y, 1.02f);
    EXPECT_LT(y, 1.48f);
    EXPECT_EQ(go.transform().position().x, 4.0f);
    bob.Stop();
    RunFor(0.7f);
    EXPECT_FLOAT_EQ(go.transform().position().y, y) << "stopped where it was";
    Destroy(&go);
    Step(2);  // its tween dies with it
}

}  // namespace
}  // namespace ot::test
