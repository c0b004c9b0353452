// Turning a row's resource paths into an icon, a prop object or a role template.
#include <gtest/gtest.h>

#include "game/data/ExtentFunc.h"
#include "game/support/GameTest.h"
#include "platform/render/Sprite.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot::test {
namespace {

// An empty component: a test looks it up on a built object to prove that the row's class name
// picked the type.
class Marker : public Behaviour {};

class ExtentFuncTest : public GameTest {
protected:
    // The registry key is the string TestMarker, not the C++ class name, so a row has to carry
    // exactly this text in ClassType to get a Marker.
    void RegisterTypes() override { TypeRegistry::Instance().Register<Marker>("TestMarker"); }
};

TEST_F(ExtentFuncTest, sprites_load_from_the_icon_path_without_a_renderer) {
    PropCfg cfg;
    EXPECT_EQ(ExtentFunc::GetSprite(cfg), nullptr);
    cfg.IconPath = "Textures/test_icon";
    auto sprite = ExtentFunc::GetSprite(cfg);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->width, 2);
    EXPECT_EQ(sprite->height, 2);
    // The 2 by 2 image takes 4 bytes a pixel, 16 in all: byte 0 is the red channel of the first
    // pixel, byte 15 = 3 * 4 + 3 the alpha of the last.
    EXPECT_EQ(sprite->pixels[0], 255);  // top-left is red
    EXPECT_EQ(sprite->pixels[15], 0);   // bottom-right is transparent
    EXPECT_EQ(ExtentFunc::GetSprite(cfg), sprite) << "loaded once, then cached";
    cfg.IconPath = "Textures/test_broken";
    EXPECT_EQ(ExtentFunc::GetSprite(cfg), nullptr);
    EXPECT_TRUE(Log::Contains("test_broken.png: image cannot be read", LogLevel::Error));
}

TEST_F(ExtentFuncTest, objects_come_from_the_template_or_the_default_template_with_the_class) {
    PropCfg fromTemplate;
    fromTemplate.Prefab = "Prefabs/Test/plain";
    GameObject* a = ExtentFunc::GetObject(fromTemplate);
    ASSERT_NE(a, nullptr);
    // GetObject hands out an instance, whereas GetPrefab, at the end of the last test, returns the
    // template for the same path.
    EXPECT_FALSE(a->isTemplate());
    EXPECT_EQ(a->name(), "plain");

    PropCfg fromClass;
    fromClass.ClassType = "TestMarker";
    GameObject* b = ExtentFunc::GetObject(fromClass);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(b->name(), "defaultProp");
}

TEST_F(ExtentFuncTest, missing_templates_and_rows_without_class_are_reported) {
    struct Case {
        std::string prefab;
        std::string classType;
        const char* message;
    };
    // Three ways to fail: a path that names no template, a row with neither path nor class, and a
    // class the registry does not know.
    const Case cases[] = {
        {"Prefabs/Props/nothing", "", "Prefabs/Props/nothingis null"},
        {"", "", "don't set class type"},
        {"", "NoSuchClass", "unknown component type 'NoSuchClass'"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that a message from an earlier row cannot satisfy the check
        // below.
        Log::Reset();
        PropCfg cfg;
        cfg.Prefab = c.prefab;
        cfg.ClassType = c.classType;
        EXPECT_EQ(ExtentFunc::GetObject(cfg), nullptr);
        EXPECT_TRUE(Log::Contains(c.message, LogLevel::Error)) << c.message;
    }
    RoleCfg role;
    role.Prefab = "Prefabs/Role/nobody";
    EXPECT_EQ(ExtentFunc::GetPrefab(role), nullptr);
    EXPECT_TRUE(Log::Contains("Prefabs/Role/nobodyis null", LogLevel::Error));
    role.Prefab = "Prefabs/Test/plain";
    GameObject* tpl = ExtentFunc::GetPrefab(role);
    ASSERT_NE(tpl, nullptr);
    EXPECT_TRUE(tpl->isTemplate()) << "the template itself, not a copy";
}

}  // namespace
}  // namespace ot::test
