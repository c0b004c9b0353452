#pragma once
// What a message box shows, and the kinds of box.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Ref.h"
#include "platform/serialize/FieldTraits.h"

namespace ot {

class GameObject;

enum class EMsgBox : std::int32_t { Result = 0, Ok = 1 };

constexpr std::string_view MsgBoxName(EMsgBox k) {
    return k == EMsgBox::Result ? "Result" : "Ok";
}

template <>
struct EnumNames<EMsgBox> {
    static constexpr std::pair<const char*, EMsgBox> kNames[] = {{"Result", EMsgBox::Result}, {"Ok", EMsgBox::Ok}};
};

/// Title, content and the action of the OK button (run before the box closes).
struct MsgParam {
    std::string Title;
    std::string Content;
    std::function<void()> OkCallback;
    std::function<void()> CancelCallback;  // reserved
};

/// One entry of the manager's list in the layout: a kind and the placed object of that kind.
struct MsgBoxData {
    EMsgBox MsgType = EMsgBox::Ok;
    Ref<GameObject> MsgObj;
    static void Reflect(RecordBuilder<MsgBoxData>& r) {
        r.Field("MsgType", &MsgBoxData::MsgType).Field("MsgObj", &MsgBoxData::MsgObj);
    }
};

}  // namespace ot
