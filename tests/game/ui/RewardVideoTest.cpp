// The menu's rewarded video: the button waits for a ready video, three rewards of 100 gold a
// day keyed by the local date, skipped and failed videos, and a device without the service.
#include <gtest/gtest.h>

#include "game/data/GlobalConfig.h"
#include "game/support/MenuTest.h"
#include "game/ui/UIRewardVideo.h"
#include "platform/ads/AdService.h"
#include "platform/ads/AdsTuning.h"
#include "platform/ads/LocalVideoPlayer.h"
#include "platform/ads/LocalVideoService.h"
#include "platform/ads/UnsupportedVideoService.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"

namespace ot::test {
namespace {

using namespace std::chrono;

constexpr const char* kAdBtn = "Canvas/Menu/AdBtn";
constexpr const char* kOkBtn = "Canvas/MsgBoxes/OkBox/OkBtn";

class RewardVideoTest : public MenuTest {
protected:
    Button& adButton() { return Part<Button>(kAdBtn); }
    int Coin() { return GlobalConfig::Instance().PlayerData.Coin; }
    // The button is checked every half second, so it can lag behind the video by up to 0.5 s; the
    // other 0.1 s is slack. A failed ASSERT leaves only this helper, and the calling test goes on.
    void WaitUntilReady() {
        RunFor(ads::kLocalReadySeconds + 0.6f);
        ASSERT_TRUE(adButton().interactable());
    }
    /// Taps the video button; the video ends with `result` in the next frame.
    void Watch(VideoResult result) {
        // The result is scripted before the tap so that it is waiting when the video starts. This
        // replaces playing the video for its full length.
        ads_->ScriptNextResult(result);
        Tap(kAdBtn);
        Step();
    }
    /// Watches a video to its end and answers the box it shows.
    std::pair<std::string, std::string> WatchToTheEnd() {
        // The box is read before OK closes it. The checks here are EXPECTs because an ASSERT
        // cannot be used in a function that returns a value.
        Watch(VideoResult::Finished);
        std::pair<std::string, std::string> box{BoxTitle(), BoxContent()};
        EXPECT_TRUE(BoxShown());
        // Lets the box finish its opening before its button is tapped.
        RunFor(0.4f);
        Tap(kOkBtn);
        EXPECT_FALSE(BoxShown());
        return box;
    }
};

// Title and content, in the order WatchToTheEnd returns them.
const std::pair<std::string, std::string> kGranted{"提示", "成功获得100金币"};
const std::pair<std::string, std::string> kRefused{"获取失败", "每天最多奖励3次"};

TEST_F(RewardVideoTest, the_button_waits_for_a_ready_video_checking_every_half_second) {
    LoadMenu();
    EXPECT_FALSE(adButton().interactable());
    EXPECT_TRUE(video().IsInvoking(UIRewardVideo::kCheckTimer));
    // Also needed by the last check of this test: searching the log for an empty identifier would
    // prove nothing.
    EXPECT_EQ(video().gameID.empty(), false) << "the identifier comes from the ad settings";
    EXPECT_TRUE(ads_->isInitialized());
    EXPECT_FALSE(ads_->testMode());
    RunFor(ads::kLocalReadySeconds - 0.1f);
    EXPECT_FALSE(adButton().interactable());
    // Together with the wait above this is kLocalReadySeconds + 0.5 s, one whole check interval
    // after the video became ready.
    RunFor(0.6f);  // the next check after the video became ready
    EXPECT_TRUE(adButton().interactable());
    EXPECT_FALSE(video().IsInvoking(UIRewardVideo::kCheckTimer)) << "the check stops for good";
    EXPECT_EQ(Log::CountContaining(video().gameID), 0u) << "the identifier is never logged";
}

// No result is scripted here, so the video runs for its real length on the local player and
// finishes by itself.
TEST_F(RewardVideoTest, a_watched_video_plays_on_screen_with_the_button_off_and_grants_100_gold) {
    LoadMenu();
    WaitUntilReady();
    Tap(kAdBtn);
    EXPECT_FALSE(adButton().interactable()) << "off while the video plays";
    ASSERT_NE(ads_->player(), nullptr);
    RunFor(ads::kLocalVideoSeconds + 0.1f);
    // The fresh record starts with 5 gold.
    EXPECT_EQ(Coin(), 5 + 100);
    EXPECT_TRUE(adButton().interactable());
    EXPECT_TRUE(BoxShown());
    EXPECT_EQ(std::make_pair(BoxTitle(), BoxContent()), kGranted);
    EXPECT_EQ(Prefs::GetString(UIRewardVideo::lastTimeKey), "2026-12-23");
    EXPECT_EQ(Prefs::GetInt(UIRewardVideo::rewardTimesKey), 1);
}

TEST_F(RewardVideoTest, three_rewards_a_day_then_the_limit_box_until_the_date_changes) {
    LoadMenu();
    WaitUntilReady();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(WatchToTheEnd(), kGranted) << i;
    EXPECT_EQ(Coin(), 5 + 300);
    // The fourth video still plays to its end: the limit is applied when the reward is due, and
    // the button is not switched off beforehand.
    EXPECT_EQ(WatchToTheEnd(), kRefused);
    EXPECT_EQ(Coin(), 5 + 300) << "no gold past the limit";
    // A refused reward leaves the count at 3 and does not raise it to 4.
    EXPECT_EQ(Prefs::GetInt(UIRewardVideo::rewardTimesKey), 3);

    // The date moves while the same menu stays loaded, so it must be read at each reward and not
    // once at the start. The stored count restarts at 1.
    date_ = year{2026} / 12 / 24;
    EXPECT_EQ(WatchToTheEnd(), kGranted);
    EXPECT_EQ(Coin(), 5 + 400);
    EXPECT_EQ(Prefs::GetString(UIRewardVideo::lastTimeKey), "2026-12-24");
    EXPECT_EQ(Prefs::GetInt(UIRewardVideo::rewardTimesKey), 1);
    EXPECT_TRUE(adButton().interactable());
}

TEST_F(RewardVideoTest, the_count_belongs_to_the_stored_date_whichever_way_the_clock_moves) {
    struct Case {
        const char* what;
        year_month_day clock;
        const char* storedDate;
        int storedTimes;
        std::pair<std::string, std::string> box;
        const char* dateAfter;
        int timesAfter;
    };
    // What matters is whether the stored date equals the clock's, not which is later. With 3
    // rewards stored for 2026-12-23, a clock at 12-20 counts from zero and ends at 1; a test for
    // "later than" would refuse it.
    const Case cases[] = {
        {"the clock set back onto the stored date keeps its count", year{2026} / 12 / 23, "2026-12-23", 3, kRefused,
         "2026-12-23", 3},
        {"the clock set back to an earlier date starts that date anew", year{2026} / 12 / 20, "2026-12-23", 3, kGranted,
         "2026-12-20", 1},
        {"a new year", year{2027} / 1 / 1, "2026-12-31", 2, kGranted, "2027-01-01", 1},
        {"nothing stored yet", year{2026} / 3 / 4, nullptr, 0, kGranted, "2026-03-04", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restart empties the store, so the stored date and count have to be written after it and
        // before the menu loads.
        Restart();
        if (c.storedDate != nullptr) {
            Prefs::SetString(UIRewardVideo::lastTimeKey, c.storedDate);
            Prefs::SetInt(UIRewardVideo::rewardTimesKey, c.storedTimes);
        }
        date_ = c.clock;
        LoadMenu();
        WaitUntilReady();
        EXPECT_EQ(WatchToTheEnd(), c.box);
        EXPECT_EQ(Prefs::GetString(UIRewardVideo::lastTimeKey), c.dateAfter);
        EXPECT_EQ(Prefs::GetInt(UIRewardVideo::rewardTimesKey), c.timesAfter);
    }
}

TEST_F(RewardVideoTest, a_skipped_or_failed_video_gives_nothing_shows_nothing_and_records_no_day) {
    struct Case {
        const char* what;
        bool tapSkip;
        VideoResult scripted;
    };
    for (const Case& c :
         {Case{"skipped on the overlay", true, VideoResult::Skipped}, Case{"failed", false, VideoResult::Failed}}) {
        SCOPED_TRACE(c.what);
        Restart();
        // The stored day is the one before the fixture's date, so wrongly recording a video would
        // change the date to 2026-12-23 and the count from 2 to 1, and both checks below would
        // notice.
        Prefs::SetString(UIRewardVideo::lastTimeKey, "2026-12-22");
        Prefs::SetInt(UIRewardVideo::rewardTimesKey, 2);
        LoadMenu();
        WaitUntilReady();
        // Skipping goes through the overlay's own button, after a frame for the overlay to appear.
        // A failure has no button to tap, so its result is scripted.
        if (c.tapSkip) {
            Tap(kAdBtn);
            Step();
            Tap("AdVideo/Screen/Skip");
        } else {
            Watch(c.scripted);
        }
        EXPECT_EQ(Coin(), 5);
        EXPECT_FALSE(BoxShown());
        EXPECT_EQ(Prefs::GetString(UIRewardVideo::lastTimeKey), "2026-12-22");
        EXPECT_EQ(Prefs::GetInt(UIRewardVideo::rewardTimesKey), 2);
        EXPECT_TRUE(adButton().interactable());
        // The next video is watched to its end as usual.
        EXPECT_EQ(WatchToTheEnd(), kGranted);
    }
}

TEST_F(RewardVideoTest, without_the_service_the_button_stays_off_and_the_check_goes_on) {
    // Installed before the menu loads, so the menu meets this service from its first frame. ads_
    // pointed at the service replaced here and is cleared; Watch, which uses it, cannot be called
    // in this test.
    AdService::Install(std::make_unique<UnsupportedVideoService>());
    ads_ = nullptr;
    LoadMenu();
    // Long enough for about six of the half-second checks, none of which may switch the button on
    // or stop the timer.
    RunFor(3.0f);
    EXPECT_FALSE(adButton().interactable());
    EXPECT_TRUE(video().IsInvoking(UIRewardVideo::kCheckTimer));
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace ot::test
