// A prop's own sources: handed out in rotation, one more whenever all play, and looping sources
// that play until the prop stops.
#include <gtest/gtest.h>

#include "game/roles/GameSceneTest.h"
#include "game/sound/PropSoundComponent.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

namespace ot::test {
namespace {

// At returns the source itself, not its list slot, so pointers and references taken from it stay
// valid when a later use makes the list grow.
class PropSoundComponentTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        LoadScene();
    }
    static AudioSource* At(const PropSoundComponent& c, std::size_t i) { return c.sourceList[i].get(); }
};

TEST_F(PropSoundComponentTest, uses_play_on_free_sources_in_rotation_and_add_one_when_all_are_busy) {
    PropSoundComponent& sound = *SpawnProp(4, {0, 0.6f, 0}, 5).soundComp;
    ASSERT_EQ(sound.sourceList.size(), 1u);
    AudioSource& first = *At(sound, 0);
    // A blend of 1 is fully positional, so the sound fades with distance as the custom curve and
    // the maximum distance say.
    EXPECT_FLOAT_EQ(first.spatialBlend(), 1.0f);
    EXPECT_EQ(first.rolloffMode(), AudioRolloffMode::Custom);
    EXPECT_FLOAT_EQ(first.maxDistance(), 10.0f);
    EXPECT_FALSE(first.playOnAwake());
    EXPECT_FALSE(first.isPlaying());

    sound.OnUse();
    EXPECT_TRUE(first.isPlaying());
    EXPECT_EQ(first.clip(), sound.useSound);
    EXPECT_FALSE(first.loop());
    sound.OnUse();
    ASSERT_EQ(sound.sourceList.size(), 2u) << "the first still plays";
    AudioSource& second = *At(sound, 1);
    EXPECT_TRUE(second.isPlaying());

    // Waits past the end of the clip so that both sources are free and only the rotation decides
    // which plays next.
    RunFor(sound.useSound->length() + 0.1f);
    // Both have played before, so the counts are compared with these baselines. The rotation is
    // expected to give the second source, then the first.
    const int firstPlays = first.playCount();
    const int secondPlays = second.playCount();
    sound.OnUse();
    EXPECT_EQ(second.playCount(), secondPlays + 1) << "in rotation: the next one, not the first";
    EXPECT_EQ(first.playCount(), firstPlays);
    sound.OnUse();
    EXPECT_EQ(first.playCount(), firstPlays + 1) << "then round to the first";
    EXPECT_EQ(sound.sourceList.size(), 2u);
    // No time has passed since the last two uses, so both sources still play.
    sound.OnUse();
    EXPECT_EQ(sound.sourceList.size(), 3u) << "both busy: one more";
}

TEST_F(PropSoundComponentTest, every_use_before_a_stop_adds_a_looping_source_and_the_stop_ends_them_all) {
    Role& zombie = SpawnRole({0, 0, 0});
    BaseProp& gatling = *Give(zombie, 12, 5);
    PropSoundComponent& sound = *gatling.soundComp;
    ASSERT_TRUE(sound.useLoopSound);
    sound.OnLoopStop();  // nothing loops yet: nothing happens
    EXPECT_TRUE(sound.loopSourceList.empty());

    ASSERT_TRUE(gatling.Use());
    ASSERT_EQ(sound.loopSourceList.size(), 1u);
    AudioSource* loop = sound.loopSourceList[0].get();
    EXPECT_TRUE(loop->loop());
    EXPECT_EQ(loop->clip(), sound.useLoopSound);
    // Two clip lengths: a source that did not loop would have fallen silent after one.
    RunFor(sound.useLoopSound->length() * 2.0f);
    EXPECT_TRUE(loop->isPlaying()) << "loops while the prop is in use";
    // A direct use while the first loop runs adds a second loop beside it instead of reusing or
    // restarting the first.
    sound.OnUse();
    ASSERT_EQ(sound.loopSourceList.size(), 2u);
    AudioSource* other = sound.loopSourceList[1].get();
    EXPECT_NE(other, loop);

    // Stopping the prop reaches the component, which silences each loop and empties the list. The
    // sources themselves are still there to be asked.
    gatling.Stop();
    EXPECT_FALSE(loop->isPlaying());
    EXPECT_FALSE(other->isPlaying());
    EXPECT_TRUE(sound.loopSourceList.empty());
}

}  // namespace
}  // namespace ot::test
