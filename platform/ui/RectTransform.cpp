/*
 * Computes a widget's rectangle from its parent's and keeps its Transform in step. Sync climbs to
 * the topmost connected rectangle and lets Apply place each one on the way back down; LayoutTree
 * walks down instead, handing each child its parent's finished frame. Apply remembers in
 * writtenLocal_ what it gave the Transform, so a different value found there later counts as a
 * move. Setters therefore call Sync before they change a field and place the rectangle again
 * afterwards.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"

namespace ot {

RectTransform::~RectTransform() {
    // Parts that outlive the rectangle (a component removed alone) must not point at it.
    for (Graphic* g : graphics_) g->rect_ = nullptr;
    if (layoutGroup_ != nullptr) layoutGroup_->rect_ = nullptr;
    if (scrollRect_ != nullptr) scrollRect_->rect_ = nullptr;
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_)
        .Field("sizeDelta", &RectTransform::sizeDelta_)
        .Field("offsetMin", &RectTransform::fileOffsetMin_)
        .Field("offsetMax", &RectTransform::fileOffsetMax_);
}

RectTransform* RectTransform::Of(const GameObject& object) {
    // The class is final, so an exact type test finds it without a cast per component.
    for (const auto& c : object.components()) {
        if (typeid(*c) == typeid(RectTransform)) return static_cast<RectTransform*>(c.get());
    }
    return nullptr;
}

// Looks one level up only: a plain object between two widgets breaks the chain, and the lower
// widget then gets the zero-size frame.
RectTransform* RectTransform::parentRect() const {
    const Transform* p = transform().parent();
    return p != nullptr ? Of(p->gameObject()) : nullptr;
}

void RectTransform::Awake() {
    RectTransform* first = Of(gameObject());
    if (first != this) {
        Log::Error("'", gameObject().name(), "' has more than one RectTransform; only the first is used");
    }
    Sync();
}

void RectTransform::OnEnable() {
    // Layout walks skip inactive objects, so the parent may have changed size since this rectangle
    // was last placed.
    Sync();
}

// Clears the links after cutting them, so the destructor, which cuts them too, finds none left and
// touches no part that has died in between.
void RectTransform::OnDestroy() {
    for (Graphic* g : graphics_) g->rect_ = nullptr;
    graphics_.clear();
    if (layoutGroup_ != nullptr) layoutGroup_->rect_ = nullptr;
    if (scrollRect_ != nullptr) scrollRect_->rect_ = nullptr;
    layoutGroup_ = nullptr;
    scrollRect_ = nullptr;
}

// --- placement --------------------------------------------------------------------------------

RectTransform::Frame RectTransform::ParentFrame() const {
    if (RectTransform* p = parentRect()) {
        p->Sync();
        return p->OwnFrame();
    }
    return {};
}

void RectTransform::Sync() const {
    Apply(ParentFrame());
}

void RectTransform::ResolvePending() const {
    if (!fileOffsetMin_.set && !fileOffsetMax_.set) return;
    // Starts from the corners the plain fields give, so a file may set just one offset. With pivot
    // 0.5, offsetMin.y 20 and offsetMax.y -20 give sizeDelta.y -40 and anchoredPosition.y 20 - 20
    // = 0.
    Vec2 lower = anchoredPosition_ - sizeDelta_ * pivot_;
    Vec2 upper = anchoredPosition_ + sizeDelta_ * (Vec2(1.0f) - pivot_);
    if (fileOffsetMin_.set) lower = fileOffsetMin_.value;
    if (fileOffsetMax_.set) upper = fileOffsetMax_.value;
    fileOffsetMin_.set = false;
    fileOffsetMax_.set = false;
    sizeDelta_ = upper - lower;
    anchoredPosition_ = lower + sizeDelta_ * pivot_;
}

void RectTransform::Apply(const Frame& parent) const {
    ResolvePending();
    Transform& t = transform();
    const Vec3 local = t.localPosition();
    const Vec2 localXY(local.x, local.y);
    // A move made from outside is taken in as a difference: if 10 was written and x is now 15,
    // anchoredPosition_.x grows by 5. Before the first placement there is nothing to compare with,
    // so written_ keeps the initial position from counting as a move.
    if (written_ && localXY != writtenLocal_) anchoredPosition_ += localXY - writtenLocal_;

    // Everything is measured from the parent's pivot. For a 200 x 100 parent with pivot (0.5,
    // 0.5), parentMin is (-100, -50); both anchors at (0, 1) give anchorRef (-100, 50), and an
    // anchoredPosition of (10, -10) puts the pivot at (-90, 40).
    const Vec2 parentMin = -parent.pivot * parent.size;
    const Vec2 anchorRef = parentMin + glm::mix(anchorMin_, anchorMax_, pivot_) * parent.size;
    const Vec2 want = anchorRef + anchoredPosition_;
    if (want != localXY) t.SetLocalPosition({want.x, want.y, local.z});
    writtenLocal_ = want;
    written_ = true;
    size_ = (anchorMax_ - anchorMin_) * parent.size + sizeDelta_;
}

// Takes the frame from the caller, which has just placed the parent, so the walk doesn't climb to
// the root again for each widget.
void RectTransform::LayoutTree(const Frame& parent) const {
    Apply(parent);
    LayoutChildren();
}

namespace {
// Widgets below an object without a rectangle see a zero-size parent at that object's origin.
void LayoutBelowPlain(const Transform& t) {
    for (const Transform* child : t.children()) {
        const GameObject& go = child->gameObject();
        if (!go.activeInHierarchy()) continue;
        if (const RectTransform* r = RectTransform::Of(go)) {
            r->ForceUpdate();
        } else {
            LayoutBelowPlain(*child);
        }
    }
}
}  // namespace

void RectTransform::LayoutChildren() const {
    if (layoutGroup_ != nullptr && layoutGroup_->isActiveAndEnabled()) layoutGroup_->Arrange();
    // Read after Arrange, so a size changed there already counts for the children.
    const Frame own = OwnFrame();
    for (const Transform* child : transform().children()) {
        const GameObject& go = child->gameObject();
        if (!go.activeInHierarchy()) continue;
        if (const RectTransform* r = Of(go)) {
            r->LayoutTree(own);
        } else {
            LayoutBelowPlain(*child);
        }
    }
    // Comes last because the clamp measures the content, which the loop may just have resized. It
    // only shifts the content's pivot, so the widgets inside need no second pass.
    if (scrollRect_ != nullptr && scrollRect_->isActiveAndEnabled()) scrollRect_->ClampContent();
}

void RectTransform::ForceUpdate() const {
    Sync();
    LayoutChildren();
}

void RectTransform::Relayout() {
    Sync();
    LayoutChildren();
}

// --- fields -----------------------------------------------------------------------------------

Vec2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

Vec2 RectTransform::offsetMin() const {
    ResolvePending();
    return anchoredPosition_ - sizeDelta_ * pivot_;
}

Vec2 RectTransform::offsetMax() const {
    ResolvePending();
    return anchoredPosition_ + sizeDelta_ * (Vec2(1.0f) - pivot_);
}

void RectTransform::SetAnchorMin(const Vec2& v) {
    SetAnchors(v, anchorMax_);
}
void RectTransform::SetAnchorMax(const Vec2& v) {
    SetAnchors(anchorMin_, v);
}

// Keeps anchoredPosition and sizeDelta as they are, so the rectangle itself may jump or change
// size with the new anchors.
void RectTransform::SetAnchors(const Vec2& min, const Vec2& max) {
    Sync();
    anchorMin_ = min;
    anchorMax_ = max;
    Relayout();
}

// The rectangle shifts around an unchanged anchoredPosition: with point anchors and width 100,
// going from pivot 0.5 to 0 moves the left edge from -50 to 0.
void RectTransform::SetPivot(const Vec2& v) {
    Sync();
    pivot_ = v;
    Relayout();
}

void RectTransform::SetAnchoredPosition(const Vec2& v) {
    // Takes in an outside move first; otherwise the second Sync would add that move on top of v.
    Sync();
    anchoredPosition_ = v;
    Sync();  // children sit relative to this pivot, so only this Transform moves
}

void RectTransform::SetSizeDelta(const Vec2& v) {
    Sync();
    sizeDelta_ = v;
    Relayout();
}

void RectTransform::SetOffsetMin(const Vec2& v) {
    Sync();
    const Vec2 upper = offsetMax();
    // The upper corner stays put because size and position change together. With pivot 0.5 and
    // corners at -50 and 50, v = -30 gives sizeDelta 80 and anchoredPosition -30 + 40 = 10, so the
    // upper corner is still 10 + 40 = 50.
    sizeDelta_ = upper - v;
    anchoredPosition_ = v + sizeDelta_ * pivot_;
    Relayout();
}

void RectTransform::SetOffsetMax(const Vec2& v) {
    Sync();
    const Vec2 lower = offsetMin();
    sizeDelta_ = v - lower;
    anchoredPosition_ = lower + sizeDelta_ * pivot_;
    Relayout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Frame parent = ParentFrame();
    Apply(parent);
    const int i = axis == Axis::Horizontal ? 0 : 1;
    // Inverts the size formula in Apply: under a 300 wide parent with anchors 0 and 1, a size of
    // 120 needs sizeDelta 120 - 300 = -180.
    sizeDelta_[i] = size - parent.size[i] * (anchorMax_[i] - anchorMin_[i]);
    Relayout();
}

void RectTransform::SetSize(const Vec2& size) {
    const Frame parent = ParentFrame();
    Apply(parent);
    sizeDelta_ = size - parent.size * (anchorMax_ - anchorMin_);
    Relayout();
}

// --- geometry ---------------------------------------------------------------------------------

Rect RectTransform::rect() const {
    Sync();
    return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y};
}

void RectTransform::GetWorldCorners(Vec2 out[4]) const {
    // rect() runs Sync, so it must come before the matrix is read.
    const Rect r = rect();
    const Mat4& m = transform().localToWorldMatrix();
    const Vec2 local[4] = {r.min(), {r.x + r.width, r.y}, r.max(), {r.x, r.y + r.height}};
    for (int i = 0; i < 4; ++i) out[i] = Vec2(m * Vec4(local[i], 0.0f, 1.0f));
}

Rect RectTransform::worldRect() const {
    Vec2 c[4];
    GetWorldCorners(c);
    Vec2 lo = c[0];
    Vec2 hi = c[0];
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, c[i]);
        hi = glm::max(hi, c[i]);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 RectTransform::ScreenToLocal(const Vec2& screenPoint) const {
    Sync();
    // The plane of the widget: invert the x-y part of its world matrix.
    const Mat4& m = transform().localToWorldMatrix();
    const float a = m[0][0], b = m[0][1], c = m[1][0], d = m[1][1];
    const float det = a * d - b * c;
    // Infinity lies outside any finite rectangle, so ContainsScreenPoint answers false for a
    // collapsed widget. The negated test also catches a NaN determinant.
    if (!(std::abs(det) > 1e-12f)) return Vec2(std::numeric_limits<float>::infinity());  // scaled to nothing
    const Vec2 p = screenPoint - Vec2(m[3][0], m[3][1]);
    return {(d * p.x - c * p.y) / det, (a * p.y - b * p.x) / det};
}

bool RectTransform::ContainsScreenPoint(const Vec2& screenPoint) const {
    return rect().Contains(ScreenToLocal(screenPoint));
}

}  // namespace ot
