// The menu's endless-mode button and its leaderboard panel of the best games of each mode.
#include <gtest/gtest.h>

#include <functional>

#include "game/flow/ScoreBook.h"
#include "game/flow/UILeaderboard.h"
#include "game/support/MenuTest.h"
#include "platform/core/Engine.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace ot::test {
namespace {

// Reaches the panel through its object paths, so a renamed column or button in the menu scene
// breaks these tests.
class LeaderboardTest : public MenuTest {
protected:
    // Returns void because the ASSERT macros leave the function without a value; a failure here
    // ends this helper, while the calling test runs on.
    static void Played(const char* mode, int seconds, int kills, int reached) {
        ScoreRecord r;
        r.mode = mode;
        r.seconds = seconds;
        r.kills = kills;
        r.reached = reached;
        ASSERT_GT(Prefs::Current().AddScore(r), 0);
    }
    std::string Lines(const std::string& column) {
        return Part<Text>("Canvas/Leaderboard/Panel/" + column + "/Lines").text();
    }
};

// Twelve endless games are stored for ten places. The story games show the order: 95 s with 8
// kills comes before 95 s with 3, and 30 s comes last in spite of its 50 kills, since time counts
// first.
TEST_F(LeaderboardTest, the_panel_lists_the_best_ten_of_each_mode_by_time_then_kills) {
    for (int i = 0; i < 11; ++i) Played("endless", 60 + i, 0, i + 1);
    Played("endless", 7205, 900, 40);
    Played("story", 95, 3, 2);
    Played("story", 95, 8, 2);
    Played("story", 30, 50, 1);
    LoadMenu();
    EXPECT_FALSE(Part<UILeaderboard>("Canvas/Leaderboard").gameObject().activeSelf());
    Tap("Canvas/Menu/RankBtn");
    ASSERT_TRUE(Part<UILeaderboard>("Canvas/Leaderboard").gameObject().activeSelf());
    EXPECT_EQ(Lines("Story"), "1.  01:35  击杀 8  第2关\n2.  01:35  击杀 3  第2关\n3.  00:30  击杀 50  第1关");
    const std::string endless = Lines("Endless");
    // The first line alone is compared: 7205 s is 2 h 0 min 5 s, so it reads "2:00:05".
    EXPECT_EQ(endless.substr(0, endless.find('\n')), "1.  2:00:05  击杀 900  第40波") << "hours are kept";
    // Line breaks stand between the lines and not after the last, so ten lines hold nine.
    EXPECT_EQ(std::count(endless.begin(), endless.end(), '\n'), 9) << "ten lines";
    Tap("Canvas/Leaderboard/Panel/CloseBtn");
    EXPECT_FALSE(Part<UILeaderboard>("Canvas/Leaderboard").gameObject().activeSelf());
}

TEST_F(LeaderboardTest, an_empty_table_says_so_and_the_endless_button_starts_the_endless_scene) {
    LoadMenu();
    Tap("Canvas/Menu/RankBtn");
    EXPECT_EQ(Lines("Story"), "暂无记录");
    EXPECT_EQ(Lines("Endless"), "暂无记录");
    Tap("Canvas/Leaderboard/Panel/CloseBtn");
    ASSERT_TRUE(Part<Button>("Canvas/Menu/EndlessBtn").Click());
    Step();
    EXPECT_EQ(SceneManager::activeSceneName(), "endless");
}

TEST_F(LeaderboardTest, keys_and_a_controller_open_the_panel_and_esc_b_return_or_a_close_it) {
    LoadMenu();
    const UILeaderboard& board = Part<UILeaderboard>("Canvas/Leaderboard");
    // One frame down and a second to let go, so that the next press counts as a new one.
    auto key = [this](KeyCode k) {
        ScriptedInput::PressKey(k, 1);
        Step(2);
    };
    auto pad = [this](GamepadButton b) {
        ScriptedInput::PressGamepadButton(b, 1);
        Step(2);
    };
    for (int i = 0; i < 3; ++i) key(KeyCode::DownArrow);  // start, endless, store, then the leaderboard
    // Return and A also press the focused menu button, so closing with them could open the panel
    // again at once.
    const std::function<void()> closers[] = {[&] { key(KeyCode::Escape); }, [&] { key(KeyCode::Return); },
                                             [&] { pad(GamepadButton::B); }, [&] { pad(GamepadButton::A); }};
    for (const auto& close : closers) {
        // The Down presses are made once, so every round relies on the focus still being on the
        // leaderboard button after the panel has closed.
        key(KeyCode::Return);
        ASSERT_TRUE(board.gameObject().activeSelf()) << "the key that opened it left it open";
        close();
        EXPECT_FALSE(board.gameObject().activeSelf());
        Step(2);
        EXPECT_FALSE(board.gameObject().activeSelf()) << "and the menu did not take the same key";
    }
}

}  // namespace
}  // namespace ot::test
