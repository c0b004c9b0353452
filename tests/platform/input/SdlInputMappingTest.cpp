// SDL's events become our keys and pointers: mouse and fingers in lower-left screen pixels.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/input/InputSystem.h"
#include "platform/input/SdlInputBackend.h"
#include "support/EngineTest.h"

namespace ot::test {
namespace {

// Most tests build SDL events by hand and pass them straight to HandleEvent, so the result can be
// read at once without SDL's queue or a Step. Only the last test goes through the queue.
class SdlInputMappingTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto backend = SdlInputBackend::Create();
        ASSERT_NE(backend, nullptr);
        sdl_ = backend.get();
        // A high-DPI window: 640 × 360 points, 1280 × 720 pixels.
        sdl_->SetViewport(640, 360, 1280, 720);
        engine().AddSystem(std::make_unique<InputSystem>(std::move(backend)));
        // Starts a frame by hand, since tests that call HandleEvent directly never reach the input
        // stage that would do it.
        Input::BeginFrame();
    }
    // A repeat other than zero marks the key-down events SDL sends while a key is held.
    static SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    }
    // x and y are window points counted from the top left, as SDL reports them. SDL_TOUCH_MOUSEID
    // as which marks a mouse event that SDL made up from a touch.
    static SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
        return e;
    }
    static SDL_Event Motion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
        return e;
    }
    // Positions run from 0 to 1 across the window, from the top left. The id is SDL's own and can
    // be any number, so it is not the pointer id the game sees.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    SdlInputBackend* sdl_ = nullptr;
};

TEST_F(SdlInputMappingTest, keys_map_by_name_and_repeats_are_not_new_presses) {
    // The keypad's 5 stands for keys we have no code for: they map to None.
    const std::pair<SDL_Keycode, KeyCode> table[] = {{SDLK_w, KeyCode::W},           {SDLK_a, KeyCode::A},
                                                     {SDLK_s, KeyCode::S},           {SDLK_d, KeyCode::D},
                                                     {SDLK_3, KeyCode::Alpha3},      {SDLK_SPACE, KeyCode::Space},
                                                     {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_F5, KeyCode::F5},
                                                     {SDLK_UP, KeyCode::UpArrow},    {SDLK_KP_5, KeyCode::None}};
    for (const auto& [sdl, ours] : table) EXPECT_EQ(SdlInputBackend::MapKey(sdl), ours) << sdl;

    sdl_->HandleEvent(Key(SDL_KEYDOWN, SDLK_w));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    // Clears the first press's down edge, so that an edge seen after the repeat could only come
    // from the repeat.
    Input::BeginFrame();
    sdl_->HandleEvent(Key(SDL_KEYDOWN, SDLK_w, 1));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W)) << "a held key's repeats are not presses";
    sdl_->HandleEvent(Key(SDL_KEYUP, SDLK_w));
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
}

TEST_F(SdlInputMappingTest, the_left_mouse_button_is_pointer_zero_in_lower_left_pixels) {
    sdl_->HandleEvent(Motion(100, 50));
    EXPECT_TRUE(Input::pointerEvents().empty()) << "hovering makes no pointer event";
    // A point is two pixels wide and its centre is taken: x = 100.5 * 2 = 201, and y, counted from
    // the bottom, = 720 - 50.5 * 2 = 619.
    EXPECT_EQ(Input::mousePosition(), Vec2(201, 619));
    sdl_->HandleEvent(Button(SDL_MOUSEBUTTONDOWN, 10, 20));
    // The same kind of event as the hover above, but with the left button down it becomes a Move.
    sdl_->HandleEvent(Motion(30, 20));
    sdl_->HandleEvent(Button(SDL_MOUSEBUTTONDOWN, 30, 20, SDL_BUTTON_RIGHT));
    sdl_->HandleEvent(Button(SDL_MOUSEBUTTONUP, 30, 40));
    // A touch already arrives as a finger; counting its mouse twin too would press twice. It would
    // also pull the mouse position to the corner, which the last check rules out.
    sdl_->HandleEvent(Button(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    const auto& ev = Input::pointerEvents();
    ASSERT_EQ(ev.size(), 3u) << "right button and touch-made mouse events are ignored";
    EXPECT_EQ(ev[0].phase, PointerEvent::Phase::Down);
    EXPECT_EQ(ev[0].id, 0);
    EXPECT_EQ(ev[0].position, Vec2(21, 679));
    EXPECT_EQ(ev[1].phase, PointerEvent::Phase::Move);
    EXPECT_EQ(ev[1].position, Vec2(61, 679));
    EXPECT_EQ(ev[2].phase, PointerEvent::Phase::Up);
    EXPECT_EQ(ev[2].position, Vec2(61, 639));
    EXPECT_EQ(Input::mousePosition(), Vec2(61, 639));
}

TEST_F(SdlInputMappingTest, fingers_are_pointers_from_one_up_scaled_from_normalised_positions) {
    // Scaled to pixels with y turned over: x = 0.25 * 1280 = 320 and y = (1 - 0.75) * 720 = 180.
    // No half point is added, unlike for the mouse.
    sdl_->HandleEvent(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.75f));
    sdl_->HandleEvent(Finger(SDL_FINGERDOWN, 42, 1.0f, 0.0f));
    sdl_->HandleEvent(Finger(SDL_FINGERMOTION, 9001, 0.5f, 0.5f));
    sdl_->HandleEvent(Finger(SDL_FINGERUP, 9001, 0.5f, 0.5f));
    // Finger 42 still holds id 2, so the newcomer takes the lowest free id, the 1 that finger 9001
    // has just given up.
    sdl_->HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.0f, 1.0f));
    sdl_->HandleEvent(Finger(SDL_FINGERMOTION, 555, 0.1f, 0.1f));
    const auto& ev = Input::pointerEvents();
    ASSERT_EQ(ev.size(), 5u) << "a finger never seen going down is ignored";
    EXPECT_EQ(ev[0].id, 1);
    EXPECT_EQ(ev[0].position, Vec2(320, 180));
    EXPECT_EQ(ev[1].id, 2);
    EXPECT_EQ(ev[1].position, Vec2(1280, 720));
    EXPECT_EQ(ev[2].id, 1);
    EXPECT_EQ(ev[2].phase, PointerEvent::Phase::Move);
    EXPECT_EQ(ev[3].phase, PointerEvent::Phase::Up);
    EXPECT_EQ(ev[4].id, 1) << "a lifted finger's id is free again";
    EXPECT_EQ(ev[4].position, Vec2(0, 0));
}

TEST_F(SdlInputMappingTest, losing_focus_is_reported_and_lets_go_of_keys_and_buttons) {
    sdl_->HandleEvent(Key(SDL_KEYDOWN, SDLK_d));
    sdl_->HandleEvent(Button(SDL_MOUSEBUTTONDOWN, 10, 10));
    // Drops the press's own Down event, so the single event left after the focus goes is the Up
    // made for the held button.
    Input::BeginFrame();
    sdl_->HandleEvent(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(Input::hasFocus());
    EXPECT_TRUE(Log::Contains("lost the focus"));
    // No key-up event will come for a key let go in another window, so without this release D
    // would stay held.
    EXPECT_FALSE(Input::GetKey(KeyCode::D));
    ASSERT_EQ(Input::pointerEvents().size(), 1u);
    EXPECT_EQ(Input::pointerEvents()[0].phase, PointerEvent::Phase::Up);
    sdl_->HandleEvent(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(Input::hasFocus());

    EXPECT_FALSE(InputSystem::Get().quitRequested());
    // Closing the window only raises a request, which can be read afterwards; nothing ends at
    // once.
    sdl_->HandleEvent(Window(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(InputSystem::Get().quitRequested());
}

TEST_F(SdlInputMappingTest, events_in_sdls_queue_reach_input_at_the_frames_input_stage) {
    // SDL_PushEvent copies the event and returns 1 once it is queued. Nothing reaches Input until
    // the Step below runs the input stage.
    SDL_Event down = Key(SDL_KEYDOWN, SDLK_a);
    ASSERT_EQ(SDL_PushEvent(&down), 1);
    Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    // No new event is queued for this frame: the key stays held from the state kept, and only its
    // edge is gone.
    Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A)) << "edges last one frame";
}

}  // namespace
}  // namespace ot::test
