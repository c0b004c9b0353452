// The window's controls in the running game: F11 and the settings panel's window rows reach the
// window (a twin that records each call) and F11 is saved; F12 asks for the next frame under the
// pictures folder and a red message says where it went. Then the same keys over the real window of
// a window run, on SDL's offscreen video driver: F12 writes the frame as a PNG, F11 makes the
// window fullscreen.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <stb/stb_image.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Backends.h"
#include "app/CommandLine.h"
#include "app/WindowControls.h"
#include "app/WindowTarget.h"
#include "game/flow/GamePause.h"
#include "game/settings/GameSettings.h"
#include "game/support/GameTest.h"
#include "game/ui/UIRedText.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Text.h"

namespace ot::test {
namespace {

/// The window of a window run, as far as the controls can tell: every call written down.
class RecordingWindow final : public WindowTarget {
public:
    void SetFullscreen(bool on) override { calls.push_back(on ? "fullscreen on" : "fullscreen off"); }
    void SetVsync(bool on) override { calls.push_back(on ? "vsync on" : "vsync off"); }
    void SetFrameCap(int fps) override { calls.push_back("frame cap " + std::to_string(fps)); }
    void RequestScreenshot(const std::filesystem::path& file) override {
        calls.push_back("screenshot asked");
        asked = file;
    }
    std::filesystem::path TakePendingScreenshot() override {
        calls.push_back("screenshot taken");
        std::filesystem::path file = std::move(asked);
        asked.clear();
        return writes ? file : std::filesystem::path();
    }

    std::vector<std::string> calls;
    std::filesystem::path asked;
    bool writes = true;  // false: the picture cannot be written
};

/// Sets an environment variable for the test's length, then puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

std::vector<std::string> RedMessages() {
    std::vector<std::string> out;
    for (UIRedText* t : FindObjectsOfType<UIRedText>()) {
        if (t->gameObject().activeInHierarchy() && t->contentTxt) out.push_back(t->contentTxt->text());
    }
    return out;
}

class WindowControlsTest : public GameTest {
protected:
    void SetUp() override {
        Input::Reset();
        GameTest::SetUp();
        settingsFile_ = dir_.path() / "config" / "settings.json";
        GameSettings::Install(settingsFile_);
    }
    void TearDown() override {
        controls_.reset();
        ScriptedInput::Clear();
        GameTest::TearDown();
        GameSettings::InstallInMemory();
        Input::Reset();
    }
    /// The game scene with the controls of a window run (or a headless one) over `target`.
    void Start(WindowTarget& target, bool window = true) {
        controls_ = std::make_unique<WindowControls>(target, window);
        ASSERT_TRUE(engine().LoadSceneNow("game"));
        Frames(1);
    }
    /// Frames as the run's loop gives them: the engine's, then the controls'.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Step();
            controls_->AfterFrame();
        }
    }
    void Key(KeyCode key) {
        ScriptedInput::PressKey(key, 1);
        Frames(3);
    }
    Settings Saved() const { return Settings::Load(settingsFile_); }

    TempDir dir_;
    std::filesystem::path settingsFile_;
    std::unique_ptr<WindowControls> controls_;
};

TEST_F(WindowControlsTest, f11_toggles_fullscreen_and_saves_it_and_the_window_rows_apply_while_running) {
    RecordingWindow window;
    Start(window);
    ASSERT_TRUE(window.calls.empty()) << "nothing is applied before a change";

    Key(KeyCode::F11);
    EXPECT_EQ(window.calls, std::vector<std::string>{"fullscreen on"});
    EXPECT_TRUE(GameSettings::Current().fullscreen());
    EXPECT_TRUE(Saved().fullscreen()) << "F11 is saved like the panel's switch";
    Key(KeyCode::F11);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"fullscreen on", "fullscreen off"}));
    EXPECT_FALSE(Saved().fullscreen());

    // The settings panel's rows (and `oldtown settings set` in the same process) reach the window
    // at once; the other keys do not touch it.
    window.calls.clear();
    struct Case {
        const char* key;
        const char* value;
        const char* call;  // nullptr: the window is left alone
    };
    const Case cases[] = {
        {"vsync", "false", "vsync off"},       {"frame_cap", "30", "frame cap 30"},
        {"frame_cap", "120", "frame cap 120"}, {"frame_cap", "none", "frame cap 0"},
        {"vsync", "true", "vsync on"},         {"fullscreen", "true", "fullscreen on"},
        {"music_volume", "40", nullptr},       {"control_scheme", "mouse_aim", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        window.calls.clear();
        ASSERT_TRUE(GameSettings::Change(c.key, c.value));
        Frames(1);
        EXPECT_EQ(window.calls, c.call != nullptr ? std::vector<std::string>{c.call} : std::vector<std::string>{});
    }
    EXPECT_EQ(Saved().frameCap(), 0);
    EXPECT_TRUE(Saved().fullscreen());

    // A flag for one run reaches the window and is not saved; F11 then is the player's choice.
    window.calls.clear();
    ASSERT_TRUE(GameSettings::Override("fullscreen", "false"));
    EXPECT_EQ(window.calls, std::vector<std::string>{"fullscreen off"});
    EXPECT_TRUE(Saved().fullscreen());
    Key(KeyCode::F11);
    EXPECT_EQ(window.calls.back(), "fullscreen on");
    EXPECT_TRUE(Saved().fullscreen());
}

TEST_F(WindowControlsTest, f12_asks_for_the_next_frame_in_the_pictures_folder_and_says_where_it_went) {
    const std::filesystem::path pictures = dir_.path() / "pics" / "new";
    ScopedEnv xdg("XDG_PICTURES_DIR", pictures.string());
    RecordingWindow window;
    Start(window);

    const std::time_t before = std::time(nullptr);
    ScriptedInput::PressKey(KeyCode::F12, 1);
    Frames(1);
    ASSERT_EQ(window.calls, std::vector<std::string>{"screenshot asked"});
    EXPECT_TRUE(std::filesystem::is_directory(pictures)) << "the folder is made when missing";
    EXPECT_EQ(window.asked.parent_path(), pictures);
    const std::time_t after = std::time(nullptr);
    const std::string name = window.asked.filename().string();
    EXPECT_TRUE(name == WindowControls::ScreenshotName(before) || name == WindowControls::ScreenshotName(after))
        << name;
    const std::filesystem::path asked = window.asked;
    Frames(1);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"screenshot asked", "screenshot taken"}))
        << "taken after the frame that followed the key";
    EXPECT_EQ(RedMessages(), std::vector<std::string>{"截图已保存到 " + asked.string()});
    Frames(3);
    EXPECT_EQ(window.calls.size(), 2u) << "one picture a press";

    // A picture that cannot be written says so, in red and in the log.
    window.writes = false;
    Key(KeyCode::F12);
    EXPECT_EQ(RedMessages().back(), "截图保存失败");
    EXPECT_TRUE(Log::Contains("screenshot: the picture could not be written"));
}

TEST_F(WindowControlsTest,
       screenshots_go_to_an_absolute_xdg_pictures_dir_else_to_pictures_in_home_named_by_local_time) {
    ScopedEnv home("HOME", "/home/old");
    struct Case {
        std::optional<std::string> xdg;
        const char* folder;
    };
    const Case cases[] = {
        {"/data/pics", "/data/pics"},
        {"relative/pics", "/home/old/Pictures"},  // not a path the desktop would give: ignored
        {"", "/home/old/Pictures"},
        {std::nullopt, "/home/old/Pictures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)"));
        ScopedEnv xdg("XDG_PICTURES_DIR", c.xdg);
        EXPECT_EQ(WindowControls::PicturesFolder(), std::filesystem::path(c.folder));
    }
    ScopedEnv tz("TZ", "UTC");
    tzset();
    EXPECT_EQ(WindowControls::ScreenshotName(1798117509), "oldtown-2026-12-24-13-05-09.png");
}

TEST_F(WindowControlsTest, a_headless_run_has_no_window_to_change_and_keeps_f11_out_of_the_settings) {
    RecordingWindow window;
    Start(window, false);
    Key(KeyCode::F11);
    Key(KeyCode::F12);
    ASSERT_TRUE(GameSettings::Change("vsync", "false"));
    Frames(1);
    EXPECT_TRUE(window.calls.empty());
    EXPECT_FALSE(GameSettings::Current().fullscreen());
}

// The real window: a window run's backends (SDL window, OpenGL, SDL input) on the offscreen driver.
class RealWindowTest : public WindowControlsTest {
protected:
    void SetUp() override {
        WindowControlsTest::SetUp();
        if (HasFatalFailure()) return;
        cl_.width = 320;
        cl_.height = 180;
        cl_.sizeGiven = true;
        cl_.vsync = false;
        backends_ = Backends::Install(engine(), cl_);
        if (!backends_) GTEST_SKIP() << "no window on the offscreen driver here (see the log)";
    }
    void TearDown() override {
        controls_.reset();
        GameTest::TearDown();  // textures go while their backend is still installed
        backends_.reset();
        GameSettings::InstallInMemory();
        ScriptedInput::Clear();
        Input::Reset();
    }
    /// The game's one window, as SDL knows it.
    static SDL_Window* GameWindow() {
        for (Uint32 id = 1; id < 64; ++id) {
            if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
        }
        return nullptr;
    }

    ScopedEnv driver_{"SDL_VIDEODRIVER", "offscreen"};
    ScopedEnv sound_{"ALSOFT_DRIVERS", "null"};
    CommandLine cl_;
    std::unique_ptr<Backends> backends_;
};

TEST_F(RealWindowTest, f12_writes_the_frame_as_a_png_and_f11_makes_the_window_fullscreen) {
    const std::filesystem::path pictures = dir_.path() / "Pictures";
    ScopedEnv xdg("XDG_PICTURES_DIR", pictures.string());
    Start(*backends_);

    Key(KeyCode::F12);
    std::vector<std::filesystem::path> shots;
    for (const auto& e : std::filesystem::directory_iterator(pictures)) shots.push_back(e.path());
    ASSERT_EQ(shots.size(), 1u);
    int w = 0;
    int h = 0;
    int channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(shots[0].c_str(), &w, &h, &channels, 4),
                                                     stbi_image_free);
    ASSERT_NE(pixels, nullptr) << shots[0] << " is not a PNG";
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 180);
    bool varied = false;
    for (int i = 1; i < w * h && !varied; ++i) {
        varied = std::memcmp(pixels.get(), pixels.get() + static_cast<std::ptrdiff_t>(i) * 4, 3) != 0;
    }
    EXPECT_TRUE(varied) << "the picture holds the scene, not one colour";
    EXPECT_EQ(RedMessages(), std::vector<std::string>{"截图已保存到 " + shots[0].string()});

    SDL_Window* window = GameWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    Key(KeyCode::F11);
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_TRUE(Saved().fullscreen());
    Key(KeyCode::F11);
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    EXPECT_FALSE(Saved().fullscreen());
}

TEST_F(RealWindowTest, the_window_rows_of_the_settings_reach_the_real_window_and_its_pacing_while_running) {
    Start(*backends_);
    ASSERT_FALSE(backends_->vsyncOn());
    EXPECT_NEAR(backends_->frameFloorSeconds(), 1.0 / 60.0, 1e-6) << "no cap and no vsync: paced at 60";
    struct Case {
        const char* key;
        const char* value;
    };
    const Case cases[] = {{"frame_cap", "30"},   {"frame_cap", "120"}, {"vsync", "true"},
                          {"frame_cap", "none"}, {"vsync", "false"},   {"frame_cap", "60"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        ASSERT_TRUE(GameSettings::Change(c.key, c.value));
        Frames(1);
        const int cap = GameSettings::Current().frameCap();
        // Vsync may be refused by the driver; the pacing follows what the window really does.
        const bool vsync = backends_->vsyncOn();
        EXPECT_TRUE(GameSettings::Current().vsync() || !vsync) << "vsync off is always granted";
        const double floor = cap > 0 ? 1.0 / cap : vsync ? 0.0 : 1.0 / 60.0;
        EXPECT_NEAR(backends_->frameFloorSeconds(), floor, 1e-6);  // whole nanoseconds
    }
}

TEST_F(WindowControlsTest, losing_the_focus_pauses_under_a_window_runs_controls_only) {
    for (const bool window : {true, false}) {
        SCOPED_TRACE(window ? "window run" : "headless run");
        RecordingWindow target;
        Start(target, window);
        ScriptedInput::Focus(false);
        Frames(3);
        EXPECT_EQ(FindObjectOfType<GamePause>()->paused(), window);
        ScriptedInput::Focus(true);
        controls_.reset();
    }
}

}  // namespace
}  // namespace ot::test
