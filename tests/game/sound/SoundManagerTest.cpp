// The scene's sound hub: named interface sounds on one flat source, positional one-shots, and
// the music routine with its pauses.
#include <gtest/gtest.h>

#include "game/roles/GameSceneTest.h"
#include "game/sound/SoundAssets.h"
#include "game/sound/SoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"

namespace ot::test {
namespace {

// Adds a second manager, on the object "Music", to the one the scene already has. It carries its
// own named clips and prefabs, so the tests know exactly which sounds exist.
class SoundManagerTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        LoadScene({.extra = R"({"name": "Music", "components": [
            {"type": "AudioSource", "clip": "Sounds/click", "playOnAwake": false},
            {"type": "SoundAssets", "datas": [{"Clip": "Sounds/bgm"}, {"Clip": "Sounds/button"}, {"Clip": "Sounds/click"}]},
            {"type": "SoundManager", "soundAssets": "Music", "As3dOneShotPrefab": {"prefab": "Prefabs/Sound/one_shot"},
             "beHitAudioPrefab": {"prefab": "Prefabs/Sound/be_hit"}}]})"});
        music = GameObject::Find("Music")->GetComponent<SoundManager>();
    }
    SoundManager* music = nullptr;
};

TEST_F(SoundManagerTest, the_instance_follows_the_live_manager_and_clips_are_found_by_name) {
    EXPECT_EQ(SoundManager::Instance(), music) << "published when it woke";
    // Both managers have to go before the instance can be null. Destruction takes effect during
    // the step, so the check comes after it.
    Destroy(GameObject::Find("SoundManager"));
    Destroy(&music->gameObject());
    Step();
    EXPECT_EQ(SoundManager::Instance(), nullptr);

    GameObject& next = Make("next");
    // Kept inactive while it is put together: the components wake on activation, when the clip
    // list is already filled and both are present.
    next.SetActive(false);
    SoundAssets& named = next.AddComponent<SoundAssets>();
    named.datas = {{Resources::LoadAsset<AudioClip>("Sounds/button")},
                   {Resources::LoadAsset<AudioClip>("Sounds/click")},
                   {Resources::LoadAsset<AudioClip>("Sounds/button")},
                   {Resources::LoadAsset<AudioClip>("Sounds/bgm")}};
    SoundManager& found = next.AddComponent<SoundManager>();
    next.SetActive(true);
    EXPECT_EQ(SoundManager::Instance(), &found);
    EXPECT_NE(named.GetClip("click"), nullptr);
    // An unknown name gives null, which callers have to expect.
    EXPECT_EQ(named.GetClip("nothing"), nullptr);
    EXPECT_TRUE(Log::Contains("'button' twice", LogLevel::Error));
    EXPECT_EQ(named.GetClip("bgm"), nullptr) << "registration stops at the second 'button'";
}

TEST_F(SoundManagerTest, a_new_interface_sound_replaces_the_one_still_playing) {
    AudioSource& ui = *music->uiAs;
    EXPECT_FLOAT_EQ(ui.spatialBlend(), 0.0f);
    music->UIPlay("button");
    EXPECT_TRUE(ui.isPlaying());
    EXPECT_EQ(ui.clip()->name(), "button");
    music->UIPlay("click");
    EXPECT_EQ(ui.clip()->name(), "click") << "one source: the second sound cuts the first";
    // An unknown interface sound is logged as an error and leaves the source without a clip,
    // whereas Play below ignores an unknown name without a word.
    music->UIPlay("nothing");
    EXPECT_TRUE(Log::Contains("sound nothing is null", LogLevel::Error));
    EXPECT_EQ(ui.clip(), nullptr);
}

TEST_F(SoundManagerTest, a_positional_one_shot_lives_as_long_as_its_clip) {
    // The scene has sources of its own, so the test compares with this count instead of expecting
    // an absolute number.
    const std::size_t before = FindObjectsOfType<AudioSource>().size();
    music->Play("button", {3, 1, 2});
    music->Play("nothing", {0, 0, 0});  // unknown: nothing, silently
    std::vector<AudioSource*> sources = FindObjectsOfType<AudioSource>();
    ASSERT_EQ(sources.size(), before + 1);
    // Takes the last source found as the new one; the position check confirms the choice.
    AudioSource* shot = sources.back();
    EXPECT_EQ(shot->transform().position(), Vec3(3, 1, 2));
    EXPECT_TRUE(shot->isPlaying());
    EXPECT_FALSE(Log::Contains("nothing"));
    RunFor(shot->clip()->length() + 0.05f);
    EXPECT_EQ(FindObjectsOfType<AudioSource>().size(), before);
}

TEST_F(SoundManagerTest, the_music_starts_after_a_pause_of_five_to_twelve_seconds_and_a_stop_in_the_pause_ends_it) {
    AudioSource& bg = *music->bgAudioSource;
    music->PlayBgm();
    // The flag says that music is wanted, not that it is heard: it is set at once, while the
    // source stays silent through the pause.
    EXPECT_TRUE(music->bPlayBgSound);
    EXPECT_EQ(bg.clip()->name(), "bgm");
    // Four seconds is less than the shortest pause of five, so the stop surely falls inside it.
    RunFor(4.0f, 0.25f);
    music->StopBg();
    EXPECT_FALSE(music->bPlayBgSound);
    // Thirty seconds is well past the longest pause of twelve, so a start that was still pending
    // would have happened by now.
    RunFor(30.0f, 0.25f);
    EXPECT_EQ(bg.playCount(), 0) << "stopped during the pause: it never plays";
    EXPECT_FALSE(music->IsInvoking("MusicCheck"));

    music->PlayBgm();
    // The wait ends after 13 seconds even if no music starts, so a failure cannot hang the test.
    // Time moves in steps of 0.1, so a pause of 12 seconds may be noticed one step late, hence the
    // limit of 12.1.
    const float start = Time::time();
    while (!bg.isPlaying() && Time::time() - start < 13.0f) Step(1, 0.1f);
    const float waited = Time::time() - start;
    EXPECT_GE(waited, 5.0f);
    EXPECT_LE(waited, 12.1f);
    EXPECT_EQ(bg.playCount(), 1);
    music->StopBg();
    EXPECT_FALSE(bg.isPlaying());
}

}  // namespace
}  // namespace ot::test
