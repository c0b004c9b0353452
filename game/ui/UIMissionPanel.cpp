#include "game/ui/UIMissionPanel.h"

#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace ot {

void UIMissionPanel::Reflect(TypeBuilder<UIMissionPanel>& t) {
    t.Field("title", &UIMissionPanel::title).Field("content", &UIMissionPanel::content);
}

}  // namespace ot
