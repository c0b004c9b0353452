#include "game/roles/BaseController.h"

#include "game/input/ActionSystem.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/Image.h"

namespace ot {

void BaseController::Reflect(TypeBuilder<BaseController>& t) {
    t.Field("followerTran", &BaseController::followerTran).Field("moveMaxRadius", &BaseController::moveMaxRadius);
}

void BaseController::Start() {
    ActionSystem::Install();
    RefreshCentre();
    PlaceKnob(originCenternPoint);
    background = GetComponent<Image>();
    if (Transform* knob = followerTran.get()) joystickSprite = knob->gameObject().GetComponent<Image>();
}

void BaseController::RefreshCentre() {
    const Vec3 p = transform().position();
    originCenternPoint = {p.x, p.y};
}

void BaseController::PlaceKnob(const Vec2& p) {
    if (Transform* knob = followerTran.get()) knob->SetPosition({p.x, p.y, 0.0f});
}

void BaseController::RegisterControlTarget(IBeController* target) {
    controlTarget = target;
}

Vec2 BaseController::GetDirection(const Vec2& point) const {
    return math::SafeNormalize(point - originCenternPoint);
}

void BaseController::Update() {
    IBeController* target = controlTarget.get();
    if (target == nullptr) return;
    // The keys (W before S before A before D in the classic scheme), a controller or the bot.
    target->Move(Actions::Move());
    // The keyboard call may have destroyed nothing, but the target can be gone by a later frame.
    if (currentDirection != Vec2(0.0f)) {
        if (IBeController* t = controlTarget.get()) t->Move(currentDirection);
    }
}

bool BaseController::OnPointerDown(const PointerEventData& e) {
    // The window may have been resized since the start: the centre follows the widget.
    RefreshCentre();
    currentDirection = GetDirection(e.position);
    if (Transform* knob = followerTran.get()) knob->gameObject().SetActive(true);
    PlaceKnob(e.position);
    return true;
}

bool BaseController::OnDrag(const PointerEventData& e) {
    const Vec2 d = GetDirection(e.position);
    if (d != currentDirection) currentDirection = d;
    const Vec2 offset = e.position - originCenternPoint;
    if (glm::length(offset) > moveMaxRadius) {
        PlaceKnob(originCenternPoint + math::SafeNormalize(offset) * moveMaxRadius);
    } else {
        PlaceKnob(e.position);
    }
    return true;
}

bool BaseController::OnPointerUp(const PointerEventData& e) {
    (void)e;
    currentDirection = Vec2(0.0f);
    PlaceKnob(originCenternPoint);
    return true;
}

}  // namespace ot
