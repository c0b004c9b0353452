/*
 * Shows and hides a box together with its mask, which Show stores so that Close can reach it. The
 * base Show ignores param.
 */
#include "game/ui/BaseMsgBox.h"

#include "platform/anim/Tweens.h"
#include "platform/core/GameObject.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/Button.h"

namespace ot {

void BaseMsgBox::Reflect(TypeBuilder<BaseMsgBox>& t) {
    t.Field("closeBtn", &BaseMsgBox::closeBtn);
}

void BaseMsgBox::Show(GameObject* m, const MsgParam& param) {
    (void)param;
    mask = m;
    if (m != nullptr) m->SetActive(true);
    gameObject().SetActive(true);
    transform().SetLocalScale(Vec3(kOpenFromScale));
    // Stops a scale still running from an earlier Show, so two tweens never drive the same
    // transform.
    opening_.Kill();
    opening_ = Tweens::Scale(transform(), 1.0f, kOpenSeconds).SetUpdate(true);
}

void BaseMsgBox::Close() {
    if (GameObject* m = mask.get()) m->SetActive(false);
    gameObject().SetActive(false);
}

}  // namespace ot
