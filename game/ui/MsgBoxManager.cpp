/*
 * Maps each kind of message box to its placed object, shows one on request and lets keys answer
 * it. Awake builds the map and the red-message helper, so until then ShowMsgBox only logs an error
 * and ShowRedMsg does nothing. Closing a box leaves curMsgBox set, which is why IsShowing and
 * Update also test whether the box is active.
 */
#include "game/ui/MsgBoxManager.h"

#include "game/input/Actions.h"
#include "game/ui/UIOkMsgBox.h"
#include "platform/ui/Button.h"

#include "game/ui/BaseMsgBox.h"
#include "game/ui/RedMessageComp.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

Ref<MsgBoxManager> MsgBoxManager::instance_;

MsgBoxManager::MsgBoxManager() = default;
MsgBoxManager::~MsgBoxManager() = default;

void MsgBoxManager::Reflect(TypeBuilder<MsgBoxManager>& t) {
    t.Field("mask", &MsgBoxManager::mask).Field("msgPrefabList", &MsgBoxManager::msgPrefabList);
}

void MsgBoxManager::Awake() {
    instance_ = this;
    if (GameObject* m = mask.get()) m->SetActive(false);
    msgBoxPrefabDict.clear();
    for (const MsgBoxData& d : msgPrefabList) {
        if (msgBoxPrefabDict.count(d.MsgType) != 0) {
            Log::Warning("message box kind ", MsgBoxName(d.MsgType), " is listed twice; the first is kept");
            continue;
        }
        msgBoxPrefabDict[d.MsgType] = d.MsgObj;
    }
    redMsgComp = std::make_unique<RedMessageComp>(&transform());
}

BaseMsgBox* MsgBoxManager::GetMsgBoxData(EMsgBox msgType) const {
    auto it = msgBoxPrefabDict.find(msgType);
    if (it == msgBoxPrefabDict.end()) return nullptr;
    GameObject* go = it->second.get();
    return go != nullptr ? go->GetComponent<BaseMsgBox>() : nullptr;
}

void MsgBoxManager::ShowMsgBox(EMsgBox msgType, const MsgParam& param) {
    BaseMsgBox* box = GetMsgBoxData(msgType);
    if (box == nullptr) {
        Log::Error("dont exist msgbox type ", MsgBoxName(msgType));
        return;
    }
    box->Show(mask.get(), param);
    curMsgBox = box;
}

void MsgBoxManager::ShowRedMsg(const std::string& msg) {
    if (redMsgComp) redMsgComp->Show(msg);
}

void MsgBoxManager::OnClickClose() {
    if (BaseMsgBox* b = curMsgBox.get()) b->Close();
}

bool MsgBoxManager::IsShowing() const {
    const BaseMsgBox* box = curMsgBox.get();
    const GameObject* m = mask.get();
    return (box != nullptr && box->gameObject().activeInHierarchy()) || (m != nullptr && m->activeSelf());
}

// Confirm is tested first and ends the update even when the box has no OK button, so Back pressed
// in the same frame is ignored.
void MsgBoxManager::Update() {
    BaseMsgBox* box = curMsgBox.get();
    if (box == nullptr || !box->gameObject().activeInHierarchy()) return;
    if (Actions::Pressed(GameAction::Confirm)) {
        auto* ok = dynamic_cast<UIOkMsgBox*>(box);
        if (ok != nullptr && ok->okBtn) {
            // Stamped before the click, so handlers run by the click already see the frame as
            // answered.
            answeredFrame_ = Time::frameCount();
            ok->okBtn->Click();
        }
        return;
    }
    if (Actions::Pressed(GameAction::Back) && box->closeBtn) {
        answeredFrame_ = Time::frameCount();
        box->closeBtn->Click();
    }
}

// The click may already have closed the box, making IsShowing false; this still tells code running
// later in the frame that the key was used. The initial all-ones value keeps it false until a
// first answer.
bool MsgBoxManager::AnsweredThisFrame() const {
    return answeredFrame_ == Time::frameCount();
}

}  // namespace ot
