// Anchors, pivots, offsets and local positions of widgets, and how they follow the screen.
#include "UiFixture.h"

namespace ot::test {
namespace {

using RectTransformTest = UiTest;

TEST_F(RectTransformTest, stretched_and_point_anchored_rectangles_follow_the_screen) {
    Canvas& canvas = MakeCanvas();
    canvas.SetMatchWidthOrHeight(1.0f);  // scale by height: a wider screen gets a wider canvas
    // The red message band: stretched, inset 5/11 of the height from the top and the bottom.
    RectTransform& band = Widget("band", canvas, Vec2(0.0f), Vec2(1.0f));
    RectTransform& lowerLeft = Widget("lowerLeft", canvas, Vec2(0.0f), Vec2(0.0f), {20, 30}, {200, 100}, Vec2(0.0f));
    RectTransform& upperRight = Widget("upperRight", canvas, Vec2(1.0f), Vec2(1.0f), {-10, -10}, {50, 50}, Vec2(1.0f));
    RectTransform& bottomBar = Widget("bottomBar", canvas, {0, 0}, {1, 0}, {0, 0}, {0, 80}, {0.5f, 0});
    bottomBar.SetOffsetMin({10, 0});
    bottomBar.SetOffsetMax({-10, 80});

    struct Case {
        int w, h;
        float scale;
    };
    for (const Case c : {Case{1280, 720, 1.0f}, Case{1920, 1080, 1.5f}, Case{1600, 720, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        SetScreen(c.w, c.h);
        Step();
        const float s = c.scale;
        const auto W = static_cast<float>(c.w);
        const auto H = static_cast<float>(c.h);
        EXPECT_FLOAT_EQ(canvas.scaleFactor(), s);
        const float part = canvas.GetComponent<RectTransform>()->rect().height / 11.0f;  // canvas units
        band.SetOffsetMax({0, -5 * part});
        band.SetOffsetMin({0, 5 * part});
        ExpectRect(band.worldRect(), 0, 5 * H / 11, W, H / 11, 1e-2f);
        ExpectRect(band.rect(), -W / s / 2, -part / 2, W / s, part, 1e-2f);
        ExpectRect(lowerLeft.worldRect(), 20 * s, 30 * s, 200 * s, 100 * s);
        ExpectRect(upperRight.worldRect(), W - 60 * s, H - 60 * s, 50 * s, 50 * s);
        ExpectRect(bottomBar.worldRect(), 10 * s, 0, W - 20 * s, 80 * s, 1e-2f);
        EXPECT_EQ(bottomBar.offsetMin(), Vec2(10, 0));
        EXPECT_EQ(bottomBar.offsetMax(), Vec2(-10, 80));
    }
}

TEST_F(RectTransformTest, messages_raised_by_local_position_stand_one_band_apart) {
    Canvas& canvas = MakeCanvas();
    const float part = 720.0f / 11.0f;
    std::vector<RectTransform*> shown;
    for (int i = 0; i < 3; ++i) {
        // What the message manager does: raise the earlier ones, then place the new one.
        for (RectTransform* r : shown) {
            r->transform().SetLocalPosition(r->transform().localPosition() + Vec3(0, part, 0));
        }
        RectTransform& r = Widget("msg" + std::to_string(i), canvas, Vec2(0.0f), Vec2(1.0f));
        r.SetOffsetMax({0, -5 * part});
        r.SetOffsetMin({0, 5 * part});
        r.transform().SetLocalPosition({0, 2 * part, 0});
        shown.push_back(&r);
    }
    Step();
    EXPECT_NEAR(shown[0]->transform().position().y - shown[2]->transform().position().y, 2 * part, 1e-3f);
    EXPECT_NEAR(shown[1]->transform().position().y - shown[2]->transform().position().y, part, 1e-3f);
    // The local position moved the whole band, and the rectangle knows it.
    ExpectRect(shown[2]->worldRect(), 0, 360 + 2 * part - part / 2, 1280, part, 1e-2f);
    EXPECT_NEAR(shown[0]->anchoredPosition().y, 4 * part, 1e-3f);
}

TEST_F(RectTransformTest, world_position_is_in_screen_pixels_and_moves_survive_a_resize) {
    Canvas& canvas = MakeCanvas();
    RectTransform& stick = Widget("joystick", canvas, Vec2(0.0f), Vec2(0.0f), {200, 150}, {256, 256});
    Step();
    EXPECT_EQ(Vec2(stick.transform().position()), Vec2(200, 150));
    // The knob is moved in world (screen) coordinates; the rectangle takes the move.
    RectTransform& knob = Widget("knob", stick);
    knob.transform().SetPosition({260, 170, 0});
    EXPECT_EQ(knob.anchoredPosition(), Vec2(60, 20));
    SetScreen(1920, 1080);
    Step();
    EXPECT_EQ(Vec2(stick.transform().position()), Vec2(300, 225));
    EXPECT_EQ(Vec2(knob.transform().position()), Vec2(390, 255));
    EXPECT_EQ(stick.transform().position().z, 0.0f);
}

TEST_F(RectTransformTest, sizes_and_corners_can_be_set_either_way) {
    Canvas& canvas = MakeCanvas();
    // The store's list: a content area stretched vertically, its offers sized to its height.
    RectTransform& content = Widget("content", canvas, {0, 0}, {0, 1}, {0, 0}, {600, -200}, {0, 1});
    RectTransform& offer = Widget("offer", content, {0, 1}, {0, 1}, {0, 0}, {100, 150}, {0, 1});
    const float H = content.rect().height;
    EXPECT_FLOAT_EQ(H, 520.0f);
    const Rect own = offer.rect();
    offer.SetSize({H / (own.height / own.width), H});
    EXPECT_NEAR(offer.rect().width, 520.0f * 100 / 150, 1e-3f);
    EXPECT_FLOAT_EQ(offer.rect().height, 520.0f);
    content.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 300);
    EXPECT_FLOAT_EQ(content.rect().height, 300.0f);
    EXPECT_FLOAT_EQ(content.sizeDelta().y, 300.0f - 720.0f);

    // Moving one corner keeps the other.
    RectTransform& box = Widget("box", canvas, Vec2(0.5f), Vec2(0.5f), {0, 0}, {100, 100});
    box.SetOffsetMin({-100, -20});
    EXPECT_EQ(box.offsetMax(), Vec2(50, 50));
    ExpectRect(box.worldRect(), 540, 340, 150, 70);
    box.SetPivot({0, 0});  // the pivot moves the rectangle, not the Transform's anchoring
    ExpectRect(box.worldRect(), 640 - 25, 360 + 15, 150, 70);
}

TEST_F(RectTransformTest, a_copy_under_another_parent_keeps_its_place_at_the_anchors) {
    Canvas& canvas = MakeCanvas();
    RectTransform& narrow = Widget("narrow", canvas, Vec2(0.5f), Vec2(0.5f), {0, 0}, {400, 100});
    RectTransform& wide = Widget("wide", canvas, Vec2(0.5f), Vec2(0.5f), {0, 0}, {800, 100});
    RectTransform& item = Widget("item", narrow, {1, 0.5f}, {1, 0.5f}, {-30, 0}, {40, 40});
    EXPECT_FLOAT_EQ(item.transform().localPosition().x, 170.0f);
    GameObject* copy = Instantiate(item.gameObject(), &wide.transform());
    ASSERT_NE(copy, nullptr);
    const RectTransform* r = RectTransform::Of(*copy);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->anchoredPosition(), Vec2(-30, 0));
    EXPECT_FLOAT_EQ(copy->transform().localPosition().x, 370.0f);
    ExpectRect(r->worldRect(), 640 + 400 - 30 - 20, 340, 40, 40);
}

TEST_F(RectTransformTest, scale_and_inactive_parents) {
    Canvas& canvas = MakeCanvas();
    RectTransform& panel = Widget("panel", canvas, Vec2(0.5f), Vec2(0.5f), {0, 0}, {200, 100});
    panel.transform().SetLocalScale(Vec3(0.5f, 0.5f, 1.0f));  // a box opening from small
    ExpectRect(panel.worldRect(), 590, 335, 100, 50);
    EXPECT_TRUE(panel.ContainsScreenPoint({600, 340}));
    EXPECT_FALSE(panel.ContainsScreenPoint({560, 340}));
    panel.transform().SetLocalScale(Vec3(0.0f));
    EXPECT_FALSE(panel.ContainsScreenPoint({640, 360}));  // scaled to nothing covers nothing
    // A widget under an inactive parent still knows its place once asked.
    panel.transform().SetLocalScale(Vec3(1.0f));
    panel.gameObject().SetActive(false);
    RectTransform& inside = Widget("inside", panel, Vec2(1.0f), Vec2(1.0f), {0, 0}, {10, 10});
    SetScreen(1920, 1080);
    Step();
    ExpectRect(inside.worldRect(), 960 + 150 - 7.5f, 540 + 75 - 7.5f, 15, 15);
}

}  // namespace
}  // namespace ot::test
