// The icons drawn by the build are pictures: transparent around a shaded, outlined silhouette.
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Resources.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Sprite.h"
#include "support/EngineTest.h"

namespace ot::test {
namespace {

// Loads sprites by resource path and judges them by their pixels, four bytes each with alpha last.
// Prop icons are measured by pixel counts and the number of distinct shades, not compared with
// stored pictures, so a drawing may change as long as it keeps these proportions. Interface images
// need only load with a width, except the white one, whose bytes are checked.
class GeneratedIconsTest : public EngineTest {
protected:
    void RegisterTypes() override { RegisterRenderTypes(); }
};

TEST_F(GeneratedIconsTest, every_prop_icon_is_a_shaded_silhouette_on_transparency) {
    for (const char* path : {"Textures/shotgun", "Textures/rpg", "Textures/gun", "Textures/fireball",
                             "Textures/fu_yellow_thunder", "Textures/grenade", "Textures/plasma", "Textures/ninja_dart",
                             "Textures/fu_yellow_tushi", "Textures/gatlin"}) {
        auto s = Resources::LoadAsset<Sprite>(path);
        // A missing icon ends the test here, before the pointer is used.
        ASSERT_NE(s, nullptr) << path;
        EXPECT_EQ(s->width, 128) << path;
        EXPECT_EQ(s->height, 128) << path;
        std::size_t opaque = 0;
        std::size_t clear = 0;
        std::size_t dark = 0;
        std::set<std::uint32_t> shades;
        for (std::size_t i = 0; i < s->pixels.size(); i += 4) {
            const std::uint8_t* p = &s->pixels[i];
            if (p[3] == 0) ++clear;
            // Partly transparent pixels count as neither clear nor opaque, so soft edges add
            // nothing to the dark pixels or the shades.
            if (p[3] < 250) continue;
            ++opaque;
            if (p[0] + p[1] + p[2] < 120) ++dark;
            // Keeps the top five bits of each channel, so near-equal colours count once: 200 and
            // 207 both become 25.
            shades.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        }
        // At 128 by 128 this is 16384, so the limits below are 2048 opaque, 4096 clear and 163
        // dark pixels.
        const std::size_t total = s->pixels.size() / 4;
        EXPECT_GT(opaque, total / 8) << path << ": a real silhouette";
        EXPECT_GT(clear, total / 4) << path << ": transparent around it";
        EXPECT_GT(dark, total / 100) << path << ": outlined";
        EXPECT_GT(shades.size(), 60u) << path << ": shaded, not flat";
    }
}

TEST_F(GeneratedIconsTest, the_interface_images_exist) {
    for (const char* path :
         {"Textures/UI/joystick_base", "Textures/UI/joystick_knob", "Textures/UI/button", "Textures/UI/slot_frame",
          "Textures/UI/cooldown", "Textures/UI/white", "Textures/Effects/beam", "Textures/Effects/particle"}) {
        auto s = Resources::LoadAsset<Sprite>(path);
        ASSERT_NE(s, nullptr) << path;
        EXPECT_GT(s->width, 0);
    }
    auto white = Resources::LoadAsset<Sprite>("Textures/UI/white");
    // Alpha is included, so the image must be opaque as well as white.
    for (std::uint8_t v : white->pixels) EXPECT_EQ(v, 255);
}

}  // namespace
}  // namespace ot::test
