// The cooldown overlay of a button: a fill that empties tick by tick while the button is locked.
#include <gtest/gtest.h>

#include "game/roles/CDComponent.h"
#include "game/roles/GameSceneTest.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace ot::test {
namespace {

class CDComponentTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        // The overlay image is loaded with a fill of 1, so finding it empty and hidden afterwards
        // is the component's own doing. The second overlay, Bare, names no button and serves the
        // last test.
        LoadScene({.extra = R"({"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
            "children": [
              {"name": "Use", "components": [{"type": "RectTransform", "sizeDelta": [150, 150]}, {"type": "Image"},
                                             {"type": "Button"}],
               "children": [{"name": "CD", "components": [{"type": "RectTransform"},
                   {"type": "Image", "imageType": "filled", "fillMethod": "radial360", "fillAmount": 1},
                   {"type": "CDComponent", "curBtn": "Canvas/Use"}]}]},
              {"name": "Bare", "components": [{"type": "RectTransform"}, {"type": "Image", "imageType": "filled"},
                                              {"type": "CDComponent"}]}]})"});
        cd = GameObject::Find("CD")->GetComponent<CDComponent>();
        button = GameObject::Find("Use")->GetComponent<Button>();
        fill = cd->fillImage.get();
    }
    // Steps until the button is unlocked (at most `limit` seconds); the seconds it took.
    float UnlockTime(float limit) {
        // The button is checked before each step, so an unlocked button gives 0. Reaching the
        // limit also returns normally, so callers must still check that the button is unlocked.
        const float start = Time::time();
        while (!button->interactable() && Time::time() - start < limit) Step();
        return Time::time() - start;
    }

    CDComponent* cd = nullptr;
    Button* button = nullptr;
    Image* fill = nullptr;
};

TEST_F(CDComponentTest, at_creation_the_overlay_is_hidden_and_empty) {
    ASSERT_NE(fill, nullptr);
    EXPECT_FALSE(fill->enabled());
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);
    EXPECT_TRUE(button->interactable());
}

TEST_F(CDComponentTest, no_cooldown_changes_nothing) {
    // The fill step is 0.1 divided by the cooldown, which makes no sense for zero or less. Such a
    // start must leave button, overlay and timer alone, whatever share is passed with it.
    for (const float cdTime : {0.0f, -1.0f}) {
        cd->StartCounter(cdTime, 0.3f);
        EXPECT_TRUE(button->interactable()) << cdTime;
        EXPECT_FALSE(fill->enabled());
        EXPECT_FALSE(cd->IsInvoking("Counter"));
    }
}

TEST_F(CDComponentTest, the_button_unlocks_when_the_ticks_have_emptied_the_fill) {
    struct Case {
        float cdTime;
        // The share of the cooldown already over, from 0 to 1, not seconds; the fill starts at 1
        // minus this.
        float passed;
        float startFill;
        float unlockAfter;  // seconds
        float tolerance;
    };
    // The first tick comes at once: a ready prop unlocks on the next frame, half of 4 s takes 19 more
    // ticks and 5 s fresh 49 more, whatever rounding the fill steps carry.
    const Case cases[] = {{4.0f, 1.0f, 0.0f, 1.0f / 60.0f, 1e-3f},
                          {4.0f, 0.5f, 0.5f, 1.9f, 0.02f},
                          {5.0f, 0.0f, 1.0f, 4.9f, 0.02f},
                          {3.0f, 0.0f, 1.0f, 2.9f, 0.02f},
                          {1.5f, 0.2f, 0.8f, 1.1f, 0.02f}};
    // Ticks come 0.1 s apart and each takes 0.1 / cdTime off the fill. For 1.5 s with 0.2 passed,
    // 0.8 is left and a tick takes about 0.067, so 12 ticks are needed; the first comes at once
    // and the other 11 take 1.1 s.
    for (const Case& c : cases) {
        cd->StartCounter(c.cdTime, c.passed);
        // Even a cooldown that is fully over locks the button until the first tick has run.
        EXPECT_FALSE(button->interactable()) << c.cdTime << "/" << c.passed;
        EXPECT_TRUE(fill->enabled());
        EXPECT_FLOAT_EQ(fill->fillAmount(), c.startFill);
        EXPECT_FLOAT_EQ(cd->speed, 0.1f / c.cdTime);
        const float took = UnlockTime(c.cdTime + 1.0f);
        EXPECT_TRUE(button->interactable());
        EXPECT_NEAR(took, c.unlockAfter, c.tolerance) << c.cdTime << "/" << c.passed;
        EXPECT_FALSE(fill->enabled()) << "hidden again";
        EXPECT_FALSE(cd->IsInvoking("Counter"));
    }
}

TEST_F(CDComponentTest, a_second_start_refills_and_adds_a_timer_and_both_stop_when_the_fill_is_empty) {
    cd->StartCounter(4.0f, 0.0f);
    RunFor(1.0f);
    // Ten ticks of 0.025 leave 0.75; the tolerance leaves room for one tick more or less.
    EXPECT_NEAR(fill->fillAmount(), 0.75f, 0.03f);
    cd->StartCounter(4.0f, 0.0f);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);
    const float took = UnlockTime(5.0f);
    // Each timer takes 0.025 every 0.1 s, together 0.05, so a full fill lasts 20 intervals, or 2
    // s.
    EXPECT_NEAR(took, 2.0f, 0.15f) << "two timers drain the one fill twice as fast";
    EXPECT_FALSE(cd->IsInvoking("Counter"));
    RunFor(0.5f);
    EXPECT_TRUE(button->interactable());
}

TEST_F(CDComponentTest, without_a_button_the_empty_fill_stays_shown) {
    CDComponent& bare = *GameObject::Find("Bare")->GetComponent<CDComponent>();
    bare.StartCounter(1.0f, 0.0f);
    // Ten ticks empty a 1 s cooldown after about 0.9 s, so the timer has ended well within this
    // run.
    RunFor(1.5f);
    EXPECT_FALSE(bare.IsInvoking("Counter"));
    EXPECT_TRUE(bare.fillImage->enabled());
    EXPECT_FLOAT_EQ(bare.fillImage->fillAmount(), 0.0f);
}

}  // namespace
}  // namespace ot::test
