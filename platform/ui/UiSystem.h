#pragma once
// The interface's engine system: the live canvases, their layout each frame, pointer routing,
// the font and the textures of sprites.

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/PointerDispatcher.h"

namespace ot {

class Canvas;
class Font;
class Graphic;
class RenderBackend;
class Sprite;

/// Installed on first use (a canvas waking). In OnInputDispatch it lays every canvas out for the
/// current screen and routes this frame's pointer events to the widgets (PointerDispatcher);
/// game code reads the events that no widget took in Update or later.
class UiSystem final : public EngineSystem {
public:
    UiSystem();
    ~UiSystem() override;

    /// The running engine's interface system, installed on first use.
    static UiSystem& Get();

    void OnInputDispatch() override;
    void OnSceneUnloaded() override;

    /// Lays every enabled canvas out for the current screen.
    void UpdateLayout();
    /// The topmost raycast target under a screen point over every canvas, or null.
    Graphic* Raycast(const Vec2& screenPoint);
    /// Enabled canvases, bottom first (ascending sort order, then enabling order).
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    PointerDispatcher& pointers() { return pointers_; }

    /// The font every text uses, opened on first use (OT_FONT_FILE unless another file was set).
    Font& font();
    /// Uses another font file from now on (texts lay out again); for tests of a missing font.
    void SetFontFile(std::filesystem::path file);
    /// Changes whenever the font is replaced.
    std::uint32_t fontSerial() const { return fontSerial_; }

    /// The sprite's texture on the installed backend, uploaded on first use; 0 (plain colour) for
    /// a sprite whose pixels do not match its size.
    TextureHandle TextureOf(const std::shared_ptr<const Sprite>& sprite);

private:
    friend class Canvas;
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    void ForgetTextures(bool destroy);

    struct Upload {
        std::weak_ptr<const Sprite> sprite;
        TextureHandle texture;
    };

    std::vector<Canvas*> canvases_;
    PointerDispatcher pointers_;
    std::filesystem::path fontFile_;
    std::unique_ptr<Font> font_;
    std::uint32_t fontSerial_ = 1;
    std::vector<Upload> uploads_;
    RenderBackend* uploadBackend_ = nullptr;
};

}  // namespace ot
