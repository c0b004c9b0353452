// Widgets from data files: every field of a template, and what a broken file says.
#include "UiFixture.h"
#include "platform/render/Sprite.h"
#include "platform/serialize/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace ot::test {
namespace {

using UiDataTest = UiTest;

// Loads the template, copies it under a canvas and reads the values back from the copy, so a field
// lost in either parsing or cloning shows up here.
TEST_F(UiDataTest, a_widget_template_loads_with_every_field) {
    Canvas& canvas = MakeCanvas();
    GameObject* tpl = Resources::Load("Prefabs/ui_msgbox");
    ASSERT_NE(tpl, nullptr);
    GameObject* box = Instantiate(*tpl, &canvas.transform());
    ASSERT_NE(box, nullptr);
    Step();
    // Corners given before the anchors in the file: applied after every other field.
    const RectTransform* rect = RectTransform::Of(*box);
    // On a screen of 1280 by 720 this leaves margins of 100 at the sides and 50 at top and bottom.
    ExpectRect(rect->worldRect(), 100, 50, 1080, 620);
    EXPECT_EQ(box->transform().localPosition().z, 3.0f);  // the file's position gives only z
    EXPECT_EQ(box->GetComponent<Image>()->color(), Color::FromBytes(0, 0, 0, 0x80));

    const Transform& t = box->transform();
    const Text* title = t.Find("Title")->gameObject().GetComponent<Text>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "游戏结束");
    EXPECT_EQ(title->fontSize(), 32);
    EXPECT_EQ(title->alignment(), TextAnchor::MiddleCenter);
    EXPECT_FALSE(title->richText());
    EXPECT_FALSE(title->raycastTarget());
    // World y points up. The box's top is at 50 + 620 = 670; the title sits 10 below it and is 60
    // high, which puts its lower edge at 600.
    ExpectRect(RectTransform::Of(t.Find("Title")->gameObject())->worldRect(), 100, 670 - 10 - 60, 1080, 60);

    const Image* cd = t.Find("Cooldown")->gameObject().GetComponent<Image>();
    ASSERT_NE(cd->sprite(), nullptr);
    EXPECT_EQ(cd->sprite()->width, 16);
    EXPECT_EQ(cd->type(), ImageType::Filled);
    EXPECT_EQ(cd->fillMethod(), FillMethod::Radial360);
    EXPECT_EQ(cd->fillOrigin(), 2);
    EXPECT_FALSE(cd->fillClockwise());
    // Amounts above one are clamped to a full fill.
    EXPECT_FLOAT_EQ(cd->fillAmount(), 1.0f);  // 1.5 in the file

    GameObject& ok = t.Find("OkBtn")->gameObject();
    const Button* button = ok.GetComponent<Button>();
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(button->targetGraphic(), ok.GetComponent<Image>());  // the copy's own image, not the template's
    EXPECT_EQ(ok.GetComponent<Image>()->type(), ImageType::Sliced);
    EXPECT_EQ(ok.GetComponent<Image>()->border(), Vec4(4));

    const ScrollRect* list = t.Find("List")->gameObject().GetComponent<ScrollRect>();
    // The reference has to lead to the copy's own child, found here by its path below the box.
    EXPECT_EQ(list->content(), RectTransform::Of(t.Find("List/Content")->gameObject()));
    EXPECT_TRUE(list->horizontal());
    EXPECT_FALSE(list->vertical());
    const LayoutGroup* group = t.Find("List/Content")->gameObject().GetComponent<LayoutGroup>();
    EXPECT_EQ(group->direction(), LayoutDirection::Horizontal);
    EXPECT_EQ(group->padding(), Vec4(4, 4, 0, 0));
    EXPECT_TRUE(group->fitContent());
    // Checked last, so it covers the loading, the copying and the frame run after them.
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

// One bad field must reject the whole template, and the message must say enough to find it: the
// file, the path inside the JSON and the reason.
TEST_F(UiDataTest, a_broken_widget_field_names_the_file_the_place_and_the_problem) {
    struct Case {
        const char* component;
        const char* where;
        const char* why;
    };
    // Each row gives one component, the path expected in the message and a fragment of the reason.
    // The paths begin with /components/0 because the component under test is the only one in its
    // template.
    const Case cases[] = {
        {R"({"type": "Image", "imageType": "round"})", "/components/0/imageType", "unknown value 'round'"},
        {R"({"type": "Image", "fillAmount": "full"})", "/components/0/fillAmount", "expected a number"},
        {R"({"type": "RectTransform", "anchorMin": [1]})", "/components/0/anchorMin", "array of 2 numbers"},
        {R"({"type": "Text", "alignment": "centre"})", "/components/0/alignment", "unknown value 'centre'"},
        {R"({"type": "Text", "fontSize": 1e12})", "/components/0/fontSize", "out of range"},
        {R"({"type": "Button", "targetGraphic": "W/Nowhere"})", "/components/0/targetGraphic", "Nowhere"},
        {R"({"type": "Image", "sprite": "Textures/ui_missing"})", "/components/0/sprite", "could not be loaded"},
        {R"({"type": "Canvas", "sortOrder": 1.5})", "/components/0/sortOrder", "whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // Clears what earlier rows logged, so a row can't pass on another's message.
        Log::Reset();
        Scene staging("t", Scene::Kind::Storage);
        // Wraps the component in a minimal object named W, the root that the button's "W/Nowhere"
        // path starts from.
        const std::string text = std::string(R"({"name": "W", "components": [)") + c.component + "]}";
        EXPECT_EQ(SceneLoader::LoadTemplateText(text, "ui_bad.json", staging), nullptr);
        ASSERT_FALSE(Log::Entries().empty());
        // Reads the last entry, so the message with file and place must come after anything else
        // logged during the load, for instance about the missing sprite.
        const std::string& line = Log::Entries().back().text;
        EXPECT_NE(line.find("ui_bad.json"), std::string::npos) << line;
        EXPECT_NE(line.find(c.where), std::string::npos) << line;
        EXPECT_NE(line.find(c.why), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace ot::test
