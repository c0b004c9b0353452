#pragma once
// A sound an effect starts after a delay.

#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"
#include "platform/serialize/FieldTraits.h"

namespace ot {

/// Set on effect templates.
struct AudioWithDelay {
    Ref<AudioSource> ASource;
    float DelayTime = 0.0f;
    static void Reflect(RecordBuilder<AudioWithDelay>& r) {
        r.Field("ASource", &AudioWithDelay::ASource).Field("DelayTime", &AudioWithDelay::DelayTime);
    }
};

}  // namespace ot
