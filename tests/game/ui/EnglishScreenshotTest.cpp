// The menu, the store and the game's HUD in English on the real renderer, offscreen (SDL's
// offscreen driver, EGL, Mesa's software GL): the English captions come out as real glyphs inside
// their widgets and on the screen. OT_KEEP_SCREENSHOT=prefix keeps the pictures
// (prefix-menu.png, prefix-store.png, prefix-hud.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "game/support/GameTest.h"
#include "game/ui/UIStore.h"
#include "platform/core/GameObject.h"
#include "platform/i18n/Localization.h"
#include "platform/input/Input.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "support/OffscreenGl.h"

namespace ot::test {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class EnglishScreenshotTest : public GameTest {
protected:
    // The engine from GameTest comes first, then the GL context, and the backend is installed
    // before RenderSystem is added, so the system and each scene loaded later find a backend in
    // place. The language is set last but still ahead of any scene load.
    void SetUp() override {
        Input::Reset();
        GameTest::SetUp();
        gl_ = StartOffscreenGl(kWidth, kHeight);
        // GTEST_SKIP returns from SetUp and the test body is not run, but TearDown still is. There
        // gl_ is null, which its reset accepts.
        if (!gl_) GTEST_SKIP() << "OpenGL 3.3 cannot start here: " << GlRenderBackend::lastError();
        Graphics::SetBackend(gl_.get());
        engine().GetOrAddSystem<RenderSystem>();
        ASSERT_TRUE(Localization::Get().SetLanguage("en"));
    }
    void TearDown() override {
        GameTest::TearDown();  // textures go while their backend is still installed
        Graphics::SetBackend(nullptr);
        gl_.reset();
        Input::Reset();
    }

    // Fills pixels_, w_ and h_, which At and ExpectEnglish read, so it has to run after the frames
    // of interest and before the captions are checked. Each call replaces the previous picture.
    void Capture(const std::string& name) {
        ASSERT_TRUE(gl_->ReadFrame(pixels_, w_, h_));
        ASSERT_EQ(w_, kWidth);
        ASSERT_EQ(h_, kHeight);
        if (const char* keep = std::getenv("OT_KEEP_SCREENSHOT"))
            gl_->SaveScreenshot(std::string(keep) + "-" + name + ".png");
    }
    // The rows are stored from the top down while y counts up from the bottom, hence the flip.
    // With a height of 720, At(0, 0) reads row 719, at byte 719 * 1280 * 4 = 3681280. No bounds
    // are checked, so the caller must stay inside the frame.
    const std::uint8_t* At(int x, int y) const {
        return &pixels_[(static_cast<std::size_t>(h_ - 1 - y) * static_cast<std::size_t>(w_) + x) * 4];
    }
    /// The text at `path` shows `english`, every glyph inside the widget and the screen, drawn
    /// from the font (no boxes), and its glyphs put ink on the frame.
    void ExpectEnglish(const std::string& path, const std::string& english) {
        SCOPED_TRACE(path);
        const std::size_t slash = path.find('/');
        GameObject* root = GameObject::Find(path.substr(0, slash));
        ASSERT_NE(root, nullptr);
        Transform* t = root->transform().Find(path.substr(slash + 1));
        ASSERT_NE(t, nullptr);
        Text* text = t->gameObject().GetComponent<Text>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->shownText(), english);
        EXPECT_FALSE(text->Overflows());
        const auto& glyphs = text->layout().glyphs();
        ASSERT_FALSE(glyphs.empty());
        // This matrix takes the glyph corners from the text's own space to the space of worldRect,
        // whose units serve directly as pixel positions in At.
        const Mat4& m = text->transform().localToWorldMatrix();
        const Rect box = text->rectTransform()->worldRect();
        int ink = 0;
        float area = 0.0f;
        for (const LaidGlyph& g : glyphs) {
            EXPECT_FALSE(g.box) << "glyph " << static_cast<std::uint32_t>(g.character) << " is missing from the font";
            const Vec2 lo(m * Vec4(g.min, 0, 1));
            const Vec2 hi(m * Vec4(g.max, 0, 1));
            // One pixel of slack on each side allows for rounding at the edges of the widget.
            EXPECT_GE(lo.x, box.x - 1.0f);
            EXPECT_LE(hi.x, box.x + box.width + 1.0f);
            EXPECT_GE(lo.y, box.y - 1.0f);
            EXPECT_LE(hi.y, box.y + box.height + 1.0f);
            // These two are ASSERTs because the loops below index the frame: the background sample
            // lies two pixels left of the glyph, so a smaller lo.x would read outside the row.
            ASSERT_GE(lo.x, 2.0f);
            ASSERT_LE(hi.x, static_cast<float>(w_));
            area += (hi.x - lo.x) * (hi.y - lo.y);
            for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y) {
                // The background is sampled anew for each row, so a panel whose colour changes
                // from top to bottom is not counted as ink.
                const std::uint8_t* background = At(static_cast<int>(lo.x) - 2, y);
                for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x) {
                    // A pixel is ink when its red, green and blue differences add up to more than
                    // 60. A shift of 20 in each channel gives exactly 60 and does not count; alpha
                    // is ignored.
                    const std::uint8_t* p = At(x, y);
                    if (std::abs(p[0] - background[0]) + std::abs(p[1] - background[1]) +
                            std::abs(p[2] - background[2]) >
                        60) {
                        ++ink;
                    }
                }
            }
        }
        // Glyph boxes are mostly gaps, so a tenth of their summed area is enough: boxes covering
        // 2000 pixels need more than 200 of ink.
        EXPECT_GT(ink, static_cast<int>(area * 0.1f)) << "the letters are drawn";
    }

    std::unique_ptr<GlRenderBackend> gl_;
    std::vector<std::uint8_t> pixels_;
    int w_ = 0;
    int h_ = 0;
};

TEST_F(EnglishScreenshotTest, the_menu_and_the_store_show_their_english_captions) {
    ASSERT_TRUE(engine().LoadSceneNow("main"));
    Step(3);
    Capture("menu");
    ExpectEnglish("Canvas/Menu/Title/Text", "Old Town");
    ExpectEnglish("Canvas/Menu/StartBtn/Label", "Start Game");
    ExpectEnglish("Canvas/Menu/StoreBtn/Label", "Store");
    ExpectEnglish("Canvas/Menu/AdBtn/Label", "Watch a video: +100 gold");

    UIStore* store = FindObjectOfType<UIStore>(true);
    ASSERT_NE(store, nullptr);
    // The store is opened by a direct call, so this test does not depend on taps. The menu
    // captions had to be checked before the next Capture, which overwrites their pixels.
    store->Show();
    Step(3);
    Capture("store");
    ExpectEnglish("Canvas/Store/Window/TopBar/Title", "Store");
    ExpectEnglish("Canvas/Store/Window/TopBar/CloseBtn/Label", "Close");
    ExpectEnglish("Canvas/Store/Window/BagTitle", "Bag (tap a prop to discard it)");
    ExpectEnglish("Canvas/Store/Window/Bag/Slot5/Lock/Label", "Locked");
}

TEST_F(EnglishScreenshotTest, the_game_hud_shows_its_english_captions) {
    ASSERT_TRUE(engine().LoadSceneNow("game"));
    Step(3);
    Capture("hud");
    ExpectEnglish("Canvas/HUD/UseBtn/Label", "Use");
    ExpectEnglish("Canvas/HUD/DropBtn/Label", "Drop");
    ExpectEnglish("Canvas/HUD/ExitBtn/Label", "Exit");
    ExpectEnglish("Canvas/HUD/MissionPanel/Title", "Mission");
}

}  // namespace
}  // namespace ot::test
