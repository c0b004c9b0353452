#pragma once
// Makes a scene object bob up and down for ever.

#include "platform/anim/Tween.h"
#include "platform/core/Behaviour.h"

namespace ot {

/// Rises `dtHeight` over `duration` seconds, then back, without end.
class UpdownAni : public Behaviour {
public:
    float dtHeight = 0.5f;
    float duration = 1.0f;
    float originHeight = 0.0f;
    Tween tweener;

    void Play();
    void Stop();

    static void Reflect(TypeBuilder<UpdownAni>& t);

protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace ot
