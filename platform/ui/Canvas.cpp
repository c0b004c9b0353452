/*
 * Scales a widget tree to the screen, gathers its visible graphics and has them prepared and
 * drawn. UpdateLayout places the root and lays out the tree, CollectItems then flattens it into
 * items_ with a clip rectangle for each graphic, and drawing walks that list forwards while
 * Raycast walks it backwards. Layout must come before collecting, because scroll clips are read
 * from the laid-out viewport rectangles. While enabled, a canvas is listed both with Graphics for
 * drawing and with UiSystem, and the two lists are kept in step.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Graphics.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiSystem.h"

namespace ot {

namespace {
const Vec4 kNoClip{0.0f, 0.0f, 1e9f, 1e9f};  // the draw list's own "unclipped"

// Clips are stored as x, y, width, height. A clip of {0, 0, 100, 100} and a 40 by 40 rectangle at
// (80, 50) give {80, 50, 20, 40}. Rectangles that do not meet give a zero width or height, not a
// negative one.
Vec4 Intersect(const Vec4& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.z, b.x + b.width);
    const float y1 = std::min(a.y + a.w, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool InClip(const Vec4& clip, const Vec2& p) {
    return p.x >= clip.x && p.y >= clip.y && p.x <= clip.x + clip.z && p.y <= clip.y + clip.w;
}
}  // namespace

Canvas::~Canvas() {
    Graphics::RemoveOverlay(this);
    // The engine or its UiSystem may already be gone when a canvas is destroyed, so both are
    // looked up with a null check here.
    if (Engine* e = Engine::TryGet()) {
        if (UiSystem* ui = e->GetSystem<UiSystem>()) ui->RemoveCanvas(this);
    }
}

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field("referenceWidth", &Canvas::referenceWidth_)
        .Field("referenceHeight", &Canvas::referenceHeight_)
        .Field("matchWidthOrHeight", &Canvas::match_)
        .Field("sortOrder", &Canvas::sortOrder_);
}

// Blending logarithms treats doubling and halving as equal steps. For a 2560 by 720 screen, a 1280
// by 720 reference and match 0.5, logW is 1 and logH is 0, so the scale is 2 to the power 0.5,
// about 1.41.
float Canvas::ScaleFor(float w, float h, float refW, float refH, float match) {
    // Written as a negated test so that NaN sizes also end here; the result is then a usable
    // divisor for UpdateLayout.
    if (!(w > 0.0f && h > 0.0f && refW > 0.0f && refH > 0.0f)) return 1.0f;
    const float m = std::clamp(std::isfinite(match) ? match : 0.0f, 0.0f, 1.0f);
    const float logW = std::log2(w / refW);
    const float logH = std::log2(h / refH);
    return std::exp2(logW + (logH - logW) * m);
}

void Canvas::SetReferenceResolution(float width, float height) {
    referenceWidth_ = width;
    referenceHeight_ = height;
}

void Canvas::SetMatchWidthOrHeight(float match) {
    match_ = match;
}

void Canvas::SetSortOrder(int order) {
    if (order == sortOrder_) return;
    sortOrder_ = order;
    // A disabled canvas is in neither list; OnEnable will insert it with the new order.
    if (!registered_) return;
    // Both lists sort on insertion.
    Graphics::RemoveOverlay(this);
    Graphics::AddOverlay(this);
    UiSystem::Get().RemoveCanvas(this);
    UiSystem::Get().AddCanvas(this);
}

void Canvas::Awake() {
    if (transform().parent() != nullptr) {
        Log::Warning("canvas '", gameObject().name(), "' is not a root object; it is laid out as if it were");
    }
    // UpdateLayout returns early without a RectTransform, so one is added before the first layout.
    if (RectTransform::Of(gameObject()) == nullptr) gameObject().AddComponent<RectTransform>();
    UpdateLayout();
}

void Canvas::OnEnable() {
    registered_ = true;
    Graphics::AddOverlay(this);
    UiSystem::Get().AddCanvas(this);
    UpdateLayout();
}

void Canvas::OnDisable() {
    registered_ = false;
    Graphics::RemoveOverlay(this);
    UiSystem::Get().RemoveCanvas(this);
}

void Canvas::UpdateLayout() {
    UpdateLayout(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

void Canvas::UpdateLayout(float screenWidth, float screenHeight) {
    RectTransform* root = RectTransform::Of(gameObject());
    if (root == nullptr) return;
    scale_ = ScaleFor(screenWidth, screenHeight, referenceWidth_, referenceHeight_, match_);
    // The root covers the screen: its pivot at the centre, its units scaled to pixels.
    root->anchorMin_ = root->anchorMax_ = Vec2(0.0f);
    root->pivot_ = Vec2(0.5f);
    root->written_ = false;  // the canvas owns this Transform; a move by the game is undone
    // For a 1920 by 1080 screen with the default reference and match, scale_ is 1.5: the centre
    // lies at (960, 540) and the size is 1280 by 720 units.
    root->anchoredPosition_ = Vec2(screenWidth, screenHeight) * 0.5f;
    root->sizeDelta_ = Vec2(screenWidth, screenHeight) / scale_;
    const Vec3 s(scale_, scale_, 1.0f);
    if (transform().localScale() != s) transform().SetLocalScale(s);
    root->LayoutTree({});
}

// Visits a parent before its children, so later items lie on top. The object's own graphics take
// the incoming clip; an enabled ScrollRect narrows it for the children alone, and nested ones
// narrow it further.
void Canvas::Collect(const Transform& t, const Vec4& clip) {
    const GameObject& go = t.gameObject();
    Vec4 inner = clip;
    if (const RectTransform* rt = RectTransform::Of(go)) {
        for (Graphic* g : rt->graphics_) {
            if (g->isActiveAndEnabled()) items_.push_back({g, clip});
        }
        if (rt->scrollRect_ != nullptr && rt->scrollRect_->isActiveAndEnabled()) {
            if (const RectTransform* viewport = rt->scrollRect_->viewportRect()) {
                inner = Intersect(clip, viewport->worldRect());
            }
        }
    }
    for (const Transform* child : t.children()) {
        if (child->gameObject().activeInHierarchy()) Collect(*child, inner);
    }
}

void Canvas::CollectItems() {
    // Cleared even when the object is inactive, so such a canvas draws nothing and catches no
    // raycast.
    items_.clear();
    if (gameObject().activeInHierarchy()) Collect(transform(), kNoClip);
}

Graphic* Canvas::Raycast(const Vec2& screenPoint) {
    CollectItems();
    // Drawing order reversed, so the first hit is the topmost. A point outside an item's clip
    // passes through to what lies below.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        Graphic* g = it->graphic;
        if (g->raycastTarget() && InClip(it->clip, screenPoint) && g->HitTest(screenPoint)) return g;
    }
    return nullptr;
}

void Canvas::PrepareForDraw(float screenWidth, float screenHeight) {
    UpdateLayout(screenWidth, screenHeight);
    CollectItems();
    for (const Item& item : items_) item.graphic->PrepareDraw(*this);
}

void Canvas::PrepareFrame(float screenWidth, float screenHeight) {
    // Texts rasterise their new glyphs before any quad refers to the atlas. A growing atlas
    // changes every texture coordinate, so the bottom canvas prepares all canvases of the frame
    // (and again if the atlas grew meanwhile) before the first of them is drawn.
    UiSystem& ui = UiSystem::Get();
    const GlyphAtlas& atlas = ui.font().atlas();
    const std::vector<Canvas*>& all = ui.canvases();
    const bool first = !all.empty() && all.front() == this;
    // Three rounds at most, so an atlas whose generation changes in every round cannot hold up the
    // frame.
    for (int round = 0; round < 3; ++round) {
        const std::uint32_t generation = atlas.generation();
        if (first) {
            for (std::size_t i = 0; i < all.size(); ++i) all[i]->PrepareForDraw(screenWidth, screenHeight);
        } else {
            PrepareForDraw(screenWidth, screenHeight);
        }
        if (atlas.generation() == generation) break;
    }
}

void Canvas::BuildDrawList(UiDrawList& out, float screenWidth, float screenHeight) {
    PrepareFrame(screenWidth, screenHeight);
    // Both branches of PrepareFrame refill items_ for an enabled canvas, so the graphics and clips
    // used here belong to this frame.
    for (const Item& item : items_) item.graphic->Draw(out, item.clip, *this);
}

void Canvas::PrepareWithoutDrawing(float screenWidth, float screenHeight) {
    PrepareFrame(screenWidth, screenHeight);
}

}  // namespace ot
