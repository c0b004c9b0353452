// The message boxes of the HUD: the OK box's actions, its opening on unscaled time, closing
// without an action, and a kind the scene has no box for.
#include <gtest/gtest.h>

#include "game/ui/MsgBoxManager.h"
#include "game/ui/SmallGameTest.h"
#include "game/ui/UIOkMsgBox.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace ot::test {
namespace {

class MsgBoxManagerTest : public SmallGameTest {
protected:
    // The scene is loaded here, so each test starts after the first frame, with the message boxes
    // awake.
    void SetUp() override {
        SmallGameTest::SetUp();
        LoadGame();
    }
    GameObject& Mask() { return *boxes().mask.get(); }
    bool Shown() { return okBox().gameObject().activeSelf(); }
    float Scale() { return okBox().transform().localScale().x; }
    // The content is built from p.Title because title has already been moved from at that point.
    // Show("第二", ...) therefore gives the content "内容 第二".
    void Show(std::string title, std::function<void()> ok) {
        MsgParam p;
        p.Title = std::move(title);
        p.Content = "内容 " + p.Title;
        p.OkCallback = std::move(ok);
        boxes().ShowMsgBox(EMsgBox::Ok, p);
    }
};

TEST_F(MsgBoxManagerTest, the_mask_and_the_box_start_hidden) {
    EXPECT_FALSE(Mask().activeSelf());
    EXPECT_FALSE(Shown());
    EXPECT_EQ(boxes().curMsgBox.get(), nullptr);
    boxes().OnClickClose();  // nothing shown yet: nothing happens
    EXPECT_FALSE(Mask().activeSelf());
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

TEST_F(MsgBoxManagerTest, ok_runs_only_the_action_of_the_last_show_then_closes_the_box_and_the_mask) {
    std::vector<std::string> ran;
    // This action is replaced by the second Show before any tap, and replacing it must not run it.
    Show("第一", [&] { ran.push_back("first"); });
    Show("第二", [&] {
        EXPECT_TRUE(Shown()) << "the action runs before the box closes";
        ran.push_back("second");
    });
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(Mask().activeSelf());
    EXPECT_EQ(boxes().curMsgBox.get(), &okBox());
    EXPECT_EQ(okBox().title->text(), "第二");
    EXPECT_EQ(okBox().content->text(), "内容 第二");
    // The box takes 0.3 s to grow, so 0.4 s brings it to full size before the button is tapped.
    RunFor(0.4f);
    Tap("MsgBoxes/OkBox/OkBtn");
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(Mask().activeSelf());
    EXPECT_EQ(boxes().curMsgBox.get(), &okBox()) << "the last box is remembered after it closes";

    // A box without an action closes on OK and does nothing else.
    Show("无", nullptr);
    RunFor(0.4f);
    Tap("MsgBoxes/OkBox/OkBtn");
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(Mask().activeSelf());
    // Still one entry: showing a box with a null action has to clear the action of the box before
    // it, or "second" would be recorded twice.
    EXPECT_EQ(ran.size(), 1u);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

TEST_F(MsgBoxManagerTest, the_box_opens_from_a_tenth_to_full_size_in_0_3_s_while_game_time_is_frozen) {
    // Frozen before the box is shown, so only a clock that ignores the time scale can make it
    // grow.
    Time::SetTimeScale(0.0f);
    Show("冻结", nullptr);
    EXPECT_FLOAT_EQ(Scale(), 0.1f);
    // Halfway through the opening the size is only bounded, which leaves the shape of the growth
    // curve free.
    RunFor(0.15f);
    EXPECT_GT(Scale(), 0.1f);
    EXPECT_LT(Scale(), 1.0f);
    // 0.15 + 0.16 = 0.31 s, just past the 0.3 s the opening lasts.
    RunFor(0.16f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    // Showing it again restarts the opening.
    Show("再来", nullptr);
    EXPECT_FLOAT_EQ(Scale(), 0.1f);
    RunFor(0.31f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    // Put back by hand. The checks above are all EXPECTs, so a failed one still reaches this line.
    Time::SetTimeScale(1.0f);
}

TEST_F(MsgBoxManagerTest, closing_without_ok_runs_no_action) {
    bool ran = false;
    Show("关闭", [&] { ran = true; });
    boxes().OnClickClose();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(Mask().activeSelf());
    // Time passes before the check so that an action merely delayed by the close would show up
    // too.
    RunFor(0.4f);
    EXPECT_FALSE(ran);
}

TEST_F(MsgBoxManagerTest, a_kind_without_a_box_is_logged_and_shows_nothing) {
    // Showing and closing one box first gives curMsgBox and the title known values, so the failed
    // call below can be seen to leave both alone.
    Show("先", nullptr);
    boxes().OnClickClose();
    MsgParam p;
    p.Title = "结果";
    boxes().ShowMsgBox(EMsgBox::Result, p);
    EXPECT_TRUE(Log::Contains("dont exist msgbox type Result", LogLevel::Error));
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(Mask().activeSelf());
    EXPECT_EQ(boxes().curMsgBox.get(), &okBox()) << "the last box stays the current one";
    EXPECT_EQ(okBox().title->text(), "先");
}

}  // namespace
}  // namespace ot::test
