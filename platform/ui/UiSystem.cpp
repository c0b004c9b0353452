/*
 * Keeps the enabled canvases sorted from bottom to top, and in each input dispatch lays them out
 * before routing pointer events, so hits are tested against current rectangles. The font is opened
 * on demand. Sprite textures are uploaded on demand too and recorded with weak references, so the
 * system can free them without keeping the sprites alive.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Graphics.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"

namespace ot {

UiSystem::UiSystem() : fontFile_(OT_FONT_FILE) {}

UiSystem::~UiSystem() {
    ForgetTextures(true);
}

UiSystem& UiSystem::Get() {
    return Engine::Get().GetOrAddSystem<UiSystem>();
}

void UiSystem::OnInputDispatch() {
    UpdateLayout();
    pointers_.Dispatch(Input::pointerEvents(), *this);
}

void UiSystem::OnSceneUnloaded() {
    pointers_.Reset();
}

void UiSystem::UpdateLayout() {
    const auto w = static_cast<float>(Screen::width());
    const auto h = static_cast<float>(Screen::height());
    for (std::size_t i = 0; i < canvases_.size(); ++i) canvases_[i]->UpdateLayout(w, h);
}

Graphic* UiSystem::Raycast(const Vec2& screenPoint) {
    // Walks from the end because the list is sorted bottom first; the first hit is the topmost.
    for (std::size_t i = canvases_.size(); i-- > 0;) {
        if (Graphic* g = canvases_[i]->Raycast(screenPoint)) return g;
    }
    return nullptr;
}

void UiSystem::AddCanvas(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) != canvases_.end()) return;
    // upper_bound puts a canvas after those of equal order: a new 0 among 0, 5, 5 goes to index 1.
    // The order is read only here, so a canvas whose order changes must be removed and added
    // again.
    auto at = std::upper_bound(canvases_.begin(), canvases_.end(), canvas->sortOrder(),
                               [](int order, const Canvas* c) { return order < c->sortOrder(); });
    canvases_.insert(at, canvas);
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
}

Font& UiSystem::font() {
    if (!font_) font_ = std::make_unique<Font>(fontFile_);
    return *font_;
}

// References obtained from font() dangle after this call. The raised serial tells holders of
// cached layouts to rebuild.
void UiSystem::SetFontFile(std::filesystem::path file) {
    fontFile_ = std::move(file);
    font_.reset();
    ++fontSerial_;
}

void UiSystem::ForgetTextures(bool destroy) {
    const bool sameBackend = uploadBackend_ == &Graphics::backend();
    for (const Upload& u : uploads_) {
        // Live sprites must lose their handle, or TextureOf would go on returning it.
        if (auto s = u.sprite.lock()) s->textureId = 0;
        if (destroy && sameBackend) Graphics::DestroyTexture(u.texture);
    }
    uploads_.clear();
}

TextureHandle UiSystem::TextureOf(const std::shared_ptr<const Sprite>& sprite) {
    if (!sprite) return 0;
    RenderBackend* backend = &Graphics::backend();
    // Must come before the textureId test, which would otherwise accept a handle made by the
    // previous backend.
    if (backend != uploadBackend_) {
        // Handles of another backend mean nothing here (and must not be freed here).
        ForgetTextures(false);
        uploadBackend_ = backend;
    }
    if (sprite->textureId != 0) return sprite->textureId;
    // Four bytes per pixel, multiplied as size_t so large sides do not overflow int.
    const auto expected = static_cast<std::size_t>(std::max(sprite->width, 0)) *
                          static_cast<std::size_t>(std::max(sprite->height, 0)) * 4;
    if (sprite->width <= 0 || sprite->height <= 0 || sprite->pixels.size() < expected) return 0;
    // Textures of sprites nobody holds any more are freed as new ones arrive.
    std::erase_if(uploads_, [](const Upload& u) {
        if (!u.sprite.expired()) return false;
        Graphics::DestroyTexture(u.texture);
        return true;
    });
    sprite->textureId = Graphics::CreateTexture(sprite->width, sprite->height, sprite->pixels.data());
    uploads_.push_back({sprite, sprite->textureId});
    return sprite->textureId;
}

}  // namespace ot
