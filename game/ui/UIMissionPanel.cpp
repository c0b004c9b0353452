/*
 * Turns the level's pass conditions into text and puts it in the content label. RefreshMission
 * builds the text, then keeps both inputs and the language version it was written in. Update
 * compares that version with the current one and, once a first refresh has happened, replays the
 * kept inputs when they differ.
 */
#include "game/ui/UIMissionPanel.h"

#include <string_view>

#include "game/ui/Tools.h"
#include "platform/i18n/Localization.h"
#include "platform/i18n/Tr.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace ot {

void UIMissionPanel::Reflect(TypeBuilder<UIMissionPanel>& t) {
    t.Field("title", &UIMissionPanel::title).Field("content", &UIMissionPanel::content);
}

UIMissionPanel::UIMissionPanel()
    : missionContent{{ECondition::KillCount, "击杀敌人( {0} / {1} )"},
                     {ECondition::SaveSurviver, "拯救幸存者( {0} / {1})"},
                     {ECondition::SurviveTime, "存活时间( {0} / {1})"},
                     {ECondition::UntilDead, "生存时间( {0} )"}} {}

// The vector sets which lines appear and in what order, while the map is only looked up by kind
// for the progress reached.
std::string UIMissionPanel::BuildMission(const std::map<ECondition, PassCondition>& passCondition,
                                         const std::vector<PassCondition>& curValue) const {
    std::string text;
    for (const PassCondition& required : curValue) {
        auto format = missionContent.find(required.Type);
        if (format == missionContent.end()) continue;  // a kind without a line
        auto reached = passCondition.find(required.Type);
        // A kind with no entry in the map counts as progress 0, so its line still appears.
        const std::int32_t progress = reached != passCondition.end() ? reached->second.ConditionValue : 0;
        if (required.Type == ECondition::UntilDead) {
            text += TrFormat(format->second, Tools::GetTimeFormat(progress), "");
        } else {
            text += TrFormat(format->second, required.ConditionValue, progress);
            text += '\n';
        }
    }
    return text;
}

void UIMissionPanel::RefreshMission(const std::map<ECondition, PassCondition>& passCondition,
                                    const std::vector<PassCondition>& curValue) {
    if (Text* t = content.get()) t->SetText(BuildMission(passCondition, curValue));
    // Update passes the kept members themselves, so comparing addresses avoids assigning a
    // container to itself.
    if (&passCondition != &shownReached_) shownReached_ = passCondition;
    if (&curValue != &shownRequired_) shownRequired_ = curValue;
    shownLanguage_ = Localization::Get().version();
    refreshed_ = true;
}

void UIMissionPanel::Update() {
    if (refreshed_ && shownLanguage_ != Localization::Get().version()) RefreshMission(shownReached_, shownRequired_);
}

}  // namespace ot
