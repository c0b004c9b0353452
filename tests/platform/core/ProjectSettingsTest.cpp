// The project settings file: layers, tags, the collision matrix, and its errors.
#include <gtest/gtest.h>

#include "support/EngineTest.h"

namespace ot::test {
namespace {

using ProjectSettingsTest = EngineTest;

TEST_F(ProjectSettingsTest, the_shipped_settings_name_the_layers_and_tags_the_game_needs) {
    // These settings come from the project file the engine loaded, so the test fails if that file
    // drops a name. A negative NameToLayer result means the name is unknown.
    const ProjectSettings& s = engine().settings();
    for (const char* layer : {"Role", "PropEffect", "PropObstacleMask", "Ignore Raycast"}) {
        EXPECT_GE(s.NameToLayer(layer), 0) << layer;
    }
    EXPECT_TRUE(s.HasTag("Player"));
    // The layer number is the bit position in the mask: a layer numbered 8 gives 1 << 8 = 256.
    EXPECT_EQ(LayerMask::GetMask({"Role"}), 1u << s.NameToLayer("Role"));
    EXPECT_FLOAT_EQ(s.fixedTimestep(), 0.02f);
}

TEST_F(ProjectSettingsTest, a_broken_settings_text_keeps_the_previous_values) {
    ProjectSettings s;
    // Position in the array is the layer number, so the empty strings hold slots 1 to 7 and put
    // Role at 8.
    ASSERT_TRUE(s.LoadText(R"({"layers": ["Default", "", "", "", "", "", "", "", "Role"],
                               "layerCollisionIgnore": [["Role", "Role"]]})",
                           "a.json"));
    EXPECT_EQ(s.NameToLayer("Role"), 8);
    EXPECT_FALSE(s.LayersCollide(8, 8));
    EXPECT_TRUE(s.LayersCollide(0, 8));
    // Default is known from a.json and only Nope fails, which is why the logged path ends in /0/1:
    // first pair, second name.
    EXPECT_FALSE(s.LoadText(R"({"layerCollisionIgnore": [["Default", "Nope"]]})", "b.json"));
    EXPECT_TRUE(Log::Contains("b.json: /layerCollisionIgnore/0/1: unknown layer", LogLevel::Error));
    EXPECT_FALSE(s.LoadText(R"({"fixedTimestep": 0})", "c.json"));
    EXPECT_FALSE(s.LoadText(R"({"colour": 1})", "d.json"));
    EXPECT_TRUE(Log::Contains("unknown setting 'colour'", LogLevel::Error));
    EXPECT_EQ(s.NameToLayer("Role"), 8);
}

}  // namespace
}  // namespace ot::test
