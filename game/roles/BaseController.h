#pragma once
// The on-screen joystick: steers its control target by pointer drags, with the keys (W/A/S/D) or
// a controller's stick as a second input.

#include "game/roles/IBeController.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"

namespace ot {

class Image;

/// Sits on the joystick's background widget; the knob is `followerTran`. Directions are unit
/// vectors: the knob's distance only limits how far it is drawn.
class BaseController : public Behaviour, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    Ref<Transform> followerTran;
    float moveMaxRadius = 128.0f;
    Ref<IBeController> controlTarget;
    Ref<Image> background;
    Ref<Image> joystickSprite;
    Vec2 originCenternPoint{0.0f};
    Vec2 currentDirection{0.0f};

    void RegisterControlTarget(IBeController* target);
    /// Unit vector from the centre to `point`; zero at the centre.
    Vec2 GetDirection(const Vec2& point) const;

    bool OnPointerDown(const PointerEventData& e) override;
    bool OnDrag(const PointerEventData& e) override;
    bool OnPointerUp(const PointerEventData& e) override;

    static void Reflect(TypeBuilder<BaseController>& t);

protected:
    void Start() override;
    void Update() override;

private:
    void PlaceKnob(const Vec2& p);
    void RefreshCentre();
};

}  // namespace ot
