// Floating red messages: a band of one eleventh of the screen at any window size, new ones
// pushing older ones up, each fully visible for a second, then fading and gone at alpha 0.
#include <gtest/gtest.h>

#include "game/ui/MsgBoxManager.h"
#include "game/ui/RedMessageComp.h"
#include "game/ui/SmallGameTest.h"
#include "game/ui/UIRedText.h"
#include "platform/core/Time.h"
#include "platform/render/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ot::test {
namespace {

/// A backend that draws nothing, for a screen of a chosen size.
class ScreenOfSize final : public RenderBackend {
public:
    // Handles count up from 1, so each texture gets its own nonzero handle although nothing is
    // stored.
    TextureHandle CreateTexture(int, int, const std::uint8_t*) override { return next_++; }
    void UpdateTexture(TextureHandle, int, int, int, int, const std::uint8_t*) override {}
    void DestroyTexture(TextureHandle) override {}
    int screenWidth() const override { return width; }
    int screenHeight() const override { return height; }
    int width = 1280;
    int height = 720;

private:
    TextureHandle next_ = 1;
};

class RedMessageCompTest : public SmallGameTest {
protected:
    // Graphics holds a plain pointer to screen_, a member of this fixture. The base goes first,
    // while that backend is still installed, and the pointer is cleared before the fixture is
    // destroyed.
    void TearDown() override {
        SmallGameTest::TearDown();
        Graphics::SetBackend(nullptr);
    }
    RedMessageComp& red() { return *boxes().redMsgComp; }
    // Index 0 is the oldest message. An index past the end throws, but an entry whose object has
    // been destroyed stays in the list for a while, so ask only for messages still alive.
    RectTransform& Message(std::size_t i) { return *red().redTextList.at(i).get(); }

    ScreenOfSize screen_;
};

TEST_F(RedMessageCompTest, three_messages_stack_one_band_apart_and_a_band_is_an_eleventh_of_any_screen) {
    // Besides two sizes of one shape, the list doubles only the height, doubles only the width,
    // and turns the screen upright, so a band tied to the width or to a fixed aspect ratio would
    // fail.
    const struct { int width, height; } screens[] = {{1280, 720}, {1920, 1080}, {1280, 1440}, {2560, 720}, {720, 1280}};
    for (const auto& s : screens) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        screen_.width = s.width;
        screen_.height = s.height;
        // The backend is installed before the new engine and scene are made, so they start with
        // this size. FreshStart also removes the messages of the previous size.
        Graphics::SetBackend(&screen_);
        FreshStart();
        LoadGame();
        const float band = static_cast<float>(s.height) / 11.0f;  // screen pixels
        boxes().ShowRedMsg("金币不足");
        // Two messages share a frame and the third comes a frame later, so stacking is checked
        // both within a frame and across frames.
        boxes().ShowRedMsg("背包已满无法购买");
        Step();
        boxes().ShowRedMsg("第三条");
        Step();
        ASSERT_EQ(red().redTextList.size(), 3u);
        // For a height of 720 the middle is 360 and a band about 65.45, so the newest message (i =
        // 2) is centred near 490.9 and the oldest (i = 0) near 621.8.
        const float centre = static_cast<float>(s.height) / 2.0f;
        for (std::size_t i = 0; i < 3; ++i) {
            const Rect r = Message(i).worldRect();
            EXPECT_NEAR(r.height, band, 0.01f) << "message " << i;
            EXPECT_NEAR(r.width, static_cast<float>(s.width), 0.01f) << "message " << i;
            EXPECT_NEAR(r.center().x, static_cast<float>(s.width) / 2.0f, 0.01f) << "message " << i;
            // The newest stands two bands above the middle, each older one a band higher.
            EXPECT_NEAR(r.center().y, centre + band * static_cast<float>(4 - i), 0.05f) << "message " << i;
        }
        EXPECT_EQ(Message(2).gameObject().GetComponent<Text>()->text(), "第三条");
        EXPECT_EQ(Message(2).transform().parent(), &boxes().transform());
    }
}

TEST_F(RedMessageCompTest, a_message_holds_for_a_second_then_fades_for_about_three_and_is_destroyed) {
    LoadGame();
    boxes().ShowRedMsg("金币不足");
    Text& text = *Message(0).gameObject().GetComponent<Text>();
    const Color shownColour = text.color();
    EXPECT_FLOAT_EQ(shownColour.a, 1.0f);
    EXPECT_EQ(text.text(), "金币不足");
    // The Ref turns false once the object is destroyed. The plain reference `text` cannot tell,
    // and must not be read after that.
    Ref<GameObject> message(&text.gameObject());
    RunFor(0.95f);
    EXPECT_FLOAT_EQ(text.color().a, 1.0f);
    // 0.95 + 1.55 = 2.5 s in total: one second of holding and half of a three-second fade, hence
    // an alpha near 0.5.
    RunFor(1.55f);  // 1.5 s into the fade
    EXPECT_NEAR(text.color().a, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(text.color().r, shownColour.r) << "only the alpha fades";
    RunFor(1.4f);
    ASSERT_TRUE(message) << "still there 3.9 s after it was shown";
    EXPECT_GT(text.color().a, 0.0f);
    // This brings the total to 4.1 s, just past the four seconds of hold and fade.
    RunFor(0.2f);
    EXPECT_FALSE(message) << "destroyed once its alpha reached 0";

    // The list forgets it at the next message.
    EXPECT_EQ(red().redTextList.size(), 1u);
    boxes().ShowRedMsg("又一条");
    EXPECT_EQ(red().redTextList.size(), 1u);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

TEST_F(RedMessageCompTest, a_message_stands_still_while_game_time_is_frozen) {
    LoadGame();
    boxes().ShowRedMsg("冻结");
    Text& text = *Message(0).gameObject().GetComponent<Text>();
    Ref<GameObject> message(&text.gameObject());
    // The shares add up: the first freeze comes at 0.5 s of game time, with alpha still 1, and the
    // second at 2.5 s, in the middle of the fade.
    for (const float shownFor : {0.5f, 2.0f}) {  // holding, then fading
        SCOPED_TRACE(shownFor);
        RunFor(shownFor);
        const float alpha = text.color().a;
        Time::SetTimeScale(0.0f);
        // Five seconds is longer than a message's whole life, so one that ran on unscaled time
        // would be gone by the next check.
        RunFor(5.0f);
        ASSERT_TRUE(message);
        EXPECT_FLOAT_EQ(text.color().a, alpha);
        Time::SetTimeScale(1.0f);
    }
    RunFor(3.0f);
    EXPECT_FALSE(message);
}

}  // namespace
}  // namespace ot::test
