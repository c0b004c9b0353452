#pragma once
// A widget that draws a sprite (or plain colour): simple, nine-sliced, or partly filled.

#include <memory>

#include "platform/ui/Graphic.h"

namespace ot {

class Sprite;

/// How an image covers its rectangle.
enum class ImageType : std::uint8_t { Simple, Sliced, Filled };
/// Which part a filled image shows.
enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };

/// Draws the override sprite if there is one, else the sprite, else plain colour, tinted by the
/// colour. In a data file the kind is "imageType" ("simple", "sliced", "filled"), since "type"
/// names the component. Sliced: "border" (left, bottom, right, top in sprite pixels, one pixel per canvas
/// unit) keeps the corners unscaled. Filled: fillAmount (always within [0, 1]) of the rectangle
/// from fillOrigin — horizontal 0 left / 1 right, vertical 0 bottom / 1 top, radial360 0 bottom /
/// 1 right / 2 top / 3 left — clockwise or not. Hit tests cover the whole rectangle.
class Image final : public Graphic {
public:
    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
    const std::shared_ptr<const Sprite>& overrideSprite() const { return overrideSprite_; }
    /// Null removes the override.
    void SetOverrideSprite(std::shared_ptr<const Sprite> sprite) { overrideSprite_ = std::move(sprite); }
    /// The sprite drawn: the override when set.
    const std::shared_ptr<const Sprite>& activeSprite() const { return overrideSprite_ ? overrideSprite_ : sprite_; }

    ImageType type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v) { fillClockwise_ = v; }
    float fillAmount() const;
    /// Clamped to [0, 1]; not a number counts as 0.
    void SetFillAmount(float amount);
    Vec4 border() const { return border_; }
    void SetBorder(const Vec4& leftBottomRightTop) { border_ = leftBottomRightTop; }

    void Draw(UiDrawList& out, const Vec4& clip, Canvas& canvas) override;

    static void Reflect(TypeBuilder<Image>& t);

private:
    void DrawSimple(UiDrawList& out, const Mat4& m, const Rect& r, std::uint32_t rgba, const Sprite* s) const;
    void DrawSliced(UiDrawList& out, const Mat4& m, const Rect& r, std::uint32_t rgba, const Sprite& s) const;
    void DrawLinearFill(UiDrawList& out, const Mat4& m, const Rect& r, std::uint32_t rgba, float amount) const;
    void DrawRadialFill(UiDrawList& out, const Mat4& m, const Rect& r, std::uint32_t rgba, float amount) const;

    std::shared_ptr<const Sprite> sprite_;
    std::shared_ptr<const Sprite> overrideSprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.0f;  // a data file's value is clamped when read
    Vec4 border_{0.0f};
};

template <>
struct EnumNames<ImageType> {
    static constexpr std::pair<const char*, ImageType> kNames[] = {
        {"simple", ImageType::Simple}, {"sliced", ImageType::Sliced}, {"filled", ImageType::Filled}};
};
template <>
struct EnumNames<FillMethod> {
    static constexpr std::pair<const char*, FillMethod> kNames[] = {{"horizontal", FillMethod::Horizontal},
                                                                    {"vertical", FillMethod::Vertical},
                                                                    {"radial360", FillMethod::Radial360}};
};

}  // namespace ot
