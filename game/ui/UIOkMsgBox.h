#pragma once
// The OK box: a title, a content text and one OK button with an optional action.

#include "game/ui/BaseMsgBox.h"

namespace ot {

class Text;

/// OK runs the caller's action first, then closes the box and hides the mask.
class UIOkMsgBox : public BaseMsgBox {
public:
    Ref<Text> title;
    Ref<Text> content;
    Ref<Button> okBtn;

    void Show(GameObject* m, const MsgParam& param) override;

    static void Reflect(TypeBuilder<UIOkMsgBox>& t);
};

}  // namespace ot
