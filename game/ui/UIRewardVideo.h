#pragma once
// The menu's rewarded video: a watched video grants 100 gold, at most 3 times per local date.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/ads/RewardedVideoService.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class Button;

/// Lives on the menu's own object; the menu forwards its video button here. The day's count is
/// kept in the preference store under "lastTime" (the date, "yyyy-MM-dd") and "rewardTimes".
class UIRewardVideo : public Behaviour {
public:
    /// Today's date; the local calendar date unless a test sets another source.
    using DateSource = std::function<std::chrono::year_month_day()>;

    /// Interactable only while a video can be requested (the layout starts it off).
    Ref<Button> m_Button;
    /// The game's identifier at the ad service, read from the ad settings when the menu wakes.
    std::string gameID;
    std::string placementID = "rewardedVideo";
    static constexpr const char* rewardTimesKey = "rewardTimes";
    static constexpr const char* lastTimeKey = "lastTime";
    DateSource today;

    static constexpr std::int32_t kRewardCoin = 100;
    static constexpr std::int32_t kMaxRewardsPerDay = 3;
    /// How often the button asks whether a video is ready, until the first one is.
    static constexpr float kCheckPeriod = 0.5f;
    static constexpr const char* kCheckTimer = "CheckAdReady";

    void CheckAdReady();
    void OnClickShowAd();
    void HandleShowResult(VideoResult result);

    /// "yyyy-MM-dd".
    static std::string FormatDate(const std::chrono::year_month_day& date);
    /// The local calendar date now.
    static std::chrono::year_month_day LocalDate();

    static void Reflect(TypeBuilder<UIRewardVideo>& t);

protected:
    void Awake() override;
    void Start() override;

private:
    void OfferReward();
    std::int32_t GetRewardTimes();
    void AddRewardTimes();
};

}  // namespace ot
