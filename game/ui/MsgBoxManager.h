#pragma once
// Shows the scene's modal message boxes over a dimming mask, and the floating red messages.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/MsgParam.h"
#include "platform/core/Behaviour.h"

namespace ot {

class BaseMsgBox;
class RedMessageComp;

/// One per scene with an interface. Boxes are objects already placed (hidden) in the scene.
class MsgBoxManager : public Behaviour {
public:
    MsgBoxManager();
    ~MsgBoxManager() override;

    static MsgBoxManager* Instance() { return instance_.get(); }

    Ref<GameObject> mask;
    std::vector<MsgBoxData> msgPrefabList;
    std::map<EMsgBox, Ref<GameObject>> msgBoxPrefabDict;
    Ref<BaseMsgBox> curMsgBox;
    std::unique_ptr<RedMessageComp> redMsgComp;

    void ShowMsgBox(EMsgBox msgType, const MsgParam& param);
    void ShowRedMsg(const std::string& msg);
    void OnClickClose();
    /// A box (the game-over box, a confirmation) is open over its mask.
    bool IsShowing() const;
    /// A box was answered by a key during this frame: that key is not also the screen's behind it.
    bool AnsweredThisFrame() const;

    static void Reflect(TypeBuilder<MsgBoxManager>& t);

protected:
    void Awake() override;
    /// Keys and controllers: Confirm (Return, A) presses the open box's OK, Back (Esc, B) its close.
    void Update() override;

private:
    BaseMsgBox* GetMsgBoxData(EMsgBox msgType) const;
    static Ref<MsgBoxManager> instance_;
    std::uint64_t answeredFrame_ = ~std::uint64_t{0};
};

}  // namespace ot
