#pragma once
// Base of the message boxes: shown over the mask with an opening scale, hidden with it.

#include "game/ui/MsgParam.h"
#include "platform/anim/Tween.h"
#include "platform/core/Behaviour.h"

namespace ot {

class Button;

/// Boxes are placed, hidden, in the scene and shown by activating them.
class BaseMsgBox : public Behaviour {
public:
    Ref<Button> closeBtn;
    Ref<GameObject> mask;

    virtual void Show(GameObject* m, const MsgParam& param);
    virtual void Close();

    static void Reflect(TypeBuilder<BaseMsgBox>& t);

    /// The opening scale runs on unscaled time, so a box opens while game time is frozen.
    static constexpr float kOpenSeconds = 0.3f;
    static constexpr float kOpenFromScale = 0.1f;

private:
    Tween opening_;
};

}  // namespace ot
