#pragma once
// A growing pool of audio sources made from one template (the hit sounds).

#include <cstddef>
#include <vector>

#include "platform/core/Ref.h"

namespace ot {

class AudioSource;
class GameObject;
class Transform;

/// Hands out an idle source, making a new one only when every source is busy.
class AudioPool {
public:
    AudioPool(GameObject* audioTemplate, Transform* parent, std::size_t initialCount);
    /// An idle source moved under `parent` (when given) at its origin; not yet playing.
    AudioSource* GetSource(Transform* parent = nullptr);

    std::vector<Ref<AudioSource>> SourceList;
    Ref<GameObject> audioTmp;
    Ref<Transform> audioRoot;
};

}  // namespace ot
