// Game controllers through SDL's real game-controller API, driven by one of SDL's virtual
// controllers: plugged in, buttons and sticks read as ours (stick y up), pulled out.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/SdlGamepads.h"
#include "platform/input/SdlInputBackend.h"
#include "support/EngineTest.h"

namespace ot::test {
namespace {

// Owns the virtual device and its own open handle to it, through which a test sets buttons and
// axes. The backend belongs to the InputSystem, and sdl_ only borrows it.
class SdlGamepadTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto backend = SdlInputBackend::Create();
        ASSERT_NE(backend, nullptr);
        // Taken before the move below: moving the unique_ptr hands over ownership but leaves the
        // backend at the same address.
        sdl_ = backend.get();
        // A skip leaves before any system is added. The test body does not run then, and TearDown
        // finds no joystick and no device to let go.
        if (sdl_->gamepads() == nullptr) GTEST_SKIP() << "SDL's game controllers cannot start here";
        engine().AddSystem(std::make_unique<InputSystem>(std::move(backend)));
    }
    void TearDown() override {
        // The reverse of Plug: the handle is closed before its device is detached, and both go
        // before the engine does. The guards cover tests that never plugged in or have already
        // pulled out.
        if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
        if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
        EngineTest::TearDown();
    }
    /// One input stage: edges cleared, SDL's events read.
    void Poll() {
        // Must come before the read, or it would wipe the edges and events that read has just
        // made.
        Input::BeginFrame();
        sdl_->Poll();
    }
    void Plug() {
        SDL_VirtualJoystickDesc desc{};
        // SDL refuses a description whose version does not match. The fields not set here stay
        // zero, so there are no callbacks.
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // As many axes and buttons as SDL's controller layout has, so that the SDL_CONTROLLER
        // constants serve directly as indexes of the virtual device.
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        // Gives a device index, or a negative number on failure; opening and detaching both take
        // this index.
        device_ = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device_, 0) << SDL_GetError();
        joystick_ = SDL_JoystickOpen(device_);
        ASSERT_NE(joystick_, nullptr) << SDL_GetError();
    }
    SdlInputBackend* sdl_ = nullptr;
    int device_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

TEST_F(SdlGamepadTest, a_plugged_controller_is_announced_read_and_let_go_when_pulled_out) {
    Plug();
    Poll();
    EXPECT_EQ(Input::gamepadCount(), 1);
    ASSERT_EQ(Input::gamepadEvents().size(), 1u);
    EXPECT_TRUE(Input::gamepadEvents()[0].connected);
    EXPECT_EQ(Input::gamepadEvents()[0].name, "test pad");

    // These calls only change the virtual device; Input sees nothing of them until the next Poll.
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1);
    // SDL's y axis grows downwards, so its lowest value, -32768, is the stick pushed fully up and
    // must read as +1.
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    Poll();
    EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::A));
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::A));
    EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::RightShoulder));
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::B));
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftY), 1.0f) << "pushed away: up";
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::RightTrigger), 1.0f);

    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_A, 0);
    Poll();
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::A));

    // The shoulder button and the stick are still held here, which is what the last two checks
    // rely on. Both fields are reset so that TearDown does not release them a second time.
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    SDL_JoystickDetachVirtual(device_);
    device_ = -1;
    Poll();
    EXPECT_EQ(Input::gamepadCount(), 0);
    // Just the one event: BeginFrame has dropped the earlier announcement.
    ASSERT_EQ(Input::gamepadEvents().size(), 1u);
    EXPECT_FALSE(Input::gamepadEvents()[0].connected);
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::RightShoulder)) << "what it held is let go";
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftY), 0.0f);
}

TEST_F(SdlGamepadTest, sdl_buttons_and_axes_map_to_ours) {
    EXPECT_EQ(SdlGamepads::MapButton(SDL_CONTROLLER_BUTTON_START), GamepadButton::Start);
    EXPECT_EQ(SdlGamepads::MapButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT), GamepadButton::DpadLeft);
    // Count stands for "nothing of ours": a button or axis without a counterpart gives it instead
    // of a real value.
    EXPECT_EQ(SdlGamepads::MapButton(SDL_CONTROLLER_BUTTON_MISC1), GamepadButton::Count);
    EXPECT_EQ(SdlGamepads::MapAxis(SDL_CONTROLLER_AXIS_RIGHTX), GamepadAxis::RightX);
    EXPECT_EQ(SdlGamepads::MapAxis(SDL_CONTROLLER_AXIS_INVALID), GamepadAxis::Count);
}

}  // namespace
}  // namespace ot::test
