// The game scene on the real renderer, offscreen (SDL's offscreen driver, EGL, Mesa's software GL):
// after two seconds of walking with W the old man has moved, the camera has kept him in view, and
// the HUD's Chinese labels come out as real glyphs, not empty boxes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "game/data/GlobalConfig.h"
#include "game/flow/GameLogic.h"
#include "game/fx/CombatFeedback.h"
#include "game/roles/CameraFollower.h"
#include "game/roles/Player.h"
#include "game/support/GameTest.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/render/DecalSet.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/Graphics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "support/OffscreenGl.h"

namespace ot::test {
namespace {

// Renders the shipped game scene into an offscreen frame and judges the pixels, mostly by
// comparing two moments or two places and not by exact colours. Each test loads the scene, steps
// it, copies the frame into the fixture and then samples that copy at screen points or at
// projected world points. The order matters: a change shows up in the samples only after a Step
// has drawn it and the frame has been read again. Where OpenGL cannot start, the tests are
// skipped.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class GameSceneScreenshotTest : public GameTest {
protected:
    void SetUp() override {
        Input::Reset();
        GameTest::SetUp();
        // The backend has to be installed before the render system is added and before a test
        // loads a scene. The skip returns from here with gl_ null, and TearDown still runs, so it
        // has to cope with that.
        gl_ = StartOffscreenGl(kWidth, kHeight);
        if (!gl_) GTEST_SKIP() << "OpenGL 3.3 cannot start here: " << GlRenderBackend::lastError();
        Graphics::SetBackend(gl_.get());
        engine().GetOrAddSystem<RenderSystem>();
    }
    void TearDown() override {
        GameTest::TearDown();  // textures go while their backend is still installed
        // Graphics was given a plain pointer, so it must let go of the backend before gl_ destroys
        // it.
        Graphics::SetBackend(nullptr);
        gl_.reset();
        Input::Reset();
    }

    /// The frame's pixel at a screen point (lower-left origin).
    const std::uint8_t* At(int x, int y) const {
        // Rows are stored from the top with four bytes a pixel, so y is flipped: in a 1280 x 720
        // frame the point (0, 0) is in row 719, at byte 719 × 1280 × 4 = 3681280. Nothing is
        // clamped, so callers must keep the point inside the frame.
        return &pixels_[(static_cast<std::size_t>(h_ - 1 - y) * static_cast<std::size_t>(w_) + x) * 4];
    }
    bool Differs(int x, int y, const std::uint8_t* background) const {
        const std::uint8_t* p = At(x, y);
        // The three channel differences are added up: a grey of 200 on a grey of 180 gives exactly
        // 60 and does not count yet.
        return std::abs(p[0] - background[0]) + std::abs(p[1] - background[1]) + std::abs(p[2] - background[2]) > 60;
    }
    /// Each glyph of the text is a real glyph with ink across its box and in its middle.
    void ExpectInkedGlyphs(Text& text, const std::string& expected) {
        SCOPED_TRACE(expected);
        ASSERT_EQ(text.text(), expected);
        const auto& glyphs = text.layout().glyphs();
        ASSERT_FALSE(glyphs.empty());
        const Mat4& m = text.transform().localToWorldMatrix();
        for (const LaidGlyph& g : glyphs) {
            const auto code = static_cast<std::uint32_t>(g.character);
            EXPECT_FALSE(g.box) << "glyph " << code << " is missing from the font";
            const Vec2 lo(m * Vec4(g.min, 0, 1));
            const Vec2 hi(m * Vec4(g.max, 0, 1));
            const Vec2 size = hi - lo;
            ASSERT_GT(size.x, 4.0f);
            // The background sample below is taken two pixels left of the box, so the box may not
            // start closer to the edge than that.
            ASSERT_GE(lo.x, 2.0f);
            ASSERT_LE(hi.x, static_cast<float>(w_));
            int ink = 0;
            int middle = 0;
            for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y) {
                // The background is read afresh for each row, so a button that shades from top to
                // bottom does not count as ink.
                const std::uint8_t* background = At(static_cast<int>(lo.x) - 2, y);
                for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x) {
                    if (!Differs(x, y, background)) continue;
                    ++ink;
                    const Vec2 f = (Vec2(static_cast<float>(x), static_cast<float>(y)) - lo) / size;
                    // The middle is the central 40 percent each way. The outline drawn for a
                    // missing character has ink at its edges but none here.
                    if (f.x > 0.3f && f.x < 0.7f && f.y > 0.3f && f.y < 0.7f) ++middle;
                }
            }
            // A box of 24 x 24 pixels needs more than 46 inked ones, 8 percent of 576, so a few
            // stray pixels do not pass for a character.
            EXPECT_GT(ink, static_cast<int>(size.x * size.y * 0.08f)) << "glyph " << code;
            EXPECT_GT(middle, 0) << "glyph " << code << " is hollow";
        }
    }
    Text& HudText(const std::string& path) {
        Transform* t = GameObject::Find("HUD")->transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return *t->gameObject().GetComponent<Text>();
    }

    // The sampling helpers read this copy, so after a Step they still show the old frame until
    // Grab is called again.
    void Grab() { ASSERT_TRUE(gl_->ReadFrame(pixels_, w_, h_)); }
    Vec3 Pixel(const Vec3& world) const {
        // The projection uses the camera as it is now while the colour comes from the last grabbed
        // frame, so nothing should move between the two.
        const Vec3 s = Camera::main()->WorldToScreenPoint(world);
        const std::uint8_t* p = At(static_cast<int>(s.x), static_cast<int>(s.y));
        return {p[0], p[1], p[2]};
    }
    /// Pixels within the box around a world point's screen position that look like the gold label.
    int GoldPixelsNear(const Vec3& world, int half) const {
        const Vec3 s = Camera::main()->WorldToScreenPoint(world);
        int n = 0;
        // The box reaches three times as far up as down because the label rises: with half = 40 it
        // is 80 pixels wide and 160 high.
        for (int y = static_cast<int>(s.y) - half; y < static_cast<int>(s.y) + 3 * half; ++y) {
            for (int x = static_cast<int>(s.x) - half; x < static_cast<int>(s.x) + half; ++x) {
                if (x < 0 || y < 0 || x >= w_ || y >= h_) continue;
                const std::uint8_t* p = At(x, y);
                // Strong red and green with little blue: (255, 210, 60) counts, while white fails
                // on its blue.
                n += p[0] > 200 && p[1] > 160 && p[2] < 110 ? 1 : 0;
            }
        }
        return n;
    }

    // Owned here and only lent to Graphics; null when OpenGL could not start.
    std::unique_ptr<GlRenderBackend> gl_;
    std::vector<std::uint8_t> pixels_;
    int w_ = 0;
    int h_ = 0;
};

TEST_F(GameSceneScreenshotTest, after_two_seconds_of_walking_the_player_has_moved_and_the_hud_shows_real_glyphs) {
    ASSERT_TRUE(engine().LoadSceneNow("game"));
    Step();
    const Player& player = *GameLogic::Instance()->GetPlayer();
    const Vec3 start = player.transform().position();
    // 120 frames are two seconds, the same number as the Step that plays them.
    ScriptedInput::PressKey(KeyCode::W, 120);
    Step(120);
    ASSERT_TRUE(gl_->ReadFrame(pixels_, w_, h_));
    ASSERT_EQ(w_, kWidth);
    ASSERT_EQ(h_, kHeight);
    // Naming a file in this variable keeps the picture for a look by eye; the checks do not depend
    // on it.
    if (const char* keep = std::getenv("OT_KEEP_SCREENSHOT")) gl_->SaveScreenshot(keep);

    const Vec3 moved = player.transform().position() - start;
    EXPECT_GT(moved.z, 3.0f) << "W walks the old man forward";
    EXPECT_NEAR(moved.x, 0.0f, 0.5f);
    const Vec3 onScreen = Camera::main()->WorldToScreenPoint(player.transform().position());
    // In numbers, x must lie between 320 and 960 and y between 120 and 600, so the camera may
    // trail him a little.
    EXPECT_NEAR(onScreen.x, kWidth / 2.0f, kWidth / 4.0f) << "the camera keeps him in view";
    EXPECT_NEAR(onScreen.y, kHeight / 2.0f, kHeight / 3.0f);

    ExpectInkedGlyphs(HudText("UseBtn/Label"), "使用");
    ExpectInkedGlyphs(HudText("DropBtn/Label"), "丢弃");
    ExpectInkedGlyphs(HudText("ExitBtn/Label"), "退出");
    ExpectInkedGlyphs(HudText("MissionPanel/Title"), "任务");
    // The clock starts at 00:01, so two seconds of play read 00:03.
    EXPECT_EQ(HudText("Clock/Time").text(), "00:03");
}

TEST_F(GameSceneScreenshotTest, the_health_bar_shows_in_red_with_its_number_and_the_pause_panel_has_real_glyphs) {
    ASSERT_TRUE(engine().LoadSceneNow("game"));
    Step(3);
    Grab();
    // The bar's rectangle: 110 from the left, 80 to 114 below the top of the 1280 x 720 screen.
    int red = 0;
    // Thirty samples, eight pixels apart, along the middle of the bar at 97 below the top. At
    // least 26 must be red, which leaves a few for the number written across it.
    for (int x = 120; x < 360; x += 8) {
        const std::uint8_t* p = At(x, kHeight - 97);
        red += p[0] > 150 && p[1] < 90 && p[2] < 90 ? 1 : 0;
    }
    EXPECT_GT(red, 25) << "a full red bar";
    EXPECT_EQ(HudText("Health/HpBar/Text").text(), "70 / 70");

    ScriptedInput::PressKey(KeyCode::Escape, 2);
    Step(3);
    Grab();
    if (const char* keep = std::getenv("OT_KEEP_SCREENSHOT")) gl_->SaveScreenshot(keep);
    ExpectInkedGlyphs(HudText("Pause/Panel/Box/Title"), "暂停");
    ExpectInkedGlyphs(HudText("Pause/Panel/Box/ResumeBtn/Label"), "继续游戏");
    ExpectInkedGlyphs(HudText("Pause/Panel/Box/SettingsBtn/Label"), "设置");
    ExpectInkedGlyphs(HudText("Pause/Panel/Box/MenuBtn/Label"), "返回菜单");
    ScriptedInput::PressKey(KeyCode::Escape, 2);
    Step(3);
}

TEST_F(GameSceneScreenshotTest,
       a_hit_flashes_the_zombie_a_kill_shows_its_gold_and_blood_lies_on_the_ground_until_its_time) {
    ASSERT_TRUE(engine().LoadSceneNow("game"));
    Step();
    Player& player = *GameLogic::Instance()->GetPlayer();
    CombatFeedback& fx = *CombatFeedback::Instance();
    const Vec3 here = player.transform().position();
    // The zombie gets a row of its own, apart from the shared role table.
    RoleCfg row = GlobalConfig::Instance().GetRoleCfg(2)->Clone();
    Role* zombie = Role::CreateRole<Role>(row, false);
    ASSERT_NE(zombie, nullptr);
    zombie->transform().SetPosition(here + Vec3(0, 0, 4));
    zombie->Camp = ECampType::Enemy;
    Step(3);
    // Worked out anew at each call because the zombie may walk between frames; the point is one
    // unit above its position, on the body.
    const auto body = [&] { return zombie->transform().position() + Vec3(0, 1.0f, 0); };
    Grab();
    const Vec3 before = Pixel(body());

    PropCfg poke;
    poke.PropType = 4;
    // One point of damage, so that the zombie lives on and the flash can be seen fading on the
    // same body.
    poke.Damage = 1;
    zombie->BeHit(nullptr, poke);
    Step();
    Grab();
    if (const char* keep = std::getenv("OT_KEEP_SCREENSHOT")) gl_->SaveScreenshot(keep);
    const float flashed = glm::length(Pixel(body()) - before);
    EXPECT_GT(flashed, 60.0f) << "the hit flashes the zombie";
    Step(20);
    Grab();
    // Half the flash is allowed to remain as a difference, since the body may have moved or turned
    // under the sample point in the meantime.
    EXPECT_LT(glm::length(Pixel(body()) - before), flashed / 2.0f) << "and the flash is gone a third of a second later";

    // Blood on open ground beside the player, where nothing stands.
    const Vec3 spot = here + Vec3(-2.5f, 0, 1.5f);
    // Read from the frame grabbed before the hit is reported; it is also the reference for the
    // clean ground at the end.
    const Vec3 ground = Pixel(spot);
    fx.OnRoleHit(spot, false);
    Step();
    Grab();
    const Vec3 marked = Pixel(spot);
    // Red minus green is compared, not brightness, because the ground may be reddish itself: with
    // ground at (120, 110, 90) the surplus is 10 and the mark must exceed 50.
    EXPECT_GT(marked.x - marked.y, ground.x - ground.y + 40.0f) << "a dark red mark lies on the ground";

    const Vec3 body0 = zombie->transform().position();
    // Anything gold-coloured already in view is counted first, so only the pixels the label adds
    // decide.
    const int goldBefore = GoldPixelsNear(body0 + Vec3(0, 2.2f, 0), 40);
    // The payment is reported directly to the feedback object; the zombie itself is still alive.
    fx.OnGoldPaid(body0, 4);
    Step(2);
    Grab();
    EXPECT_GT(GoldPixelsNear(body0 + Vec3(0, 2.2f, 0), 40), goldBefore + 30) << "a +4 in gold rises over the body";
    if (const char* keep = std::getenv("OT_KEEP_SCREENSHOT")) gl_->SaveScreenshot(keep);

    // Twenty seconds later the mark is gone (big steps: only the clock matters here).
    player.IsInvincible = true;
    // 63 steps of a third of a second make 21 seconds, just over the mark's twenty. The zombie is
    // around all that time, so the player was made invincible first.
    for (int i = 0; i < 63; ++i) Step(1, 1.0f / 3.0f);
    Step();
    Grab();
    EXPECT_EQ(fx.decals()->aliveCount(), 0);
    EXPECT_LT(glm::length(Pixel(spot) - ground), 30.0f) << "the ground is clean again";
}

TEST_F(GameSceneScreenshotTest, a_house_wall_shows_its_plaster_across_its_face_where_a_flat_colour_would_not) {
    ASSERT_TRUE(engine().LoadSceneNow("game"));
    Step();
    // The plastered house on the south side of the first cross street, seen from the street.
    MeshRenderer* wall = nullptr;
    for (MeshRenderer* m : FindObjectsOfType<MeshRenderer>()) {
        const Vec3 p = m->transform().position();
        // Many houses may share the name, so the position picks the one at x 11.5, z −31.
        if (m->gameObject().name() == "walls" && glm::length(Vec2(p.x - 11.5f, p.z + 31.0f)) < 0.1f) wall = m;
    }
    ASSERT_NE(wall, nullptr);
    ASSERT_NE(wall->texture, nullptr) << "the town's walls carry a detail map";
    // Left on, the follower could pull the camera back to the player and the wall would leave the
    // view.
    Camera::main()->GetComponent<CameraFollower>()->SetEnabled(false);
    Transform& eye = Camera::main()->transform();
    eye.SetPosition({11.5f, 3.0f, -41.0f});
    eye.LookAt(Vec3(11.5f, 3.0f, -34.0f));

    // Luminance along a row across the wall's face, between its two floors of windows.
    auto spread = [&] {
        // The new texture setting has to be drawn before the frame is read.
        Step(2);
        Grab();
        int lo = 255;
        int hi = 0;
        // About sixty samples, a tenth of a unit apart. The points lie 0.05 in front of the face
        // at z −34, on the camera's side.
        for (float x = 8.5f; x < 14.5f; x += 0.1f) {
            const Vec3 p = Pixel({x, 3.0f, -34.05f});
            // A rough luminance with weights 3, 6 and 1 out of ten: (200, 150, 100) gives 1600 /
            // 10 = 160.
            const int y = static_cast<int>((p.x * 3 + p.y * 6 + p.z) / 10);
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        }
        return hi - lo;
    };
    const int textured = spread();
    if (const char* keep = std::getenv("OT_KEEP_SCREENSHOT")) gl_->SaveScreenshot(keep);
    // Same wall, same camera, only the texture is gone, so the difference between the two spreads
    // comes from the detail map and not from the light.
    wall->texture = nullptr;
    const int flat = spread();
    EXPECT_GT(textured, 12) << "the plaster's grain and stains vary across the face";
    EXPECT_LT(flat, 6) << "the same face in its flat colour hardly varies";
}

}  // namespace
}  // namespace ot::test
