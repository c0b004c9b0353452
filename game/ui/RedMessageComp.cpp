/*
 * Stacks floating messages: Show first moves the earlier ones up a band, then instantiates the
 * template under tranRoot two bands above its origin. Sizes are computed once, in the constructor,
 * so a later change of screen height does not alter them.
 */
#include "game/ui/RedMessageComp.h"

#include "game/ui/UIRedText.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/Graphics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace ot {

RedMessageComp::RedMessageComp(Transform* root) : tranRoot(root) {
    textPrefab = Resources::Load(kTemplatePath);
    if (!textPrefab) Log::Error(kTemplatePath, "is null");
    // Bands are measured in the canvas's own units, so a message is a band of the screen at any size.
    float height = static_cast<float>(Screen::height());
    if (root != nullptr) {
        if (const Canvas* canvas = root->gameObject().GetComponentInParent<Canvas>()) height /= canvas->scaleFactor();
    }
    // A 2200-pixel screen at scale factor 2 is 1100 units high, giving a band of 100 and offsets
    // of -500 and 500. On a rect stretched over the full height, those insets leave 1100 - 1000 =
    // 100, one band.
    partOfHeight = height / kBands;
    top = {0.0f, -5.0f * partOfHeight};
    bottom = {0.0f, 5.0f * partOfHeight};
}

void RedMessageComp::Show(const std::string& content) {
    // Runs backwards so that erasing a vanished message does not shift the entries still to be
    // visited.
    for (std::size_t i = redTextList.size(); i-- > 0;) {
        RectTransform* rt = redTextList[i].get();
        if (rt == nullptr) {
            redTextList.erase(redTextList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        Transform& t = rt->transform();
        t.SetLocalPosition(t.localPosition() + Vec3(0.0f, partOfHeight, 0.0f));
    }
    const GameObject* tpl = textPrefab.get();
    if (tpl == nullptr) return;
    GameObject* go = Instantiate(*tpl, tranRoot.get());
    if (go == nullptr) return;
    RectTransform* rect = go->GetComponent<RectTransform>();
    if (rect != nullptr) {
        rect->SetOffsetMax(top);
        rect->SetOffsetMin(bottom);
    }
    go->transform().SetLocalPosition({0.0f, 2.0f * partOfHeight, 0.0f});
    if (UIRedText* text = go->GetComponent<UIRedText>()) text->Show(content);
    if (rect != nullptr) redTextList.emplace_back(rect);
}

}  // namespace ot
