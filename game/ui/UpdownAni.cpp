/*
 * Runs an endless vertical tween between the object's starting height and a point dtHeight away,
 * and kills it when the object is destroyed.
 */
#include "game/ui/UpdownAni.h"

#include "platform/anim/Tweens.h"
#include "platform/core/GameObject.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void UpdownAni::Reflect(TypeBuilder<UpdownAni>& t) {
    t.Field("dtHeight", &UpdownAni::dtHeight).Field("duration", &UpdownAni::duration);
}

void UpdownAni::Start() {
    // Recorded before Play, which aims at an absolute height: from 2.0 with dtHeight 0.5 the
    // target is 2.5.
    originHeight = transform().position().y;
    Play();
}

void UpdownAni::Play() {
    tweener = Tweens::MoveY(transform(), originHeight + dtHeight, duration).SetLoops(-1, LoopType::Yoyo);
}

void UpdownAni::Stop() {
    tweener.Pause();
}

void UpdownAni::OnDestroy() {
    tweener.Kill();
}

}  // namespace ot
