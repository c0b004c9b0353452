/*
 * Registers the widget types under their names, together with the sprite loader, and a static flag
 * makes later calls return at once.
 */
#include "platform/ui/UiTypes.h"

#include "platform/render/Sprite.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace ot {

void RegisterUiTypes() {
    static bool done = false;
    if (done) return;
    // Set before the registrations, so a call made from within one of them returns instead of
    // starting over.
    done = true;
    TypeRegistry& r = TypeRegistry::Instance();
    r.Register<RectTransform>("RectTransform");
    r.Register<Canvas>("Canvas");
    r.Register<Graphic>("Graphic");
    r.Register<Image>("Image");
    r.Register<Text>("Text");
    r.Register<Button>("Button");
    r.Register<ScrollRect>("ScrollRect");
    r.Register<LayoutGroup>("LayoutGroup");
    Sprite::RegisterLoader();
}

}  // namespace ot
