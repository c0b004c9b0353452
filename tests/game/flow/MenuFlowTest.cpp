// The scene flow of the shipped game: start-up → menu (once, a second after the splash) → game →
// exit from the HUD → menu, with the screen kept awake and one holder kept across every load.
#include <gtest/gtest.h>

#include "game/flow/UIMainMenu.h"
#include "game/flow/UserData.h"
#include "game/support/MenuTest.h"
#include "game/ui/UIMain.h"
#include "platform/core/Engine.h"
#include "platform/render/Graphics.h"
#include "platform/ui/Button.h"

namespace ot::test {
namespace {

class MenuFlowTest : public MenuTest {
protected:
    /// Runs frame by frame, counting each new menu that appears.
    void Run(float seconds) {
        const float end = Time::unscaledTime() + seconds;
        while (Time::unscaledTime() < end) {
            Step();
            UIMainMenu* now = FindObjectOfType<UIMainMenu>();
            if (now != nullptr && !(Ref<UIMainMenu>(now) == lastMenu_)) {
                ++menusShown_;
                menuAt_ = Time::unscaledTime();
            }
            lastMenu_ = now;
        }
    }
    Ref<UIMainMenu> lastMenu_;
    int menusShown_ = 0;
    float menuAt_ = -1.0f;
};

TEST_F(MenuFlowTest, start_up_opens_the_menu_once_then_a_game_and_the_hud_exit_brings_the_menu_back) {
    ASSERT_TRUE(engine().LoadSceneNow("startup"));
    const float start = Time::unscaledTime();
    Run(0.9f);
    EXPECT_EQ(SceneManager::activeSceneName(), "startup");
    Run(2.5f);
    EXPECT_EQ(SceneManager::activeSceneName(), "main");
    EXPECT_EQ(menusShown_, 1);
    EXPECT_NEAR(menuAt_ - start, 1.0f, 0.05f);
    EXPECT_EQ(Screen::sleepTimeout(), Screen::kNeverSleep);
    UserData* holder = UserData::Instance();
    ASSERT_NE(holder, nullptr);

    Tap("Canvas/Menu/StartBtn");
    EXPECT_EQ(SceneManager::activeSceneName(), "game");
    Run(1.0f);
    EXPECT_EQ(Screen::sleepTimeout(), Screen::kNeverSleep) << "the game keeps the screen awake too";
    EXPECT_EQ(UserData::Instance(), holder) << "the holder outlives the menu";

    ASSERT_TRUE(Part<UIMain>("Canvas/HUD").exitBtn->Click());
    Run(0.5f);
    EXPECT_EQ(SceneManager::activeSceneName(), "main");
    EXPECT_EQ(menusShown_, 2);
    EXPECT_EQ(UserData::Instance(), holder);
    EXPECT_EQ(FindObjectsOfType<UserData>().size(), 1u) << "the menu's second holder removed itself";
    for (const LogEntry& e : Log::Entries()) EXPECT_LT(e.level, LogLevel::Error) << e.text;
}

}  // namespace
}  // namespace ot::test
