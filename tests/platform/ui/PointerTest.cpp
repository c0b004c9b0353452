// Pointer events from mouse and touch: hit order, bubbling, drags, clicks, buttons, scroll views.
#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"

namespace ot::test {
namespace {

std::vector<std::string> g_events;

/// Writes "name:phase" for every pointer event it gets; takes them unless told not to.
class Recorder final : public Behaviour,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IDragHandler,
                       public IPointerClickHandler {
public:
    bool takes = true;
    std::vector<PointerEventData> drags;
    bool OnPointerDown(const PointerEventData& d) override { return Note("down", d); }
    bool OnPointerUp(const PointerEventData& d) override { return Note("up", d); }
    bool OnDrag(const PointerEventData& d) override {
        drags.push_back(d);
        return Note("drag", d);
    }
    bool OnPointerClick(const PointerEventData& d) override { return Note("click", d); }

private:
    bool Note(const char* phase, const PointerEventData& d) {
        const std::string finger = d.pointerId != 0 ? std::string("#") + std::to_string(d.pointerId) : "";
        g_events.push_back(gameObject().name() + ":" + phase + finger);
        return takes;
    }
};

class PointerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        g_events.clear();
        canvas_ = &MakeCanvas();
    }
    /// A raycast target with a recorder: a box of `size` whose lower-left corner is at `at` (screen).
    Recorder& Target(const std::string& name, Vec2 at, Vec2 size, Component* parent = nullptr) {
        Component& p = parent != nullptr ? *parent : static_cast<Component&>(*canvas_);
        RectTransform& r = Widget(name, p, Vec2(0.0f), Vec2(0.0f), at, size, Vec2(0.0f));
        if (parent != nullptr) r.transform().SetPosition({at.x, at.y, 0});
        r.gameObject().AddComponent<Image>();
        return r.gameObject().AddComponent<Recorder>();
    }
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        out.swap(g_events);
        return out;
    }
    using V = std::vector<std::string>;
    Canvas* canvas_ = nullptr;
};

TEST_F(PointerTest, the_topmost_raycast_target_under_the_pointer_takes_the_press) {
    Target("back", {100, 100}, {300, 300});
    Target("front", {200, 200}, {100, 100});
    Recorder& hiddenParent = Target("hiddenParent", {0, 0}, {50, 50});
    Target("underHidden", {200, 200}, {100, 100}, &hiddenParent);
    hiddenParent.gameObject().SetActive(false);
    Target("seeThrough", {0, 0}, {1280, 720}).GetComponent<Image>()->SetRaycastTarget(false);
    Target("disabled", {0, 0}, {1280, 720}).GetComponent<Image>()->SetEnabled(false);

    Pointer({Down({250, 250}), Up({250, 250})});
    EXPECT_EQ(Events(), (V{"front:down", "front:up", "front:click"}));
    Pointer({Down({150, 150}), Up({150, 150})});
    EXPECT_EQ(Events(), (V{"back:down", "back:up", "back:click"}));
    EXPECT_EQ(consumed(), (std::vector<bool>{true, true}));
    // Nothing there: the game gets it.
    Pointer({Down({900, 600}), Move({910, 600}), Up({910, 600})});
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(consumed(), (std::vector<bool>{false, false, false}));

    // A canvas with a higher sort order lies on top; reordering siblings changes who is on top.
    Canvas& popup = MakeCanvas("popup");
    popup.SetSortOrder(10);
    Recorder& mask = Target("mask", {0, 0}, {1280, 720}, &popup);
    Pointer({Down({250, 250}), Up({250, 250})});
    EXPECT_EQ(Events(), (V{"mask:down", "mask:up", "mask:click"}));
    // A dimming mask without any handler still keeps the tap from the widgets below and the game.
    mask.SetEnabled(false);
    Pointer({Down({250, 250}), Up({250, 250})});
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(consumed(), (std::vector<bool>{true, true}));
    mask.gameObject().SetActive(false);
    canvas_->transform().Find("back")->SetAsLastSibling();
    Pointer({Down({250, 250}), Up({250, 250})});
    EXPECT_EQ(Events(), (V{"back:down", "back:up", "back:click"}));
}

TEST_F(PointerTest, a_drag_keeps_going_to_the_widget_that_took_the_press) {
    Recorder& stick = Target("stick", {50, 50}, {200, 200});
    Target("button", {1000, 50}, {150, 150});
    // The joystick under one finger, the button under another, at the same time.
    Pointer({Down({150, 150}, 1), Down({1050, 100}, 2)});
    Pointer({Move({400, 500}, 1), Move({1300, 800}, 1)});  // far outside the widget and the screen
    Pointer({Up({1300, 800}, 1), Up({1060, 110}, 2)});
    EXPECT_EQ(Events(), (V{"stick:down#1", "button:down#2", "stick:drag#1", "stick:drag#1", "stick:up#1", "button:up#2",
                           "button:click#2"}));
    ASSERT_EQ(stick.drags.size(), 2u);
    EXPECT_EQ(stick.drags[0].position, Vec2(400, 500));
    EXPECT_EQ(stick.drags[0].delta, Vec2(250, 350));
    EXPECT_EQ(stick.drags[1].delta, Vec2(900, 300));
    EXPECT_EQ(stick.drags[1].pressPosition, Vec2(150, 150));
    EXPECT_EQ(consumed(), (std::vector<bool>{true, true}));
    EXPECT_FALSE(UiSystem::Get().pointers().IsPressed(1));
}

TEST_F(PointerTest, events_a_widget_does_not_take_go_to_its_parents) {
    Recorder& panel = Target("panel", {100, 100}, {400, 400});
    Recorder& slot = Target("slot", {150, 150}, {100, 100}, &panel);
    slot.takes = false;
    Target("icon", {160, 160}, {50, 50}, &slot).SetEnabled(false);  // a plain image above the slot
    Pointer({Down({170, 170}), Move({175, 172}), Up({175, 172})});
    EXPECT_EQ(Events(), (V{"slot:down", "panel:down", "slot:drag", "panel:drag", "slot:up", "panel:up", "slot:click",
                           "panel:click"}));
    EXPECT_EQ(consumed(), (std::vector<bool>{true, true, true}));
}

TEST_F(PointerTest, a_click_needs_the_release_over_the_pressed_widget) {
    Target("ok", {100, 100}, {100, 50});
    Pointer({Down({120, 120}), Move({400, 400}), Up({400, 400})});
    EXPECT_EQ(Events(), (V{"ok:down", "ok:drag", "ok:up"}));
    Pointer({Down({120, 120}), Move({400, 400}), Move({130, 130}), Up({130, 130})});  // back over it
    EXPECT_EQ(Events(), (V{"ok:down", "ok:drag", "ok:drag", "ok:up", "ok:click"}));
    // A second down without the release in between ends the first press without a click.
    Pointer({Down({120, 120}), Down({130, 130}), Up({130, 130})});
    EXPECT_EQ(Events(), (V{"ok:down", "ok:up", "ok:down", "ok:up", "ok:click"}));
}

class ButtonTest : public PointerTest {
protected:
    Button& MakeButton(const std::string& name, Vec2 at) {
        RectTransform& r = Widget(name, *canvas_, Vec2(0.0f), Vec2(0.0f), at, {100, 50}, Vec2(0.0f));
        r.gameObject().AddComponent<Image>();
        return r.gameObject().AddComponent<Button>();
    }
    void Tap(Vec2 p) { Pointer({Down(p), Up(p)}); }
};

TEST_F(ButtonTest, click_listeners_can_be_removed_and_added_again) {
    Button& ok = MakeButton("ok", {100, 100});
    std::vector<int> ran;
    const int first = ok.AddClickListener([&] { ran.push_back(1); });
    ok.AddClickListener([&] { ran.push_back(2); });
    Tap({120, 120});
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_TRUE(ok.RemoveClickListener(first));
    EXPECT_FALSE(ok.RemoveClickListener(first));
    Tap({120, 120});
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 2}));
    ok.RemoveAllClickListeners();
    Tap({120, 120});
    EXPECT_EQ(ran.size(), 3u);
    // The message box's OK: a listener that re-arms the button while it runs. The running click
    // finishes with the listeners it started with; the next click runs the new ones.
    ok.AddClickListener([&] {
        ran.push_back(3);
        ok.RemoveAllClickListeners();
        ok.AddClickListener([&] { ran.push_back(4); });
    });
    ok.AddClickListener([&] { ran.push_back(5); });
    Tap({120, 120});
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 2, 3, 5}));
    EXPECT_TRUE(ok.Click());
    EXPECT_EQ(ran.back(), 4);
    EXPECT_EQ(ok.clickListenerCount(), 1u);
}

TEST_F(ButtonTest, a_non_interactable_button_ignores_clicks_and_looks_dimmed) {
    Button& use = MakeButton("use", {100, 100});
    Image& look = *use.GetComponent<Image>();
    look.SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    int clicks = 0;
    int presses = 0;
    use.AddClickListener([&] { ++clicks; });
    use.AddPressListener([&] { ++presses; });
    use.SetInteractable(false);
    Tap({120, 120});
    EXPECT_FALSE(use.Click());
    EXPECT_EQ(clicks + presses, 0);
    EXPECT_EQ(consumed(), (std::vector<bool>{true, true}));  // a locked button still keeps the tap from the game
    EXPECT_LT(look.tint().a, 1.0f);
    EXPECT_EQ(look.color(), (Color{0.2f, 0.4f, 0.6f, 1.0f}));
    UiDrawList list;
    Graphics::BuildOverlays(list);
    EXPECT_NE(list.vertices[0].rgba, look.color().ToRgba8());
    use.SetInteractable(true);
    EXPECT_EQ(look.tint(), Color::White());
    Tap({120, 120});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(presses, 1);
}

TEST_F(ButtonTest, press_and_release_come_in_pairs) {
    Button& use = MakeButton("use", {100, 100});
    std::vector<std::string> seen;
    use.AddPressListener([&] { seen.push_back("press"); });
    use.AddReleaseListener([&] { seen.push_back("release"); });
    use.AddClickListener([&] { seen.push_back("click"); });
    Pointer({Down({120, 120})});
    EXPECT_TRUE(use.isPressed());
    use.SetInteractable(false);  // a cooldown starts while the button is held
    Pointer({Up({120, 120})});
    EXPECT_EQ(seen, (V{"press", "release"}));
    use.SetInteractable(true);
    Pointer({Down({120, 120})});
    use.gameObject().SetActive(false);  // hidden while held: released at once
    EXPECT_EQ(seen, (V{"press", "release", "press", "release"}));
    Pointer({Up({120, 120})});
    EXPECT_EQ(seen.size(), 4u);
    use.gameObject().SetActive(true);
    Tap({120, 120});
    EXPECT_EQ(seen, (V{"press", "release", "press", "release", "press", "release", "click"}));
}

TEST_F(ButtonTest, a_scroll_view_drags_its_content_within_limits_and_clips_it) {
    // A 400 x 200 viewport in the middle of the screen; the content lines up six 100-wide offers.
    RectTransform& view = Widget("view", *canvas_, Vec2(0.5f), Vec2(0.5f), {0, 0}, {400, 200});
    view.gameObject().AddComponent<Image>();
    ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
    RectTransform& content = Widget("content", view, {0, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 1});
    LayoutGroup& group = content.gameObject().AddComponent<LayoutGroup>();
    group.SetSpacing(10);
    group.SetPadding({5, 5, 0, 0});
    group.SetFitContent(true);
    scroll.SetContent(&content);
    scroll.SetVertical(false);
    std::vector<int> bought;
    for (int i = 0; i < 6; ++i) {
        RectTransform& offer = Widget("offer" + std::to_string(i), content, {0, 1}, {0, 1}, {0, 0}, {100, 180}, {0, 1});
        offer.gameObject().AddComponent<Image>();
        offer.gameObject().AddComponent<Button>().AddClickListener([&bought, i] { bought.push_back(i); });
    }
    Step();
    EXPECT_FLOAT_EQ(content.rect().width, 5 + 6 * 100 + 5 * 10 + 5);
    const float left = 440;  // the viewport's left edge on screen
    ExpectRect(RectTransform::Of(content.transform().Find("offer2")->gameObject())->worldRect(), left + 5 + 220,
               460 - 180, 100, 180);

    // A drag that starts on an offer scrolls, and is no click even when released over it.
    Pointer({Down({500, 400})});
    Pointer({Move({470, 400})});
    Pointer({Up({470, 400})});
    EXPECT_TRUE(bought.empty());
    EXPECT_NEAR(content.anchoredPosition().x, -30.0f, 1e-3f);
    // Vertical movement is ignored.
    Pointer({Down({500, 400})});
    Pointer({Move({450, 420}), Move({400, 380})});
    Pointer({Up({400, 380})});
    EXPECT_NEAR(content.anchoredPosition().x, -130.0f, 1e-3f);
    EXPECT_NEAR(content.anchoredPosition().y, 0.0f, 1e-3f);
    // Not past either end.
    Pointer({Down({500, 400})});
    Pointer({Move({-2000, 400})});
    Pointer({Up({-2000, 400})});
    EXPECT_NEAR(content.anchoredPosition().x, -(content.rect().width - 400.0f), 1e-3f);
    Pointer({Down({500, 400})});
    Pointer({Move({3000, 400})});
    Pointer({Up({3000, 400})});
    EXPECT_NEAR(content.anchoredPosition().x, 0.0f, 1e-3f);
    // A tap still buys; offers outside the viewport are neither drawn nor hit there.
    Tap({460, 400});
    EXPECT_EQ(bought, std::vector<int>{0});
    Tap({900, 400});  // offer 4 lies here, outside the viewport
    EXPECT_EQ(bought, std::vector<int>{0});
    EXPECT_EQ(consumed(), (std::vector<bool>{false, false}));
    UiDrawList list;
    Graphics::BuildOverlays(list);
    ASSERT_GE(list.commands.size(), 2u);
    EXPECT_EQ(list.commands.back().clip, Vec4(440, 260, 400, 200));
}

}  // namespace
}  // namespace ot::test
