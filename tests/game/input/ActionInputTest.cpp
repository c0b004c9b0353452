// Every key, the wheel, the mouse aim and a scripted game controller driving the old man and his
// bag through the action layer, as a desktop player would.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game/data/PlayerData.h"
#include "game/input/Actions.h"
#include "game/props/BasePropData.h"
#include "game/props/Gatlin.h"
#include "game/roles/BaseController.h"
#include "game/roles/CameraFollower.h"
#include "game/roles/GameSceneTest.h"
#include "game/settings/GameSettings.h"
#include "game/ui/UIBag.h"
#include "game/ui/UIBagItem.h"
#include "game/ui/UIKeyHints.h"
#include "game/ui/UIMain.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"

namespace ot::test {
namespace {

// Scripts keys, wheel turns, pointer events and controller changes into the input layer, steps the
// scene, and reads the outcome from the old man's place, facing, hand and bag. Input, its script
// and the settings are global, so they are reset around each test. LoadWithBag fills the saved bag
// first and loads the scene after it, which gives the tests known slots and a pistol that is ready
// to fire. Distances walked are expected as a number of frames times kStep, so the frames a key is
// held and the frames stepped have to be read together.
constexpr float kStep = 3.5f / 60.0f;  // the old man's walk in one frame
constexpr std::int32_t kPistol = 4;    // has a cooldown: one shot a press
constexpr std::int32_t kGatling = 12;  // no cooldown: fires while held

class ActionInputTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        Input::Reset();
        GameSettings::InstallInMemory();
    }
    // The script goes first, so that presses and releases still waiting for a later frame cannot
    // reach the next test. The base class, which owns the scene, is torn down last.
    void TearDown() override {
        ScriptedInput::Clear();
        Input::Reset();
        GameSettings::InstallInMemory();
        GameSceneTest::TearDown();
    }
    // Also turns him to face +z, so that a facing left over from an earlier walk does not carry
    // into the next part of a test.
    void Place(const Vec3& p) {
        player().transform().SetPosition(p);
        player().transform().SetEulerAngles({0, 0, 0});
    }
    Vec3 Where() const { return player().transform().position(); }
    UIBag& Bag() const { return *logic().UIMain->Bag; }
    // 0 stands for an empty hand, or for a prop without a row; none of the kinds used here has
    // that number.
    std::int32_t HandType() const {
        const BaseProp* hand = player().PropComp->CurHandProp();
        return hand != nullptr && hand->Cfg != nullptr ? hand->Cfg->PropType : 0;
    }
    // -1 means that the kind is not in the bag at all, which a count of 0 could not tell apart
    // from a used-up record.
    std::int32_t Count(std::int32_t kind) const {
        auto* record = player().PropComp->AllProps().get(kind);
        return record != nullptr ? (*record)->Count : -1;
    }
    // A game whose saved bag holds a pistol, a shotgun, a grenade and a gatling (slots 1 to 4),
    // the pistol in hand and ready.
    void LoadWithBag() {
        // The player takes his bag from the saved data when the scene loads, so the props must be
        // in it before LoadScene. The order of buying is the order of the slots.
        PlayerData& saved = GlobalConfig::Instance().PlayerData;
        for (auto [kind, count] : {std::pair{kPistol, 20}, {1, 10}, {8, 5}, {kGatling, 300}}) {
            ASSERT_TRUE(saved.BuyProp(0, std::make_shared<PropItemData>(kind, count)));
        }
        LoadScene({.player = true});
        Place({0, 0, 0});
        ASSERT_EQ(HandType(), kPistol);
        // Without this the first shot of a test could be refused because the pistol is still
        // cooling down.
        PassCooldowns();
    }
    // The default tolerance covers the rounding of many small steps and is far below the 0.058 of
    // one frame's walk. For facings, which are vectors of length one, the tolerance is nearly the
    // angle in radians: 0.02 is about 1.1 degrees.
    static void ExpectNear(const Vec3& a, const Vec3& b, const char* what, float tol = 2e-3f) {
        EXPECT_LT(glm::distance(a, b), tol) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                            << ", " << b.y << ", " << b.z << ")";
    }
};

TEST_F(ActionInputTest, space_fires_a_cooldown_prop_once_a_press_and_holds_a_gatling_until_released) {
    LoadWithBag();
    ScriptedInput::PressKey(KeyCode::Space, 20);
    // Five frames more than the key is held, so Space is up again before the next press. The count
    // goes from 20 to 19.
    Step(25);
    EXPECT_EQ(Count(kPistol), 19) << "one shot for one press, however long held";
    EXPECT_EQ(Actions::lastDevice(), InputDevice::Keyboard);

    ScriptedInput::PressKey(KeyCode::Alpha4);
    Step(2);
    ASSERT_EQ(HandType(), kGatling);
    // The cast is unchecked; it holds because the assertion above has just confirmed the kind in
    // the hand.
    auto* gatling = static_cast<Gatlin*>(player().PropComp->CurHandProp());
    GameObject& flash = *gatling->useEffect;
    EXPECT_FALSE(flash.activeSelf()) << "no muzzle flash in hand before the first burst";
    ScriptedInput::PressKey(KeyCode::Space, 60);
    bool flashed = false;
    for (int i = 0; i < 30; ++i) {
        Step();
        // The flash need not be lit in a given frame, so it is looked for in each of the thirty
        // and one sighting counts.
        flashed = flashed || flash.activeSelf();
    }
    EXPECT_TRUE(gatling->IsUsing()) << "firing while held";
    EXPECT_TRUE(flashed) << "the flash shows while firing";
    // Seventy frames have now run against the sixty of the press, so the trigger has been free for
    // about ten.
    Step(40);
    EXPECT_FALSE(gatling->IsUsing()) << "released: the gatling stops";
    EXPECT_FALSE(flash.activeSelf()) << "and its flash is out";
}

TEST_F(ActionInputTest, number_keys_tab_and_the_wheel_choose_bag_slots) {
    LoadWithBag();
    struct Case {
        const char* what;
        std::function<void()> input;
        std::int32_t hand;
    };
    // The rows build on each other: each starts with the prop that the row before left in the
    // hand. The slots hold kinds 4, 1, 8 and 12. A wheel turn of 2 still moves a single slot: from
    // the pistol it must reach the gatling (12), while two slots back would be the grenade (8).
    const Case cases[] = {
        {"3", [] { ScriptedInput::PressKey(KeyCode::Alpha3); }, 8},
        {"2", [] { ScriptedInput::PressKey(KeyCode::Alpha2); }, 1},
        {"5 shows nothing: no change", [] { ScriptedInput::PressKey(KeyCode::Alpha5); }, 1},
        {"tab: next", [] { ScriptedInput::PressKey(KeyCode::Tab); }, 8},
        {"tab: next again", [] { ScriptedInput::PressKey(KeyCode::Tab); }, kGatling},
        {"tab wraps to the first", [] { ScriptedInput::PressKey(KeyCode::Tab); }, kPistol},
        {"wheel towards the user: next", [] { ScriptedInput::Wheel(-1); }, 1},
        {"wheel away: previous", [] { ScriptedInput::Wheel(1); }, kPistol},
        {"previous wraps to the last", [] { ScriptedInput::Wheel(2); }, kGatling},
        {"shift tab: previous",
         [] {
             // Shift goes down at once for three frames and Tab follows one frame later, so Shift
             // is already held when Tab is seen.
             ScriptedInput::PressKey(KeyCode::LeftShift, 3);
             ScriptedInput::PressKey(KeyCode::Tab, 1, 1);
         },
         8},
        {"1", [] { ScriptedInput::PressKey(KeyCode::Alpha1); }, kPistol},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.input();
        // Enough frames for the key to be let go as well, so that the next row's press counts as a
        // new one.
        Step(5);
        EXPECT_EQ(HandType(), c.hand);
        ASSERT_NE(Bag().curSelected.get(), nullptr);
        EXPECT_EQ(Bag().curSelected->ShownType(), c.hand) << "the bag shows the choice";
    }
}

TEST_F(ActionInputTest, q_drops_the_hand_prop_and_e_picks_up_a_prop_within_reach) {
    LoadWithBag();
    ScriptedInput::PressKey(KeyCode::Q);
    Step(3);
    EXPECT_EQ(Count(kPistol), -1) << "dropped";
    EXPECT_EQ(HandType(), 0);

    // A dart just beyond his touch but within reach stays until he picks it.
    const std::int32_t dartId = SpawnProp(10, {1.2f, 0.6f, 0}, 6).Id;
    // Ten frames give the touch pickup its chance at 1.2 units, so the count after E can come from
    // the key alone.
    Step(10);
    ASSERT_EQ(Count(10), -1) << "not touched";
    ScriptedInput::PressKey(KeyCode::E);
    Step(3);
    EXPECT_EQ(Count(10), 6) << "picked with its uses";
    EXPECT_FALSE(props().HasProp(dartId)) << "gone from the street";
    // Four units away. Had this dart been picked too, the count would no longer be 6.
    SpawnProp(10, {4.0f, 0.6f, 0}, 6);
    ScriptedInput::PressKey(KeyCode::E);
    Step(3);
    EXPECT_EQ(Count(10), 6) << "out of reach";
}

TEST_F(ActionInputTest, classic_keys_steer_one_at_a_time_and_mouse_aim_combines_eight_directions) {
    LoadScene({.player = true});
    Place({0, 0, 0});
    ScriptedInput::PressKey(KeyCode::W, 30);
    ScriptedInput::PressKey(KeyCode::D, 30);
    Step(30);
    // 30 frames of 3.5 / 60 make 1.75 units, all along z.
    ExpectNear(Where(), {0, 0, 30 * kStep}, "classic: W counts, D does not");

    ASSERT_TRUE(GameSettings::Change("control_scheme", "mouse_aim"));
    Place({0, 0, 0});
    ScriptedInput::PressKey(KeyCode::W, 30);
    ScriptedInput::PressKey(KeyCode::D, 30);
    Step(30);
    // The 1.75 units are shared between two axes, about 1.24 on each, so the diagonal is no faster
    // than a straight walk.
    const float d = 30 * kStep / std::sqrt(2.0f);
    ExpectNear(Where(), {d, 0, d}, "twin-stick: up-right at the same speed");
    Place({0, 0, 0});
    ScriptedInput::PressKey(KeyCode::A, 30);
    ScriptedInput::PressKey(KeyCode::D, 30);
    Step(30);
    ExpectNear(Where(), {0, 0, 0}, "opposite keys cancel");
}

TEST_F(ActionInputTest, with_mouse_aim_he_faces_the_cursors_ground_point_and_a_world_click_uses) {
    LoadWithBag();
    ASSERT_TRUE(GameSettings::Change("control_scheme", "mouse_aim"));
    // The shipped rig's camera, looking down at him from behind.
    FindObjectOfType<CameraFollower>()->gameObject().AddComponent<Camera>();
    Step();
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    for (const Vec3& target : {Vec3(4, 0, 1), Vec3(-2, 0, -3), Vec3(0.5f, 0, 6)}) {
        // A round trip: the ground point is projected to a pixel, the pointer is put there, and
        // the game has to find the same point again. He stands at the origin, so the target itself
        // gives the direction expected.
        const Vec3 screen = cam->WorldToScreenPoint(target);
        ScriptedInput::Pointer(PointerEvent::Phase::Move, {screen.x, screen.y});
        Step(2);
        ExpectNear(player().transform().forward(), glm::normalize(target), "facing the point under the cursor", 0.02f);
    }
    // Walking does not turn him away from the cursor.
    ScriptedInput::PressKey(KeyCode::S, 10);
    Step(12);
    // Ten frames of S take him about 0.58 back, so the direction is worked out again from where he
    // now stands: (0.5, 0, 6) has become (0.5, 0, 6.58) from him.
    ExpectNear(player().transform().forward(), glm::normalize(Vec3(0.5f, 0, 6) - Where()), "still aiming", 0.05f);

    // A click on the game world fires; a click on the use button does too, once.
    const Vec3 ground = cam->WorldToScreenPoint({3, 0, 3});
    ScriptedInput::Pointer(PointerEvent::Phase::Down, {ground.x, ground.y});
    // The release follows two frames after the press, so the click spans several frames and must
    // still cost one shot.
    ScriptedInput::Pointer(PointerEvent::Phase::Up, {ground.x, ground.y}, 0, 2);
    Step(4);
    EXPECT_EQ(Count(kPistol), 19);
}

TEST_F(ActionInputTest, with_mouse_aim_the_right_stick_turns_him_past_its_dead_zone_and_takes_over_from_the_cursor) {
    LoadWithBag();
    ASSERT_TRUE(GameSettings::Change("control_scheme", "mouse_aim"));
    FindObjectOfType<CameraFollower>()->gameObject().AddComponent<Camera>();
    ScriptedInput::GamepadConnect(true);
    Step();
    // An axis keeps its value until it is changed, so the stick stays where this puts it, and
    // aim(0, 0) is needed to let go.
    auto aim = [](float x, float y) {
        ScriptedInput::GamepadAxisChange(GamepadAxis::RightX, x);
        ScriptedInput::GamepadAxisChange(GamepadAxis::RightY, y);
    };
    struct Case {
        float x, y;
        Vec3 facing;
    };
    // Stick y points up the screen, which is away from the camera: +z.
    const Case cases[] = {
        {1, 0, {1, 0, 0}}, {0, -1, {0, 0, -1}}, {-0.6f, 0.6f, {-1, 0, 1}}, {0.2f, 0.9f, {0.2f, 0, 0.9f}}};
    // The last row shows that the dead zone applies to the length of the push and not to each
    // axis: 0.2 sideways is small, yet with 0.9 up it still has to turn him about 12 degrees off
    // straight up. Dropping the 0.2 would miss by far more than the 0.01 allowed.
    for (const Case& c : cases) {
        aim(c.x, c.y);
        Step(2);
        ExpectNear(player().transform().forward(), glm::normalize(c.facing), "facing where the stick points", 0.01f);
    }
    aim(1, 0);
    Step(2);
    // The push is about 0.22 long. If it counted, he would turn up and to the left, away from the
    // right he faces now.
    aim(-0.1f, 0.2f);  // inside the dead zone: he keeps his facing
    Step(3);
    ExpectNear(player().transform().forward(), {1, 0, 0}, "a stick at rest does not turn him", 0.01f);

    // Walking up with the left stick while aiming right: he walks one way and faces the other.
    Place({0, 0, 0});
    aim(1, 0);
    ScriptedInput::GamepadAxisChange(GamepadAxis::LeftY, 1.0f);
    Step(10);
    // Centred after ten frames of walking. The tolerance of 0.02 below is less than one frame's
    // walk, so an eleventh frame would fail.
    ScriptedInput::GamepadAxisChange(GamepadAxis::LeftY, 0.0f);
    Step();
    ExpectNear(Where(), {0, 0, 10 * kStep}, "the left stick walks", 0.02f);
    ExpectNear(player().transform().forward(), {1, 0, 0}, "the right stick aims", 0.01f);
    ScriptedInput::PressGamepadButton(GamepadButton::A, 3);
    Step(5);
    EXPECT_EQ(Count(kPistol), 19) << "A fires while aiming";

    // The cursor aims until the stick is pushed; the stick's aim then stays until the mouse moves.
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // The stick must be at rest before the pointer moves, or it would go on setting the aim.
    aim(0, 0);
    const Vec3 target = Where() + Vec3(-2, 0, -3);
    const Vec3 screen = cam->WorldToScreenPoint(target);
    ScriptedInput::Pointer(PointerEvent::Phase::Move, {screen.x, screen.y});
    Step(2);
    ExpectNear(player().transform().forward(), glm::normalize(Vec3(-2, 0, -3)), "the cursor aims", 0.02f);
    aim(0, 1);
    Step(2);
    // The pointer has not moved since it aimed him, so its old position must not win the aim back
    // when the stick returns to rest.
    aim(0, 0);
    Step(3);
    ExpectNear(player().transform().forward(), {0, 0, 1}, "the stick took over and its aim stays", 0.01f);
    // One pixel is enough to count as a move and shifts the aimed point very little, so the old
    // target still serves as the expected direction.
    ScriptedInput::Pointer(PointerEvent::Phase::Move, {screen.x + 1, screen.y});
    Step(2);
    ExpectNear(player().transform().forward(), glm::normalize(target - Where()), "a mouse move aims again", 0.03f);

    // The classic scheme ignores the right stick: he faces where he walks.
    ASSERT_TRUE(GameSettings::Change("control_scheme", "classic"));
    // Right stick and walk disagree on purpose, +x against -z, so the facing tells which of them
    // decided.
    aim(1, 0);
    ScriptedInput::PressGamepadButton(GamepadButton::DpadDown, 5);
    Step(6);
    ExpectNear(player().transform().forward(), {0, 0, -1}, "classic: facing the walk", 0.01f);
}

TEST_F(ActionInputTest, a_scripted_controller_steers_with_a_dead_zone_fires_drops_picks_and_cycles) {
    LoadWithBag();
    ScriptedInput::GamepadConnect(true);
    ScriptedInput::GamepadAxisChange(GamepadAxis::LeftX, 0.2f);
    Step(10);
    ExpectNear(Where(), {0, 0, 0}, "inside the dead zone: at rest");
    // The dead zone ends between 0.2 and 0.3. Past it the push is not scaled: 0.3 walks the full
    // 0.58 units in ten frames.
    ScriptedInput::GamepadAxisChange(GamepadAxis::LeftX, 0.3f);
    Step(10);
    ExpectNear(Where(), {10 * kStep, 0, 0}, "past it: full speed, as the on-screen stick");
    ScriptedInput::GamepadAxisChange(GamepadAxis::LeftX, 0.0f);
    ScriptedInput::PressGamepadButton(GamepadButton::DpadUp, 10);
    Step(12);
    ExpectNear(Where(), {10 * kStep, 0, 10 * kStep}, "the d-pad steers too");
    EXPECT_EQ(Actions::lastDevice(), InputDevice::Gamepad);

    ScriptedInput::PressGamepadButton(GamepadButton::A, 5);
    Step(8);
    EXPECT_EQ(Count(kPistol), 19) << "A uses";
    ScriptedInput::PressGamepadButton(GamepadButton::RightShoulder);
    Step(3);
    EXPECT_EQ(HandType(), 1) << "right shoulder: next slot";
    ScriptedInput::PressGamepadButton(GamepadButton::LeftShoulder);
    Step(3);
    EXPECT_EQ(HandType(), kPistol) << "left shoulder: previous slot";
    // Only 14 frames, about 0.23 s, have passed since the shot with A, so the pistol would still
    // be cooling down when the trigger is pulled.
    PassCooldowns();
    ScriptedInput::GamepadAxisChange(GamepadAxis::RightTrigger, 1.0f);
    // A trigger is an axis and not a button, so its release is scripted by hand, five frames after
    // the pull.
    ScriptedInput::GamepadAxisChange(GamepadAxis::RightTrigger, 0.0f, 5);
    Step(8);
    EXPECT_EQ(Count(kPistol), 18) << "the right trigger uses";
    ScriptedInput::PressGamepadButton(GamepadButton::X);
    Step(3);
    EXPECT_EQ(Count(kPistol), -1) << "X drops";
    // Placed relative to him because he has walked away from the origin by now.
    SpawnProp(10, Where() + Vec3(1.2f, 0.6f, 0), 6);
    Step(2);
    ScriptedInput::PressGamepadButton(GamepadButton::Y);
    Step(3);
    EXPECT_EQ(Count(10), 6) << "Y picks";

    // Pulled out while a button is held: everything is let go.
    ScriptedInput::GamepadButtonChange(GamepadButton::DpadRight, true);
    Step(3);
    // No release of the d-pad was scripted, so the disconnect is all that can stop him. Two frames
    // let it take effect before the place is noted.
    ScriptedInput::GamepadConnect(false);
    Step(2);
    const Vec3 stopped = Where();
    Step(5);
    ExpectNear(Where(), stopped, "nothing held after the disconnect");
}

TEST_F(ActionInputTest, the_buttons_show_their_keys_after_keyboard_use_and_hide_them_after_a_touch) {
    LoadWithBag();
    UIKeyHints& hints = *FindObjectOfType<UIKeyHints>();
    ASSERT_FALSE(hints.hints.empty());
    auto anyShown = [&] {
        bool shown = false;
        // An entry may be empty, so the reference is tested before its object is asked.
        for (const Ref<GameObject>& h : hints.hints) shown = shown || (h && h->activeSelf());
        return shown;
    };
    EXPECT_FALSE(anyShown()) << "hidden until a key is used";
    ScriptedInput::PressKey(KeyCode::Alpha2);
    Step(2);
    EXPECT_TRUE(hints.shown());
    EXPECT_TRUE(anyShown());
    // Pointer 1 is a finger, where the mouse used pointer 0 above; it lifts one frame later.
    ScriptedInput::Pointer(PointerEvent::Phase::Down, {640, 400}, 1);
    ScriptedInput::Pointer(PointerEvent::Phase::Up, {640, 400}, 1, 1);
    Step(3);
    EXPECT_FALSE(anyShown()) << "a touch hides them";
}

TEST_F(ActionInputTest, an_outside_source_drives_the_same_actions_as_the_devices) {
    LoadWithBag();
    Actions::SetExternalMove({1, 0});
    Step(10);
    Actions::SetExternalMove({0, 0});
    // Nine frames make 0.525 units. The tolerance of 0.07 is a little over one frame's walk, so a
    // start one frame earlier or later passes and two frames do not.
    ExpectNear(Where(), {9 * kStep, 0, 0}, "steered from the frame after it was set", 0.07f);
    // A pulse needs no release, unlike the movement above, which holds until it is set back to
    // zero.
    Actions::PulseExternal(GameAction::Slot2);
    Step(2);
    EXPECT_EQ(HandType(), 1);
    EXPECT_EQ(Actions::lastDevice(), InputDevice::Bot);
}

}  // namespace
}  // namespace ot::test
