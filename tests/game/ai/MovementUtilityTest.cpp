// The sight test: the view cone and distance, lines of sight through walls and onto parts of the
// target, targets without a body, and the best of several on a layer mask.
#include <gtest/gtest.h>

#include "game/ai/AiConstants.h"
#include "game/ai/AiTest.h"
#include "game/ai/MovementUtility.h"
#include "platform/physics/BoxCollider.h"

namespace ot::test {
namespace {

// Bodies are placed around one fixed looker and asked about through Sees. Numbers below are
// therefore offsets from an eye at (0, 1, 0), and a body at height 1 is level with it.
class MovementUtilityTest : public AiTest {
protected:
    // The looker stands at the origin facing +z, its eye 1 m up.
    void SetUp() override {
        AiTest::SetUp();
        looker_ = &Make("looker");
    }
    // The box gives a sight line something to meet. The layer goes in by name, so a test can put a
    // body on or off a mask.
    GameObject& Body(const std::string& name, Vec3 position, const char* layer = "Default") {
        GameObject& go = Make(name);
        go.SetLayer(LayerMask::NameToLayer(layer));
        go.transform().SetPosition(position);
        go.AddComponent<BoxCollider>().SetSize(Vec3(0.6f));
        return go;
    }
    // Gives back the target itself when it is seen and null when not, so tests compare pointers.
    // The angle is dropped here; a test that needs it calls WithinSight directly.
    GameObject* Sees(GameObject* target, float fov = 90.0f, float distance = 30.0f) {
        float angle = 0.0f;
        return MovementUtility::WithinSight(looker_->transform(), kEye, fov, distance, target, Vec3(0.0f), angle,
                                            ai::kIgnoreRaycastMask);
    }
    static constexpr Vec3 kEye{0.0f, 1.0f, 0.0f};
    GameObject* looker_ = nullptr;
};

// A 90 degree field reaches 45 to either side with the edge itself left out, so 44 passes and 45
// fails. The raised target is about 36 m from the eye in a straight line (20 up, 29.9 along) and
// still seen within 30, so height does not count.
TEST_F(MovementUtilityTest, the_cone_is_open_below_half_the_field_of_view_and_the_distance_is_along_the_ground) {
    const float r44 = glm::radians(44.0f);
    struct Case {
        const char* what;
        Vec3 at;
        bool seen;
    } cases[] = {
        {"straight ahead", {0, 1, 10}, true},
        {"44 degrees off", {10 * std::sin(r44), 1, 10 * std::cos(r44)}, true},
        {"45 degrees off", {10, 1, 10}, false},
        {"behind", {0, 1, -10}, false},
        {"29.9 along the ground, 20 up", {0, 21, 29.9f}, true},
        {"30 along the ground, 20 up", {0, 21, 30}, false},
    };
    for (const Case& c : cases) {
        GameObject& target = Body(c.what, c.at);
        EXPECT_EQ(Sees(&target) == &target, c.seen) << c.what;
        Destroy(&target);
        Step();
    }
    // Starts at a value no angle can have, so a call that left it untouched would show. The target
    // is 14.1 m off against a limit of 5.
    float angle = -1.0f;
    GameObject& off = Body("off", {10, 1, 10});
    EXPECT_EQ(MovementUtility::WithinSight(looker_->transform(), kEye, 90, 5, &off, Vec3(0.0f), angle, 0), nullptr);
    EXPECT_NEAR(angle, 45.0f, 1e-4f) << "the angle is reported even when the target is too far";
    EXPECT_EQ(Sees(nullptr), nullptr);
}

TEST_F(MovementUtilityTest, walls_hide_bodies_but_not_things_without_a_collider) {
    World();
    Wall("wall", {0, 0, 5}, {4, 3, 0.5f});
    GameObject& body = Body("body", {0, 1, 10});
    // Stands at the same spot behind the same wall as the body, so the missing collider is what
    // makes the difference.
    GameObject& marker = Make("marker");
    marker.transform().SetPosition({0, 1, 10});
    EXPECT_EQ(Sees(&body), nullptr);
    EXPECT_EQ(MovementUtility::LineOfSight(looker_->transform(), kEye, &body, Vec3(0.0f), ai::kIgnoreRaycastMask),
              nullptr);
    EXPECT_EQ(Sees(&marker), &marker) << "nothing to block: seen whenever in view";
    marker.SetActive(false);
    EXPECT_EQ(Sees(&marker), nullptr) << "unless it is switched off";

    // A wall on the ignored layer does not block.
    GameObject& glass = Wall("glass", {0, 0, 5}, {4, 3, 0.5f});
    glass.SetLayer(LayerMask::NameToLayer("Ignore Raycast"));
    // The glass was put exactly where the wall is, so the wall must be gone before the last look
    // tests the glass alone.
    Destroy(GameObject::Find("wall"));
    Step();
    EXPECT_EQ(Sees(&body), &body);
}

TEST_F(MovementUtilityTest, a_line_that_meets_a_part_of_the_target_sees_the_target) {
    GameObject& target = Body("target", {0, 1, 10});
    GameObject& shield = Make("shield", &target.transform());
    // This puts the shield at z 9, wider than the body behind it, so the line meets the child
    // before the target's own box.
    shield.transform().SetLocalPosition({0, 0, -1});
    shield.AddComponent<BoxCollider>().SetSize({2, 2, 0.2f});
    EXPECT_EQ(Sees(&target), &target);
    // The other way round: a target that is a part of what the line meets.
    GameObject& cart = Body("cart", {3, 1, 10});
    // The rider has no collider, so the line can meet just its parent, the cart.
    GameObject& rider = Make("rider", &cart.transform());
    EXPECT_EQ(MovementUtility::LineOfSight(looker_->transform(), kEye, &rider, Vec3(0.0f), ai::kIgnoreRaycastMask),
              &rider);
}

// The near body is 5 m away at 36.9 degrees, the far one 12 m away at 4.8 degrees, so choosing by
// distance would give the other answer.
TEST_F(MovementUtilityTest, on_a_layer_mask_the_smallest_angle_wins_and_the_looker_does_not_see_itself) {
    // Puts the looker on the searched layer with a collider of its own, so it would be a candidate
    // if it were not left out.
    looker_->SetLayer(LayerMask::NameToLayer("Role"));
    looker_->AddComponent<BoxCollider>().SetSize({0.7f, 1.75f, 0.6f});
    GameObject& near = Body("near but aside", {3, 1, 4}, "Role");
    GameObject& far = Body("far but ahead", {1, 1, 12}, "Role");
    // Dead ahead at angle 0, this one would win if the mask were ignored.
    Body("not on the mask", {0, 1, 6}, "Default");
    const std::uint32_t role = 1u << static_cast<unsigned>(LayerMask::NameToLayer("Role"));
    GameObject* best =
        MovementUtility::WithinSight(looker_->transform(), kEye, 90, 30, role, Vec3(0.0f), ai::kIgnoreRaycastMask);
    EXPECT_EQ(best, &far);
    (void)near;
    far.SetActive(false);
    best = MovementUtility::WithinSight(looker_->transform(), kEye, 90, 30, role, Vec3(0.0f), ai::kIgnoreRaycastMask);
    EXPECT_EQ(best, &near);
    near.SetActive(false);
    // With both bodies off, the looker is the one thing this test left active on the layer, and
    // the answer must be null.
    EXPECT_EQ(
        MovementUtility::WithinSight(looker_->transform(), kEye, 90, 30, role, Vec3(0.0f), ai::kIgnoreRaycastMask),
        nullptr);
}

}  // namespace
}  // namespace ot::test
