/*
 * Fills two texts with the ranked records of the story and endless modes, and opens and closes the
 * panel that holds them. Show rebuilds both texts through Lines before the panel appears. Show and
 * Close also note the current frame, so that one key press is not handled twice: Update ignores
 * the frame of opening, and the menu asks closedThisFrame before it reads keys itself.
 */
#include "game/flow/UILeaderboard.h"

#include "game/flow/ScoreBook.h"
#include "game/input/Actions.h"
#include "game/sound/SoundManager.h"
#include "game/ui/Tools.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/i18n/Tr.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace ot {

void UILeaderboard::Reflect(TypeBuilder<UILeaderboard>& t) {
    t.Field("storyText", &UILeaderboard::storyText)
        .Field("endlessText", &UILeaderboard::endlessText)
        .Field("closeBtn", &UILeaderboard::closeBtn);
}

void UILeaderboard::Start() {
    if (Button* b = closeBtn.get()) b->AddClickListener([this] { Close(); });
}

std::string UILeaderboard::Lines(std::string_view mode) {
    const bool endless = mode == ScoreBook::kEndlessMode;
    std::string out;
    int rank = 0;
    for (const ScoreRecord& r : ScoreBook::Best(mode)) {
        // The break goes before each line but the first, so the text has no empty last line.
        if (!out.empty()) out += "\n";
        // Runs of an hour or more keep their hours (the HUD's clock format drops them).
        const std::string time = r.seconds >= 3600
                                     ? std::to_string(r.seconds / 3600) + ":" + Tools::GetTimeFormat(r.seconds % 3600)
                                     : Tools::GetTimeFormat(r.seconds);
        // A story run of 3725 seconds splits into 1 hour and 125 seconds, giving "1:02:05" as its
        // time. The rank is counted here, so it relies on Best returning the records in rank
        // order.
        out += endless ? TrFormat("{0}.  {1}  击杀 {2}  第{3}波", ++rank, time, r.kills, r.reached)
                       : TrFormat("{0}.  {1}  击杀 {2}  第{3}关", ++rank, time, r.kills, r.reached);
    }
    return out.empty() ? Tr("暂无记录") : out;
}

void UILeaderboard::Show() {
    if (Text* t = storyText.get()) t->SetText(Lines(ScoreBook::kStoryMode));
    if (Text* t = endlessText.get()) t->SetText(Lines(ScoreBook::kEndlessMode));
    gameObject().SetActive(true);
    shownFrame_ = Time::frameCount();  // the key that opened it does not also close it
}

void UILeaderboard::Close() {
    // Closing a panel that is already hidden leaves the frame unmarked, so the menu does not lose
    // a frame of input for it.
    if (gameObject().activeSelf()) closedFrame_ = Time::frameCount();
    gameObject().SetActive(false);
    if (SoundManager* sound = SoundManager::Instance()) sound->UIPlay("button");
}

bool UILeaderboard::closedThisFrame() const {
    return closedFrame_ == Time::frameCount();
}

void UILeaderboard::Update() {
    if (shownFrame_ == Time::frameCount()) return;
    if (Actions::Pressed(GameAction::Back) || Actions::Pressed(GameAction::Confirm)) Close();
}

}  // namespace ot
