#pragma once
// The floating red messages of a scene: each new one appears mid-screen and pushes the older ones up.

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace ot {

class GameObject;
class RectTransform;
class Transform;

/// Owned by the message-box manager; messages are made under its object.
class RedMessageComp {
public:
    static constexpr const char* kTemplatePath = "Prefabs/UI/RedMsgText";
    /// Bands the screen height is divided into; a message is one band high.
    static constexpr float kBands = 11.0f;

    explicit RedMessageComp(Transform* root);
    void Show(const std::string& content);

    Ref<GameObject> textPrefab;
    std::vector<Ref<RectTransform>> redTextList;
    Vec2 top{0.0f};
    Vec2 bottom{0.0f};
    Ref<Transform> tranRoot;
    float partOfHeight = 0.0f;
};

}  // namespace ot
