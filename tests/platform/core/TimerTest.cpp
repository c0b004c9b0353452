// Named timers and the clocks.
#include <gtest/gtest.h>

#include <vector>

#include "support/EngineTest.h"

namespace ot::test {
namespace {

class Host : public Behaviour {};

class TimerTest : public EngineTest {
protected:
    // The object is made on first use and then shared for the rest of the test. The pointer is not
    // cleared when the object is destroyed, so host() must not be called after that.
    Host& host() {
        if (!host_) host_ = &Make("host").AddComponent<Host>();
        return *host_;
    }
    Host* host_ = nullptr;
};

TEST_F(TimerTest, timers_fire_in_due_order_with_ties_in_scheduling_order) {
    std::vector<int> fired;
    // Scheduled out of due order on purpose: c comes first but is due last, and b1 and b2 tie at
    // 0.2.
    host().Invoke("c", 0.3f, [&] { fired.push_back(3); });
    host().Invoke("a", 0.1f, [&] { fired.push_back(1); });
    host().Invoke("b1", 0.2f, [&] { fired.push_back(21); });
    host().Invoke("b2", 0.2f, [&] { fired.push_back(22); });
    RunFor(0.5f, 0.5f);  // one long frame: everything is due at once
    EXPECT_EQ(fired, (std::vector<int>{1, 21, 22, 3}));
    EXPECT_FALSE(host().IsInvoking());
}

TEST_F(TimerTest, delay_zero_fires_in_the_same_frame_after_update) {
    int count = 0;
    host().InvokeRepeating("tick", 0.0f, 1.0f, [&] { ++count; });
    Step();
    EXPECT_EQ(count, 1);
    // The first call came at delay zero, and two more seconds at one call per second bring the
    // total to three.
    RunFor(2.0f);
    EXPECT_EQ(count, 3);
}

TEST_F(TimerTest, repeating_timer_counts_on_the_scaled_clock_and_stands_still_at_scale_zero) {
    int count = 0;
    host().InvokeRepeating("tick", 0.1f, 0.1f, [&] { ++count; });
    // Eleven frames of 0.05 end at 0.55, half a period past the fifth tick, so rounding in the
    // summed clock cannot add or lose one.
    RunFor(0.55f, 0.05f);
    EXPECT_EQ(count, 5);
    Time::SetTimeScale(0.0f);
    RunFor(1.0f, 0.05f);
    EXPECT_EQ(count, 5);
    // The unscaled clock has run 0.55 + 1.0 = 1.55 seconds, while the scaled one still stands at
    // 0.55.
    EXPECT_GT(Time::unscaledTime(), 1.5f);
    Time::SetTimeScale(1.0f);
    // Scaled time goes from 0.55 to 0.65 and passes only the tick due at 0.6.
    RunFor(0.1f, 0.05f);
    EXPECT_EQ(count, 6);
}

TEST_F(TimerTest, cancel_by_name_stops_every_timer_of_that_name_only) {
    int a = 0;
    int b = 0;
    host().InvokeRepeating("A", 0.1f, 0.1f, [&] { ++a; });
    // Reusing a name adds a second timer and does not replace the first, so one cancel has to find
    // both.
    host().InvokeRepeating("A", 0.15f, 0.1f, [&] { ++a; });
    host().InvokeRepeating("B", 0.1f, 0.1f, [&] { ++b; });
    RunFor(0.2f, 0.05f);
    EXPECT_TRUE(host().IsInvoking("A"));
    host().CancelInvoke("A");
    EXPECT_FALSE(host().IsInvoking("A"));
    EXPECT_TRUE(host().IsInvoking("B"));
    const int aBefore = a;
    RunFor(0.5f, 0.05f);
    EXPECT_EQ(a, aBefore);
    EXPECT_GT(b, 3);
}

TEST_F(TimerTest, a_timer_may_cancel_itself_and_start_new_ones_from_its_call) {
    int ticks = 0;
    int followUps = 0;
    Host& h = host();
    h.InvokeRepeating("Counter", 0.0f, 0.1f, [&] {
        if (++ticks == 3) {
            // The next line still uses the lambda's captures, so the timer's callable has to stay
            // alive until this call returns, even though its timer is already cancelled.
            h.CancelInvoke("Counter");
            h.Invoke("after", 0.0f, [&] { ++followUps; });
        }
    });
    RunFor(1.0f, 0.05f);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(followUps, 1);
    EXPECT_FALSE(h.IsInvoking());
}

TEST_F(TimerTest, disabling_keeps_timers_destroying_kills_them) {
    int count = 0;
    Host& h = host();
    h.InvokeRepeating("t", 0.1f, 0.1f, [&] { ++count; });
    h.SetEnabled(false);
    // Ticks fall at 0.1, 0.2 and 0.3, although the component is disabled throughout.
    RunFor(0.35f, 0.05f);
    EXPECT_EQ(count, 3);
    Destroy(&h.gameObject());
    Step();
    // Counted after the step that carries out the destruction, so a tick during that frame would
    // not upset the comparison.
    const int at = count;
    RunFor(1.0f, 0.05f);
    EXPECT_EQ(count, at);
    EXPECT_EQ(engine().timers().pendingCount(), 0u);
}

TEST_F(TimerTest, fixed_steps_follow_the_scaled_clock_at_fifty_per_second) {
    struct Stepper : Behaviour {
        int steps = 0;
        float seenDelta = 0;
        void FixedUpdate() override {
            ++steps;
            // Inside FixedUpdate deltaTime gives the fixed step, not the length of the frame.
            seenDelta = Time::deltaTime();
        }
    };
    auto& s = Make("s").AddComponent<Stepper>();
    RunFor(1.0f);
    EXPECT_EQ(s.steps, 50);
    EXPECT_FLOAT_EQ(s.seenDelta, 0.02f);
    Time::SetTimeScale(0.0f);
    RunFor(1.0f);
    EXPECT_EQ(s.steps, 50);
    Time::SetTimeScale(2.0f);
    // Half a second at scale 2 is one scaled second, so 1.0 / 0.02 = 50 more steps.
    RunFor(0.5f);
    EXPECT_EQ(s.steps, 100);
}

TEST_F(TimerTest, long_frames_are_cut_to_the_maximum_delta) {
    Step(1, 5.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::kMaximumDeltaTime);
}

}  // namespace
}  // namespace ot::test
