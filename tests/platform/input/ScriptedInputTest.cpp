// Scripted input: queued presses and pointer events arrive at the input stage of their frames.
#include <gtest/gtest.h>

#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/serialize/TypeRegistry.h"
#include "support/EngineTest.h"

namespace ot::test {
namespace {

/// Records, in its Update, what the game sees of W and the pointers.
class InputProbe : public Behaviour {
public:
    // One entry per Update, with an empty string for a frame without input, so an entry's index is
    // the number of its frame.
    std::vector<std::string> seen;

protected:
    void Update() override {
        std::string s;
        if (Input::GetKeyDown(KeyCode::W)) s += "down ";
        if (Input::GetKey(KeyCode::W)) s += "held ";
        if (Input::GetKeyUp(KeyCode::W)) s += "up ";
        for (const PointerEvent& p : Input::pointerEvents()) {
            s += 'p';
            // The phase's value picks the letter, so Down, Move and Up must stay 0, 1 and 2.
            // Pointer 2 going down at x = 100 reads "p2:D(100) ".
            s += std::to_string(p.id) + ":" + "DMU"[static_cast<int>(p.phase)] + "(" +
                 std::to_string(static_cast<int>(p.position.x)) + ") ";
        }
        seen.push_back(s);
    }
};

class ScriptedInputTest : public EngineTest {};

TEST_F(ScriptedInputTest, a_press_is_held_for_its_frames_with_one_down_and_one_up_edge) {
    InputProbe& probe = Make("probe").AddComponent<InputProbe>();
    // Held for three frames after a delay of one: frame 0 is empty, frames 1 to 3 are held, and
    // the up edge comes alone on frame 4.
    ScriptedInput::PressKey(KeyCode::W, 3, 1);
    Step(6);
    const std::vector<std::string> expected = {"", "down held ", "held ", "held ", "up ", ""};
    EXPECT_EQ(probe.seen, expected);
    EXPECT_EQ(ScriptedInput::pending(), 0u);
}

TEST_F(ScriptedInputTest, a_drag_goes_down_moves_one_step_a_frame_and_comes_up) {
    InputProbe& probe = Make("probe").AddComponent<InputProbe>();
    // 60 pixels in three moves is 20 a frame: down at 100, then 120, 140 and 160, and up on the
    // frame after the last move. The final 2 is the pointer's id.
    ScriptedInput::Drag({100, 50}, {160, 50}, 3, 2);
    ScriptedInput::Pointer(PointerEvent::Phase::Down, {7, 7}, 0, 1);
    Step(5);
    const std::vector<std::string> expected = {"p2:D(100) ", "p2:M(120) p0:D(7) ", "p2:M(140) ", "p2:M(160) ",
                                               "p2:U(160) "};
    EXPECT_EQ(probe.seen, expected);
    // Only pointer 0 moves the mouse position; the drag by pointer 2 ends later and leaves it
    // alone.
    EXPECT_EQ(Input::mousePosition(), Vec2(7, 7));
}

TEST_F(ScriptedInputTest, focus_and_clearing_and_a_new_input_system_start_clean) {
    ScriptedInput::Focus(false, 0);
    ScriptedInput::KeyDown(KeyCode::S, 0);
    ScriptedInput::KeyUp(KeyCode::S, 5);
    Step();
    EXPECT_FALSE(Input::hasFocus());
    EXPECT_TRUE(Input::GetKey(KeyCode::S));
    // Clear drops what is still queued but leaves the state already reached, so S stays held
    // although ten more frames pass the release's due time.
    ScriptedInput::Clear();
    Step(10);
    EXPECT_TRUE(Input::GetKey(KeyCode::S)) << "the cleared release never came";
    engine_.reset();
    EngineTest::SetUp();
    // The result is not used: the call makes sure the new engine has its input system before the
    // static Input is read.
    InputSystem::Get();
    EXPECT_FALSE(Input::GetKey(KeyCode::S)) << "a new engine's input starts with every key up";
    EXPECT_TRUE(Input::hasFocus());
}

}  // namespace
}  // namespace ot::test
