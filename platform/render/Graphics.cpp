/*
 * Keeps the process-wide render state: the installed backend, the sorted overlay list, the
 * geometry switch and the sleep timeout. Calls go to the built-in null backend until another is
 * installed. Backends and overlays are held as plain pointers, so their owners must withdraw them
 * before destroying them.
 */
#include "platform/render/Graphics.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ScreenOverlay.h"

namespace ot {

namespace {

/// Hands out handles and keeps nothing: used headless and in tests.
class NullRenderBackend final : public RenderBackend {
public:
    // Handles count up from 1 and destroyed ones are not reused.
    TextureHandle CreateTexture(int, int, const std::uint8_t*) override { return next_++; }
    void UpdateTexture(TextureHandle, int, int, int, int, const std::uint8_t*) override {}
    void DestroyTexture(TextureHandle) override {}
    int screenWidth() const override { return 1280; }
    int screenHeight() const override { return 720; }

private:
    TextureHandle next_ = 1;
};

struct GraphicsState {
    NullRenderBackend nullBackend;
    RenderBackend* backend = &nullBackend;
    std::vector<ScreenOverlay*> overlays;
    bool overlayGeometry = true;
    int sleepTimeout = Screen::kSystemSetting;
};

// Built on first use, so static initialisers elsewhere can call in at any time.
GraphicsState& State() {
    static GraphicsState s;
    return s;
}

}  // namespace

RenderBackend& Graphics::backend() {
    return *State().backend;
}

void Graphics::SetBackend(RenderBackend* backend) {
    GraphicsState& s = State();
    s.backend = backend != nullptr ? backend : &s.nullBackend;
    // The timeout is remembered here, so a backend installed after SetSleepTimeout still receives
    // it.
    s.backend->ApplySleepTimeout(s.sleepTimeout);
}

void Graphics::AddOverlay(ScreenOverlay* overlay) {
    auto& list = State().overlays;
    if (overlay == nullptr || std::find(list.begin(), list.end(), overlay) != list.end()) return;
    // upper_bound places a newcomer after its equals: adding order 10 to 0, 10, 20 puts it at
    // index 2. The order is read only now, so an overlay whose order changes must be removed and
    // added again.
    auto at = std::upper_bound(list.begin(), list.end(), overlay->overlayOrder(),
                               [](int order, const ScreenOverlay* o) { return order < o->overlayOrder(); });
    list.insert(at, overlay);
    // Overlays are built in the render stage, so a running engine gets one.
    if (Engine* e = Engine::TryGet()) e->GetOrAddSystem<RenderSystem>();
}

void Graphics::RemoveOverlay(ScreenOverlay* overlay) {
    auto& list = State().overlays;
    list.erase(std::remove(list.begin(), list.end(), overlay), list.end());
}

const std::vector<ScreenOverlay*>& Graphics::overlays() {
    return State().overlays;
}

void Graphics::BuildOverlays(UiDrawList& out) {
    const auto w = static_cast<float>(Screen::width());
    const auto h = static_cast<float>(Screen::height());
    const GraphicsState& s = State();
    // The loop walks the live list, so an overlay must not add or remove overlays from inside
    // these calls.
    for (ScreenOverlay* o : s.overlays) {
        if (s.overlayGeometry) {
            o->BuildDrawList(out, w, h);
        } else {
            o->PrepareWithoutDrawing(w, h);
        }
    }
}

void Graphics::SetOverlayGeometryWanted(bool wanted) {
    State().overlayGeometry = wanted;
}
bool Graphics::overlayGeometryWanted() {
    return State().overlayGeometry;
}

int Screen::sleepTimeout() {
    return State().sleepTimeout;
}
void Screen::SetSleepTimeout(int seconds) {
    GraphicsState& s = State();
    s.sleepTimeout = seconds;
    s.backend->ApplySleepTimeout(seconds);
}

}  // namespace ot
