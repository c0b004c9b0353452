/*
 * Sets up drawing, input and sound for a run and then times its frames. Install creates the GL
 * renderer first, when something is to be drawn, then hands the input, render and audio systems to
 * the engine and works out the frame cap. NextFrameDelta then gives the frame durations, and
 * Finish saves the window state and the last screenshot while the renderer still exists. The
 * command line is kept by pointer, so it has to outlive this object.
 */
#include "app/Backends.h"

#include <algorithm>
#include <thread>

#include "app/WindowMemory.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/i18n/Tr.h"
#include "platform/input/InputSystem.h"
#include "platform/input/SdlInputBackend.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"

namespace ot {

namespace {
constexpr float kHeadlessFrame = 1.0f / 60.0f;  // headless runs are stepped, not timed
constexpr int kFallbackFps = 60;                // pace without vsync when no cap was given
}  // namespace

std::unique_ptr<Backends> Backends::Install(Engine& engine, const CommandLine& cl) {
    std::unique_ptr<Backends> b(new Backends());
    b->cl_ = &cl;
    b->realTime_ = !cl.headless;
    // --headless with --screenshot still gets a renderer, hidden and offscreen; --headless alone
    // gets none.
    const bool wantGl = !cl.headless || !cl.screenshot.empty();
    if (wantGl) {
        WindowSettings ws;
        ws.title = Tr("老镇 Old Town");  // the Chinese name first, like every text
        ws.width = cl.width;
        ws.height = cl.height;
        if (!cl.headless) WindowMemory::Apply(cl, ws);
        ws.fullscreen = cl.fullscreen && !cl.headless;
        ws.vsync = cl.vsync && !cl.headless;
        ws.hidden = cl.headless;
        ws.offscreen = cl.headless;  // a screenshot of a headless run needs no display
        b->gl_ = GlRenderBackend::Create(ws);
        if (!b->gl_) {
            Log::Error("the game cannot draw: ", GlRenderBackend::lastError());
            return nullptr;
        }
        b->gl_->SetKeepLastFrame(!cl.screenshot.empty());
        if (auto icon = Resources::LoadAsset<Sprite>("Textures/Icons/oldtown_64")) b->gl_->SetWindowIcon(*icon);
        Graphics::SetBackend(b->gl_.get());
    } else {
        Log::Note("renderer: none (headless)");
        // Nothing is shown: the interface is still laid out every frame, without its triangles.
        b->overlayGeometryOff_ = Graphics::overlayGeometryWanted();
        Graphics::SetOverlayGeometryWanted(false);
    }
    if (!cl.headless) {
        auto sdl = SdlInputBackend::Create();
        // Graphics already holds the renderer here; returning null destroys b, and its destructor
        // takes that registration back.
        if (!sdl) return nullptr;
        // The address stays valid after the move below, since moving a unique_ptr hands over the
        // same object.
        b->sdlInput_ = sdl.get();
        auto input = std::make_unique<InputSystem>(std::move(sdl));
        b->input_ = input.get();
        engine.AddSystem(std::move(input));
    } else {
        b->input_ = &engine.GetOrAddSystem<InputSystem>();
    }
    engine.GetOrAddSystem<RenderSystem>();
    if (cl.headless) Log::Note("audio: none (headless)");
    auto audio = std::make_unique<AudioSystem>(cl.headless ? nullptr : AudioSystem::OpenDevice());
    audio->SetListenerFallback([]() -> const Transform* {
        Camera* cam = Camera::main();
        return cam != nullptr ? &cam->transform() : nullptr;
    });
    engine.AddSystem(std::move(audio));

    b->SetFrameCap(cl.maxFps);
    return b;
}

// Keeps the number as asked in frameCap_ and derives the pause from the local copy, so SetVsync
// can run this again with the original request. In real time, 0 with vsync off becomes 60, a floor
// of about 16.7 ms; with vsync on, or headless, 0 gives no floor.
void Backends::SetFrameCap(int fps) {
    frameCap_ = fps;
    if (realTime_ && fps == 0 && !(gl_ && gl_->vsyncEnabled())) fps = kFallbackFps;
    minFrame_ =
        fps > 0
            ? std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / fps))
            : std::chrono::steady_clock::duration{0};
}

void Backends::SetFullscreen(bool on) {
    if (realTime_ && gl_) gl_->SetFullscreen(on);
}

void Backends::SetVsync(bool on) {
    if (!realTime_ || !gl_) return;
    gl_->SetVsync(on);
    SetFrameCap(frameCap_);  // without vsync an uncapped run is paced at 60
}

bool Backends::vsyncOn() const {
    return gl_ && gl_->vsyncEnabled();
}

void Backends::RequestScreenshot(const std::filesystem::path& file) {
    if (!gl_) return;
    pendingShot_ = file;
    gl_->SetKeepLastFrame(true);
}

std::filesystem::path Backends::TakePendingScreenshot() {
    if (pendingShot_.empty() || !gl_) return {};
    std::filesystem::path file = std::move(pendingShot_);
    // A moved-from path has no guaranteed content; clearing it makes later calls return empty
    // until the next request.
    pendingShot_.clear();
    const bool saved = gl_->SaveScreenshot(file);
    // Back to what the command line needs: the last frame stays kept when Finish has a
    // --screenshot to write.
    gl_->SetKeepLastFrame(!cl_->screenshot.empty());
    return saved ? file : std::filesystem::path();
}

Backends::~Backends() {
    if (overlayGeometryOff_) Graphics::SetOverlayGeometryWanted(true);
    // A backend that someone else has set since is left in place; ours is withdrawn before gl_ is
    // destroyed.
    if (gl_ && &Graphics::backend() == gl_.get()) Graphics::SetBackend(nullptr);
}

float Backends::NextFrameDelta() {
    if (!realTime_) return kHeadlessFrame;
    if (sdlInput_ != nullptr && gl_) {
        int ww = 0;
        int wh = 0;
        gl_->windowSize(ww, wh);
        sdlInput_->SetViewport(ww, wh, gl_->screenWidth(), gl_->screenHeight());
    }
    auto now = std::chrono::steady_clock::now();
    // There is no earlier frame to measure from, so the first one gets 1/60 s.
    if (first_) {
        first_ = false;
        last_ = now;
        return kHeadlessFrame;
    }
    // With a cap of 60 and 10 ms gone since the last frame, this sleeps about 6.7 ms. The clock is
    // read again so that the returned time includes the sleep.
    if (minFrame_.count() > 0 && now - last_ < minFrame_) {
        std::this_thread::sleep_until(last_ + minFrame_);
        now = std::chrono::steady_clock::now();
    }
    const float dt = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    return dt;
}

bool Backends::quitRequested() const {
    return input_ != nullptr && input_->quitRequested();
}

bool Backends::Finish() {
    if (gl_ && !cl_->headless) WindowMemory::Remember(*cl_, *gl_);
    if (cl_->screenshot.empty() || !gl_) return true;
    if (!gl_->SaveScreenshot(cl_->screenshot)) return false;
    Log::Info("screenshot written to ", cl_->screenshot);
    return true;
}

}  // namespace ot
