// The sounds synthesised by the build: present, audible, of a sensible length; loops wrap cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Resources.h"
#include "support/EngineTest.h"

namespace ot::test {
namespace {

// Loads the game's sounds by resource path and checks that each is present, within its length
// limits and loud enough. Looping sounds are also checked at the seam between last and first
// sample, the others for a quiet start. The table decides which of the two applies.
class GeneratedSoundsTest : public EngineTest {
protected:
    void RegisterTypes() override { RegisterAudioTypes(); }
};

TEST_F(GeneratedSoundsTest, every_sound_of_the_game_is_there_and_audible) {
    struct Case {
        const char* name;
        float minSeconds;
        float maxSeconds;
        bool loops;
    };
    const Case cases[] = {
        {"bgm", 6, 20, true},           {"bgm_game", 6, 20, true},          {"button", 0.05f, 0.5f, false},
        {"click", 0.02f, 0.3f, false},  {"get_gold", 0.2f, 1.5f, false},    {"zombie_groan", 0.6f, 3, false},
        {"hit", 0.1f, 0.6f, false},     {"shotgun", 0.3f, 1.5f, false},     {"pistol", 0.15f, 1, false},
        {"rpg_launch", 0.5f, 2, false}, {"gatling_loop", 0.2f, 2, true},    {"plasma_hum", 0.5f, 3, true},
        {"explosion", 1, 4, false},     {"grenade_bounce", 0.1f, 1, false}, {"dart_throw", 0.2f, 1, false},
        {"thunder", 1, 4, false},       {"bite", 0.2f, 1, false},           {"earth_wall", 0.8f, 3, false},
    };
    for (const Case& c : cases) {
        auto clip = Resources::LoadAsset<AudioClip>(std::string("Sounds/") + c.name);
        // Stops the test at the first missing sound, because the lines below read from the clip.
        ASSERT_NE(clip, nullptr) << c.name;
        EXPECT_GE(clip->length(), c.minSeconds) << c.name;
        EXPECT_LE(clip->length(), c.maxSeconds) << c.name;
        int peak = 0;
        // The widening to int matters for -32768, whose absolute value does not fit in 16 bits.
        for (std::int16_t s : clip->samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
        // Full scale is 32767, so the loudest sample has to pass about 37 percent of it.
        EXPECT_GT(peak, 12000) << c.name << " is audible";
        const auto& s = clip->samples();
        if (c.loops) {
            int inside = 0;
            // Finds the largest step between neighbouring samples, a measure of how steep this
            // sound gets by itself.
            for (std::size_t i = 1; i < s.size(); ++i) inside = std::max(inside, std::abs(s[i] - s[i - 1]));
            // In a loop the first sample follows the last. If the largest step inside is 900, a
            // seam of 900 passes and 901 fails.
            EXPECT_LE(std::abs(s.back() - s.front()), inside) << c.name << " wraps with no jump bigger than its own";
        } else {
            // Playback starts from silence, so a first sample far from zero would be heard as a
            // click. The limit is about 3 percent of full scale.
            EXPECT_LT(std::abs(static_cast<int>(s.front())), 1000) << c.name << " starts without a click";
        }
    }
}

}  // namespace
}  // namespace ot::test
