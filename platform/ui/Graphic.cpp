/*
 * Ties a drawable component to its object's rectangle: Awake enters it in the RectTransform's list
 * of graphics, and Detach removes it on OnDestroy or destruction, whichever comes first.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace ot {

Graphic::~Graphic() {
    Detach();
}

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color_).Field("raycastTarget", &Graphic::raycastTarget_);
}

void Graphic::Awake() {
    RectTransform* rect = RectTransform::Of(gameObject());
    if (rect == nullptr) rect = &gameObject().AddComponent<RectTransform>();
    rect_ = rect;
    rect->graphics_.push_back(this);
}

void Graphic::OnDestroy() {
    Detach();
}

void Graphic::Detach() {
    // A null rect_ makes the second call do nothing.
    if (rect_ == nullptr) return;
    auto& list = rect_->graphics_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    rect_ = nullptr;
}

RectTransform* Graphic::rectTransform() const {
    return rect_ != nullptr ? rect_ : RectTransform::Of(gameObject());
}

bool Graphic::HitTest(const Vec2& screenPoint) const {
    const RectTransform* r = rectTransform();
    return r != nullptr && r->ContainsScreenPoint(screenPoint);
}

Rect Graphic::LaidOutRect() const {
    const RectTransform* r = rectTransform();
    if (r == nullptr) return {};
    // The pivot is the local origin: 100 x 40 with pivot (0.5, 0.5) starts at (-50, -20).
    return {-r->pivot_.x * r->size_.x, -r->pivot_.y * r->size_.y, r->size_.x, r->size_.y};
}

std::uint32_t Graphic::DrawRgba(const Color& c) const {
    // Alphas multiply too: 0.5 under a 0.5 tint draws at 0.25.
    return Color{c.r * tint_.r, c.g * tint_.g, c.b * tint_.b, c.a * tint_.a}.ToRgba8();
}

}  // namespace ot
