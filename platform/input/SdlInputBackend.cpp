/*
 * Drains SDL's queue and turns each event into calls on Input, offering it to the game controllers
 * first. Mouse and touch end up as pointers in one pixel space, scaled with the sizes last given
 * to SetViewport. What is currently down is remembered in mouseDown_ and fingers_, so that downs
 * and ups stay paired even when an event is repeated or the focus is lost in between.
 */
#include "platform/input/SdlInputBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/input/SdlGamepads.h"

namespace ot {

std::unique_ptr<SdlInputBackend> SdlInputBackend::Create() {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        Log::Error("input: SDL events cannot start: ", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlInputBackend> b(new SdlInputBackend());
    // This may be null when controllers cannot start; keys, mouse and touch work without them, and
    // HandleEvent checks before using it.
    b->gamepads_ = SdlGamepads::Create();
    return b;
}

// Defined here rather than in the header because destroying the unique_ptr member needs the full
// SdlGamepads type, which the header only declares.
SdlInputBackend::SdlInputBackend() = default;

SdlInputBackend::~SdlInputBackend() {
    // Reset by hand because members are destroyed after this body, which would close the
    // controllers only after the event subsystem was quit.
    gamepads_.reset();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void SdlInputBackend::SetViewport(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    // All four sizes are taken or none: a zero window size would divide by zero in FromWindow, so
    // the last good viewport stays in use.
    if (windowWidth <= 0 || windowHeight <= 0 || pixelWidth <= 0 || pixelHeight <= 0) return;
    windowWidth_ = static_cast<float>(windowWidth);
    windowHeight_ = static_cast<float>(windowHeight);
    pixelWidth_ = static_cast<float>(pixelWidth);
    pixelHeight_ = static_cast<float>(pixelHeight);
}

// With a 1280x720 window drawn at 2560x1440, the top-left point (0, 0) becomes (1, 1439): half a
// point is one pixel, counted from the left and down from the top.
Vec2 SdlInputBackend::FromWindow(float x, float y) const {
    // Point centres, scaled to pixels, y turned to count from the bottom.
    return {(x + 0.5f) * pixelWidth_ / windowWidth_, pixelHeight_ - (y + 0.5f) * pixelHeight_ / windowHeight_};
}

KeyCode SdlInputBackend::MapKey(std::int32_t k) {
    // The three ranges are mapped by offset, so the letters, digits and function keys in KeyCode
    // must stay consecutive and in SDL's order. SDLK_c, for instance, is KeyCode::A plus 2.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        default:
            return KeyCode::None;
    }
}

// A finger already known keeps its id, whatever allocate says. Ids start at 1 because 0 is the
// mouse, and gaps are filled: with 1 and 3 taken, the next finger gets 2.
int SdlInputBackend::FingerId(std::int64_t finger, bool allocate) {
    for (const auto& [f, id] : fingers_) {
        if (f == finger) return id;
    }
    if (!allocate) return -1;
    int id = 1;  // the lowest id no finger holds
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& p) { return p.second == id; })) ++id;
    fingers_.emplace_back(finger, id);
    return id;
}

// Sends the ups that may never arrive and forgets what was down, so a late mouse up is dropped as
// no change, and a finger still touching is ignored until it goes down again.
void SdlInputBackend::ReleaseEverything() {
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) Input::SetKey(static_cast<KeyCode>(k), false);
    if (mouseDown_) {
        mouseDown_ = false;
        Input::PushPointer({0, PointerEvent::Phase::Up, Input::mousePosition()});
    }
    for (const auto& [finger, id] : fingers_) {
        (void)finger;
        // The finger's last place is not stored, so the up is sent at (-1, -1), outside the
        // screen; real touches are clamped to 0 or more.
        Input::PushPointer({id, PointerEvent::Phase::Up, Vec2(-1.0f)});
    }
    fingers_.clear();
}

void SdlInputBackend::HandleEvent(const SDL_Event& e) {
    if (gamepads_ && gamepads_->HandleEvent(e)) return;
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                quit_ = true;
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                Input::SetFocus(true);
                Log::Info("input: the window has the focus again");
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys and buttons let go while away would otherwise stay held.
                ReleaseEverything();
                Input::SetFocus(false);
                Log::Info("input: the window lost the focus");
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is skipped, so holding a key down counts as one press.
            if (e.key.repeat == 0) Input::SetKey(MapKey(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            const Vec2 p = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Drops an up without a down and a second down, for instance the up that follows a
            // focus loss in mid-press.
            if (down == mouseDown_) break;
            mouseDown_ = down;
            Input::PushPointer({0, down ? PointerEvent::Phase::Down : PointerEvent::Phase::Up, p});
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            const Vec2 p = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            // A drag goes out as pointer 0 moving; without the button there is no pointer to move,
            // only a mouse position to update.
            if (mouseDown_) {
                Input::PushPointer({0, PointerEvent::Phase::Move, p});
            } else {
                Input::SetMousePosition(p);
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // A flipped wheel reports the opposite sign, so negating it gives both settings the
            // same direction: a flipped -1 counts as 1.
            const int steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            Input::AddWheel(steps);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch positions are fractions of the window and need no window size: (0.25, 0.25) on
            // 1280x720 pixels gives (320, 540).
            const Vec2 p{std::clamp(e.tfinger.x, 0.0f, 1.0f) * pixelWidth_,
                         (1.0f - std::clamp(e.tfinger.y, 0.0f, 1.0f)) * pixelHeight_};
            const bool isDown = e.type == SDL_FINGERDOWN;
            // Only a down may create an id. Moves and ups of an unknown finger get -1 and are
            // dropped.
            const int id = FingerId(e.tfinger.fingerId, isDown);
            if (id < 0) break;  // a finger we never saw go down
            const PointerEvent::Phase phase = isDown                   ? PointerEvent::Phase::Down
                                              : e.type == SDL_FINGERUP ? PointerEvent::Phase::Up
                                                                       : PointerEvent::Phase::Move;
            Input::PushPointer({id, phase, p});
            if (e.type == SDL_FINGERUP) {
                // Removed only after the up was pushed, which frees the id for the next finger.
                fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                              [&](const auto& f) { return f.first == e.tfinger.fingerId; }),
                               fingers_.end());
            }
            break;
        }
        default:
            break;
    }
}

void SdlInputBackend::Poll() {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) HandleEvent(e);
}

}  // namespace ot
