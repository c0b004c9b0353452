/*
 * Runs the rewarded video from readiness check to payout. Start initializes the ad service and
 * polls it until a video is ready, which enables the button. A click disables the button and
 * requests the video, and the result comes back through HandleShowResult, which pays for a
 * finished one and enables the button again. The daily limit rests on two stored preferences, a
 * date and a count.
 */
#include "game/ui/UIRewardVideo.h"

#include <cstdio>
#include <ctime>

#include "game/data/GlobalConfig.h"
#include "game/ui/MsgBoxManager.h"
#include "platform/ads/AdService.h"
#include "platform/ads/AdSettings.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/Button.h"

namespace ot {

namespace {
void ShowOkBox(const char* title, const char* content) {
    MsgBoxManager* boxes = MsgBoxManager::Instance();
    if (boxes == nullptr) return;
    MsgParam param;
    param.Title = title;
    param.Content = content;
    boxes->ShowMsgBox(EMsgBox::Ok, param);
}
}  // namespace

void UIRewardVideo::Reflect(TypeBuilder<UIRewardVideo>& t) {
    t.Field("m_Button", &UIRewardVideo::m_Button).Field("placementID", &UIRewardVideo::placementID);
}

std::string UIRewardVideo::FormatDate(const std::chrono::year_month_day& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

// The tm fields need shifting: tm_year counts from 1900 and tm_mon from 0, so 124 and 2 become
// 2024 and March.
std::chrono::year_month_day UIRewardVideo::LocalDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                       std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                       std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

void UIRewardVideo::Awake() {
    // The identifier is configuration, never part of the layout or the code.
    gameID = AdSettings::Load().gameId;
    // A date source set before waking is kept; the local calendar is only the fallback.
    if (!today) today = &UIRewardVideo::LocalDate;
}

void UIRewardVideo::Start() {
    RewardedVideoService& ads = AdService::Current();
    if (ads.isSupported()) ads.Initialize(gameID, false);
    InvokeRepeating(kCheckTimer, 0.0f, kCheckPeriod, [this] { CheckAdReady(); });
}

void UIRewardVideo::CheckAdReady() {
    if (!AdService::Current().IsReady(placementID)) return;
    if (Button* b = m_Button.get()) b->SetInteractable(true);
    // The poll must end here, or a later tick could enable the button again while a requested
    // video is still pending.
    CancelInvoke(kCheckTimer);
}

void UIRewardVideo::OnClickShowAd() {
    // Off before asking: a service may answer inside Show, and that answer turns it back on.
    if (Button* b = m_Button.get()) b->SetInteractable(false);
    // The answer may come after this object is gone, so the callback holds a Ref and checks it
    // instead of using a bare this.
    Ref<UIRewardVideo> self = this;
    AdService::Current().Show(placementID, [self](VideoResult result) {
        if (UIRewardVideo* me = self.get()) me->HandleShowResult(result);
    });
}

void UIRewardVideo::HandleShowResult(VideoResult result) {
    if (result == VideoResult::Finished) OfferReward();
    if (Button* b = m_Button.get()) b->SetInteractable(true);
}

void UIRewardVideo::OfferReward() {
    // Counts 0, 1 and 2 pass, so the fourth finished video of a day gets the refusal box.
    // GetRewardTimes has to run before AddRewardTimes, because it is what resets the count on a
    // new day.
    if (GetRewardTimes() < kMaxRewardsPerDay) {
        AddRewardTimes();
        GlobalConfig::Instance().PlayerData.AddCoin(kRewardCoin);
        // The amount is written out in this text, so it has to change together with kRewardCoin.
        ShowOkBox("提示", "成功获得100金币");
        return;
    }
    ShowOkBox("获取失败", "每天最多奖励3次");
}

std::int32_t UIRewardVideo::GetRewardTimes() {
    const std::string date = FormatDate(today ? today() : LocalDate());
    if (date == Prefs::GetString(lastTimeKey)) return Prefs::GetInt(rewardTimesKey, 0);
    Prefs::SetString(lastTimeKey, date);
    Prefs::SetInt(rewardTimesKey, 0);
    return 0;
}

void UIRewardVideo::AddRewardTimes() {
    Prefs::SetInt(rewardTimesKey, Prefs::GetInt(rewardTimesKey, 0) + 1);
}

}  // namespace ot
