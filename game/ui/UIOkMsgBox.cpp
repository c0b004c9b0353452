/*
 * Fills the box's texts from the given parameters and rewires its OK button on every showing.
 */
#include "game/ui/UIOkMsgBox.h"

#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace ot {

void UIOkMsgBox::Reflect(TypeBuilder<UIOkMsgBox>& t) {
    t.Base<BaseMsgBox>()
        .Field("title", &UIOkMsgBox::title)
        .Field("content", &UIOkMsgBox::content)
        .Field("okBtn", &UIOkMsgBox::okBtn);
}

void UIOkMsgBox::Show(GameObject* m, const MsgParam& param) {
    BaseMsgBox::Show(m, param);
    if (Button* ok = okBtn.get()) {
        // Listeners from an earlier showing must go first, or one click would also run the
        // previous caller's action.
        ok->RemoveAllClickListeners();
        if (param.OkCallback) ok->AddClickListener(param.OkCallback);
        ok->AddClickListener([this] { Close(); });
    }
    if (Text* t = title.get()) t->SetText(param.Title);
    if (Text* c = content.get()) c->SetText(param.Content);
}

}  // namespace ot
