// The local rewarded-video service: readiness after initialisation, the three ways a video ends,
// results that never arrive inside the Show call, and the unsupported twin.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ads/AdsTuning.h"
#include "platform/ads/LocalVideoPlayer.h"
#include "platform/ads/LocalVideoService.h"
#include "platform/ads/UnsupportedVideoService.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"
#include "support/EngineTest.h"

namespace ot::test {
namespace {

// The tests initialise a LocalVideoService, run frames past its loading time, show a video and
// compare the results its callback delivered. Time moves on through Step and RunFor, with waits
// built from the ads tuning constants plus or minus a small margin. Most tests share the fixture's
// service and result list, and call MakeReady before Show because a service that is not ready
// reports a failure instead of playing.
constexpr const char* kPlacement = "rewardedVideo";
constexpr const char* kGameId = "test-game-4711";

class LocalVideoServiceTest : public EngineTest {
protected:
    // Input is reset before the base set-up and again after the base tear-down, so pointer events
    // scripted by one test cannot reach another.
    void SetUp() override {
        Input::Reset();
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Input::Reset();
    }
    void RegisterTypes() override { RegisterUiTypes(); }

    /// Initialised and past its loading moment.
    void MakeReady() {
        service_.Initialize(kGameId, false);
        // The extra 0.05 s carries the run past the threshold, so frame rounding cannot leave the
        // service just short of ready.
        RunFor(ads::kLocalReadySeconds + 0.05f);
        ASSERT_TRUE(service_.IsReady(kPlacement));
    }
    void Show() {
        service_.Show(kPlacement, [this](VideoResult r) { results_.push_back(r); });
    }
    // Needs a video on screen, so callers step once after Show. The tap goes to the centre of the
    // button's world rectangle and therefore follows the layout. Two steps then let the press and
    // the release be handled before the caller looks at the results. A failed assertion here
    // leaves only this helper, not the calling test.
    void TapSkip() {
        GameObject* overlay = GameObject::Find("AdVideo");
        ASSERT_NE(overlay, nullptr);
        Transform* skip = overlay->transform().Find("Screen/Skip");
        ASSERT_NE(skip, nullptr);
        const Vec2 at = RectTransform::Of(skip->gameObject())->worldRect().center();
        ScriptedInput::Pointer(PointerEvent::Phase::Down, at, 0, 0);
        ScriptedInput::Pointer(PointerEvent::Phase::Up, at, 0, 1);
        Step(2);
    }

    LocalVideoService service_;
    // Keeps every result in order of arrival, so comparing the whole list also catches a video
    // that reports twice.
    std::vector<VideoResult> results_;
};

TEST_F(LocalVideoServiceTest, becomes_ready_a_moment_after_initialisation_and_never_logs_the_identifier) {
    EXPECT_TRUE(service_.isSupported());
    EXPECT_FALSE(service_.IsReady(kPlacement)) << "not initialised";
    service_.Initialize(kGameId, true);
    EXPECT_TRUE(service_.isInitialized());
    EXPECT_TRUE(service_.testMode());
    EXPECT_FALSE(service_.IsReady(kPlacement));
    // The two waits straddle the threshold: 0.1 s short of it here, then 0.1 s beyond it after the
    // next 0.2 s.
    RunFor(ads::kLocalReadySeconds - 0.1f);
    EXPECT_FALSE(service_.IsReady(kPlacement));
    RunFor(0.2f);
    EXPECT_TRUE(service_.IsReady(kPlacement));
    EXPECT_FALSE(service_.IsReady("")) << "an empty placement is never ready";
    service_.Initialize("another-id", false);  // a second call changes nothing
    EXPECT_TRUE(service_.testMode());
    EXPECT_EQ(Log::CountContaining(kGameId), 0u);
    EXPECT_EQ(Log::CountContaining("another-id"), 0u);
}

TEST_F(LocalVideoServiceTest, readiness_counts_unscaled_time_so_a_frozen_game_does_not_hold_it_back) {
    // Frozen before Initialize, so the whole loading wait passes at time scale zero.
    Time::SetTimeScale(0.0f);
    service_.Initialize(kGameId, false);
    RunFor(ads::kLocalReadySeconds + 0.05f);
    EXPECT_TRUE(service_.IsReady(kPlacement));
}

TEST_F(LocalVideoServiceTest, an_empty_identifier_is_refused_with_a_clear_line) {
    service_.Initialize("", false);
    EXPECT_FALSE(service_.isInitialized());
    EXPECT_TRUE(Log::Contains("no game identifier is configured", LogLevel::Error));
    // Waits well beyond the loading time to show that the refusal is lasting and not just a delay.
    RunFor(ads::kLocalReadySeconds + 0.5f);
    EXPECT_FALSE(service_.IsReady(kPlacement));
}

TEST_F(LocalVideoServiceTest, a_video_plays_its_seconds_on_unscaled_time_with_a_countdown_then_finishes) {
    MakeReady();
    Time::SetTimeScale(0.0f);
    Show();
    EXPECT_TRUE(results_.empty());
    EXPECT_FALSE(service_.IsReady(kPlacement)) << "busy while the video is on screen";
    Step();
    GameObject* overlay = GameObject::Find("AdVideo");
    ASSERT_NE(overlay, nullptr);
    Transform* countdown = overlay->transform().Find("Screen/Countdown");
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->gameObject().GetComponent<Text>()->text(), "3");
    // Slightly under 0.2 s is left after this run, and the text still reads "1", so the countdown
    // rounds up and does not show zero while the video plays.
    RunFor(ads::kLocalVideoSeconds - 0.2f);
    EXPECT_TRUE(results_.empty());
    EXPECT_EQ(countdown->gameObject().GetComponent<Text>()->text(), "1");
    // Passes the end by about 0.1 s. The overlay is gone afterwards, so the countdown pointer must
    // not be used below this line.
    RunFor(0.3f);
    EXPECT_EQ(results_, std::vector<VideoResult>{VideoResult::Finished});
    EXPECT_EQ(GameObject::Find("AdVideo"), nullptr) << "the overlay removes itself";
    EXPECT_TRUE(service_.IsReady(kPlacement)) << "ready again for the next video";
}

TEST_F(LocalVideoServiceTest, the_skip_button_ends_the_video_skipped_and_only_once) {
    MakeReady();
    Show();
    Step();
    TapSkip();
    EXPECT_EQ(results_, std::vector<VideoResult>{VideoResult::Skipped});
    // Outlasts the full video, when a natural finish would have added a second result.
    RunFor(ads::kLocalVideoSeconds + 0.5f);
    EXPECT_EQ(results_.size(), 1u);
}

TEST_F(LocalVideoServiceTest, results_arrive_in_a_later_frame_never_inside_the_show_call) {
    struct Case {
        const char* what;
        bool ready;
        // Empty means that nothing is scripted; in this table that is the row whose service was
        // never initialised.
        std::optional<VideoResult> scripted;
        VideoResult expected;
    };
    const Case cases[] = {
        {"a placement not ready fails", false, std::nullopt, VideoResult::Failed},
        {"a scripted skip", true, VideoResult::Skipped, VideoResult::Skipped},
        {"a scripted failure", true, VideoResult::Failed, VideoResult::Failed},
        {"a scripted finish", true, VideoResult::Finished, VideoResult::Finished},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets its own service, so neither readiness nor a leftover script passes from
        // one row to the next.
        LocalVideoService service;
        if (c.ready) {
            service.Initialize(kGameId, false);
            RunFor(ads::kLocalReadySeconds + 0.05f);
        }
        if (c.scripted) service.ScriptNextResult(*c.scripted);
        std::vector<VideoResult> got;
        service.Show(kPlacement, [&](VideoResult r) { got.push_back(r); });
        EXPECT_TRUE(got.empty());
        // One frame is enough here, since a scripted or failed show delivers its result without
        // playing the video's seconds.
        Step();
        EXPECT_EQ(got, std::vector<VideoResult>{c.expected});
        if (c.scripted) {
            // The script covers one video: the next one plays.
            Step();
            service.Show(kPlacement, [&](VideoResult r) { got.push_back(r); });
            RunFor(ads::kLocalVideoSeconds + 0.1f);
            EXPECT_EQ(got.back(), VideoResult::Finished);
        }
    }
}

TEST_F(LocalVideoServiceTest, a_video_cut_off_by_its_scene_going_fails) {
    MakeReady();
    Show();
    Step();
    GameObject* overlay = GameObject::Find("AdVideo");
    ASSERT_NE(overlay, nullptr);
    // Removing the overlay from outside must still produce a result, or the caller would wait
    // forever; the service also has to become free for the next video.
    Destroy(overlay);
    Step();
    EXPECT_EQ(results_, std::vector<VideoResult>{VideoResult::Failed});
    EXPECT_TRUE(service_.IsReady(kPlacement));
}

TEST_F(LocalVideoServiceTest, the_unsupported_service_is_never_ready_and_fails_every_show) {
    UnsupportedVideoService none;
    EXPECT_FALSE(none.isSupported());
    none.Initialize(kGameId, false);
    EXPECT_FALSE(none.isInitialized());
    RunFor(ads::kLocalReadySeconds + 0.5f);
    EXPECT_FALSE(none.IsReady(kPlacement));
    // No step runs between this call and the check, so the unsupported service answers inside
    // Show, unlike the local one.
    none.Show(kPlacement, [this](VideoResult r) { results_.push_back(r); });
    EXPECT_EQ(results_, std::vector<VideoResult>{VideoResult::Failed});
    EXPECT_EQ(Log::CountContaining(kGameId), 0u);
}

}  // namespace
}  // namespace ot::test
